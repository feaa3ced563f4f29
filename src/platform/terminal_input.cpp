/*
 * Shows the prompt on stderr and turns echo off only when stdin is a terminal, reads one line a
 * byte at a time, then puts back the saved terminal settings.
 */
#include "platform/terminal_input.h"

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace platform {

std::optional<QString> ReadSecretLine(const QString& prompt)
{
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    std::string line;
    // Tells an empty line (Enter alone, giving "") from input that ends before any byte (nothing).
    bool any = false;
    for (int c = std::fgetc(stdin); c != EOF; c = std::fgetc(stdin)) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // Ends the prompt's line, since the user's Enter was not echoed.
        std::fputs("\n", stderr);
    }
    if (!any)
        return std::nullopt;
    // Drops the carriage return of a CRLF line.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

} // namespace platform
