// A year of a subscribed calendar, against libical's own expansion of the
// same file (bench/subscribed_year_peer): each side runs as a process of its
// own, a few times, and the least CPU time (user + system) and peak resident
// memory of each are printed with their ratios. Target: at most 1.5 times
// the peer in both.
//
//   subscribed_year_bench FILE YEAR [RUNS]    both sides, the figures
//   subscribed_year_bench --ours FILE YEAR    one expansion, the number of occurrences
//
// FILE comes from bench/make_calendars.py (bench/subscribed_year.sh makes it
// and runs this).

#include "events/subscriptions.h"
#include "worldtime/home_time.h"

#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int ours(const char* file, int year)
{
    QFile f(QString::fromLocal8Bit(file));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    QByteArray text = f.readAll();
    f.close();
    worldtime::HomeLocation home;
    home.zone = worldtime::PlaceZone(QStringLiteral("Europe/London"));
    const events::ToHomeTime toHome = worldtime::HomeWallClock(home, worldtime::DaylightMode::Automatic);
    const auto parsed = events::ParsedCalendar::parse(text);
    text = QByteArray();
    if (!parsed->error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(parsed->error()));
        return 1;
    }
    const events::Expansion e = parsed->expand(year, toHome, QStringLiteral("Bench"), Qt::blue);
    std::printf("%zu\n", e.items.size());
    return 0;
}

struct Figures {
    double cpuMs = 0;
    double peakMiB = 0;
    std::string output;
};

// Runs `argv` as a child and reads its CPU time and peak memory.
Figures run(const std::vector<std::string>& args)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Figures f;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        f.output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0].c_str());
        std::exit(1);
    }
    f.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    f.peakMiB = usage.ru_maxrss / 1024.0;
    while (!f.output.empty() && f.output.back() == '\n')
        f.output.pop_back();
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--ours")
        return ours(argv[2], std::atoi(argv[3]));
    if (argc < 3) {
        std::fprintf(stderr, "usage: subscribed_year_bench FILE YEAR [RUNS]\n");
        return 2;
    }
    const std::string self = argv[0];
    const std::string peer = self.substr(0, self.rfind('/') + 1) + "subscribed_year_peer";
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    Figures best[2];
    std::string counts[2];
    for (int i = 0; i < runs; ++i) {
        // Taken in turn, so that both meet the same machine.
        const Figures f[2] = {run({self, "--ours", argv[1], argv[2]}), run({peer, argv[1], argv[2]})};
        for (int side = 0; side < 2; ++side) {
            if (i == 0 || f[side].cpuMs < best[side].cpuMs)
                best[side].cpuMs = f[side].cpuMs;
            best[side].peakMiB = i == 0 ? f[side].peakMiB : std::min(best[side].peakMiB, f[side].peakMiB);
            counts[side] = f[side].output;
        }
    }
    std::printf("%-34s %9s %10s %12s\n", "a year of the calendar", "CPU ms", "peak MiB", "occurrences");
    std::printf("%-34s %9.1f %10.1f %12s\n", "ours (read, compact, expand)", best[0].cpuMs, best[0].peakMiB,
                counts[0].c_str());
    std::printf("%-34s %9.1f %10.1f %12s\n", "peer: libical's own expansion", best[1].cpuMs, best[1].peakMiB,
                counts[1].c_str());
    std::printf("%-34s %9.2f %10.2f   (target: at most 1.5)\n", "ratio", best[0].cpuMs / best[1].cpuMs,
                best[0].peakMiB / best[1].peakMiB);
    return 0;
}
