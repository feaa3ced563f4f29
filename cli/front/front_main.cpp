// orvane-cli: the program the user starts. It prints a month itself, without
// loading Qt, so that the commonest question starts as fast as the system's
// own calendar; every other command line (other commands, --json, help,
// anything it does not fully understand, every error) it hands over
// unchanged to orvane-cli-core, which prints the same texts and messages as
// always: a private shared library loaded into this process, so that the
// other commands pay for QtCore but not for a second process start.

#include "hand_over.h"

#include "calendar/calendar_days.h"
#include "calendar/month_text.h"
#include "calendar/year_range.h"
#include "platform/now_text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A date of the month command: "YYYY-MM" or "YYYY-MM-DD" in ASCII digits.
struct MonthArgument {
    int year = 0;
    int month = 0;
    std::optional<int> day;
};

std::optional<MonthArgument> parseMonthArgument(std::string_view text)
{
    MonthArgument r;
    std::size_t pos = 0;
    auto number = [&](std::size_t min, std::size_t max, int& value) {
        const std::size_t start = pos;
        value = 0;
        while (pos < text.size() && pos - start < max && text[pos] >= '0' && text[pos] <= '9')
            value = value * 10 + (text[pos++] - '0');
        return pos - start >= min;
    };
    auto dash = [&] { return pos < text.size() && text[pos++] == '-'; };
    if (!number(4, 4, r.year) || !dash() || !number(1, 2, r.month))
        return std::nullopt;
    if (pos < text.size()) {
        int day = 0;
        if (!dash() || !number(1, 2, day) || pos != text.size())
            return std::nullopt;
        r.day = day;
    }
    return r;
}

// What the command line asks for, when it is a month in text that this
// program prints exactly as orvane-cli-core would.
struct MonthRequest {
    std::optional<MonthArgument> date;
    bool sundayFirst = false;
    const char* nowText = nullptr; // --now's value, the last one given
};

std::optional<MonthRequest> monthRequest(int argc, char* argv[])
{
    MonthRequest r;
    bool command = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        for (const char c : a)
            if (static_cast<unsigned char>(c) >= 0x80)
                return std::nullopt; // read in the locale's encoding by the other program
        if (a == "--now" || a == "--home-dir") {
            if (i + 1 >= argc)
                return std::nullopt;
            if (a == "--now")
                r.nowText = argv[i + 1];
            ++i;
        } else if (a.starts_with("--now=")) {
            r.nowText = argv[i] + 6;
        } else if (a.starts_with("--home-dir=")) {
            // The month needs no program folder.
        } else if (a == "--sunday" && command) {
            r.sundayFirst = true;
        } else if (a.starts_with("-") && a.size() > 1) {
            return std::nullopt; // --json, --help, -h, --version, anything else
        } else if (!command) {
            if (a != "month")
                return std::nullopt;
            command = true;
        } else {
            if (r.date)
                return std::nullopt;
            r.date = parseMonthArgument(a);
            if (!r.date)
                return std::nullopt;
        }
    }
    if (!command)
        return std::nullopt;
    return r;
}

// Today's date, as orvane-cli-core's clock gives it: the moment of --now or
// ORVANE_NOW, else the computer's clock in local time. Nothing when that is
// not certain to be the same (a running injected clock, an empty ORVANE_NOW,
// a text that does not read, a year outside the calendar's range).
std::optional<platform::CivilDate> today(const char* nowText)
{
    const char* text = nowText ? nowText : std::getenv("ORVANE_NOW");
    if (text && !*text)
        return std::nullopt;
    const char* running = std::getenv("ORVANE_NOW_RUNNING");
    if (text && running && *running)
        return std::nullopt;
    platform::CivilDate date;
    if (text) {
        const std::optional<platform::NowFields> f = platform::ParseNowText(text);
        if (!f)
            return std::nullopt;
        date = {f->year, f->month, f->day};
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (!::localtime_r(&now, &local))
            return std::nullopt;
        date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
    if (!calendar::InYearRange(date.year))
        return std::nullopt;
    return date;
}

// Prints the month when the command line asks for one this program prints;
// returns whether it did.
bool printMonth(int argc, char* argv[])
{
    const std::optional<MonthRequest> request = monthRequest(argc, argv);
    if (!request)
        return false;
    const std::optional<platform::CivilDate> now = today(request->nowText);
    if (!now)
        return false;
    int year = now->year;
    int month = now->month;
    if (request->date) {
        const MonthArgument& d = *request->date;
        if (!calendar::InYearRange(d.year) || d.month < 1 || d.month > 12)
            return false;
        if (d.day && (*d.day < 1 || *d.day > calendar::DaysInMonth(d.year, d.month)))
            return false;
        year = d.year;
        month = d.month;
    }
    std::string text;
    for (const std::string& line : calendar::MonthTextLines(month, year, request->sundayFirst)) {
        text += line;
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
}

// This program's folder, from the kernel's link to the running file.
std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string folder(path, static_cast<std::size_t>(n));
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash == 0 ? 1 : slash);
}

bool isFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// orvane-cli-core: beside this program (the build tree, a portable copy),
// else in the module's folder of the installation.
std::string coreLibraryPath(const std::string& folder)
{
    const std::string name = "/liborvane-cli-core.so";
    if (!folder.empty()) {
        for (const std::string& candidate : {folder + name, folder + "/" ORVANE_CLI_CORE_RELATIVE_DIR + name})
            if (isFile(candidate))
                return candidate;
    }
    return ORVANE_CLI_CORE_INSTALL_DIR + name;
}

// Runs the command line in orvane-cli-core and returns its exit status, or
// says which file could not be loaded. Only C types cross to the library,
// which brings its own C++ library: this program exports none of its own.
int handOver(int argc, char* argv[])
{
    const std::string folder = programFolder();
    const std::string path = coreLibraryPath(folder);
    if (!folder.empty())
        ::setenv(cli::kHandedOverFolder, folder.c_str(), 1);
    // Never closed: the library's objects live until the process ends. Bound
    // lazily: the libraries built to bind at once still do, and the C++
    // library's many functions are not looked up before they are called.
    void* library = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    using Main = int (*)(int, char**);
    Main run = library ? reinterpret_cast<Main>(::dlsym(library, "orvane_cli_core_main")) : nullptr;
    if (!run) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "orvane-cli: this command is run by %s, which does not load: %s\n", path.c_str(),
                     why ? why : "no entry point");
        return 1;
    }
    const int status = run(argc, argv);
    std::fflush(stdout);
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    if (printMonth(argc, argv))
        return 0;
    return handOver(argc, argv);
}
