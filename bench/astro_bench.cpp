// The astronomy module's exports against Debian's libnova doing the same
// work, in the same run, with the ratio of their times; then a whole year of
// daily Sun and Moon rise/set for one place. Before the timings: the worst
// error of each figure over the whole reference tables of data/astro.
//
// Where libnova has no single call for an export (the phases of a month, an
// equinox), the equivalent is what a libnova user writes: a scan and a
// bisection on libnova's own longitudes to the minute.

#include "astro_reference.h"
#include "ziziv_oz.h"

#include <benchmark/benchmark.h>
#include <libnova/libnova.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kLat = 51.4779;
constexpr double kLonWest = 0.0;
constexpr int kDaysInYear = 365;

struct Day {
    int y, m, d;
    double jd; // 0h UT
};

// A year of consecutive days, and the same count scattered over 1753-2150
// (no two within a month of each other).
std::vector<Day> makeDays(bool scattered)
{
    std::vector<Day> days;
    for (int i = 0; i < kDaysInYear; ++i) {
        // The fmod never wraps here: the largest step, 364 * 397.37 = 144642.68, stays under
        // 145000, so the scattered days are evenly 397.37 days apart; for example i = 1 gives
        // 2361330.5 + 397.37 = 2361727.87.
        const double jd = scattered ? 2361330.5 + std::fmod(i * 397.37, 145000.0) : 2452640.5 + i;
        ln_date date{};
        // The calendar fields are taken from libnova's own conversion of the same jd, so both
        // sides of each benchmark get the same day.
        ln_get_date(jd, &date);
        days.push_back({date.years, date.months, date.days, jd});
    }
    return days;
}

// Both tables are built during static initialisation, before main runs; the benchmarks below only
// hold pointers to them.
const std::vector<Day> kYear = makeDays(false);
const std::vector<Day> kScattered = makeDays(true);

// Builds the module's request from the calendar fields of the day, not from its jd, at the fixed
// latitude and west longitude.
OzRiseSetRequest riseSetRequest(int body, const Day& d)
{
    OzRiseSetRequest q{};
    q.body = body;
    q.day = d.d;
    q.month = d.m;
    q.year = d.y;
    q.latitudeDeg = kLat;
    q.longitudeWestDeg = kLonWest;
    q.dstMode = 2;
    return q;
}

// libnova's observer longitude counts east as positive, so the west longitude is negated.
ln_lnlat_posn observer() { return {-kLonWest, kLat}; }

void OursRiseAndSet(benchmark::State& state, int body, const std::vector<Day>* days)
{
    // The counter picks the next day on each iteration and wraps with the modulo, so successive
    // calls never repeat the same date within 365 calls.
    std::size_t i = 0;
    // The result struct is reused across iterations; only the call's return value is kept from
    // being optimised away.
    OzRiseSetResult r{};
    for (auto _ : state) {
        const OzRiseSetRequest q = riseSetRequest(body, (*days)[i++ % days->size()]);
        benchmark::DoNotOptimize(RiseAndSet(&q, &r));
    }
}

void NovaSolarRst(benchmark::State& state, const std::vector<Day>* days)
{
    std::size_t i = 0;
    ln_lnlat_posn obs = observer();
    ln_rst_time rst{};
    // ln_get_solar_rst is given the day's jd at 0h UT and writes into the same rst each time.
    for (auto _ : state)
        benchmark::DoNotOptimize(ln_get_solar_rst((*days)[i++ % days->size()].jd, &obs, &rst));
}

void NovaLunarRst(benchmark::State& state, const std::vector<Day>* days)
{
    std::size_t i = 0;
    ln_lnlat_posn obs = observer();
    ln_rst_time rst{};
    for (auto _ : state)
        benchmark::DoNotOptimize(ln_get_lunar_rst((*days)[i++ % days->size()].jd, &obs, &rst));
}

BENCHMARK_CAPTURE(OursRiseAndSet, sunYear, OZ_BODY_SUN, &kYear)->Name("RiseAndSet/Sun/year/ours");
BENCHMARK_CAPTURE(NovaSolarRst, year, &kYear)->Name("RiseAndSet/Sun/year/libnova");
BENCHMARK_CAPTURE(OursRiseAndSet, sunScattered, OZ_BODY_SUN, &kScattered)->Name("RiseAndSet/Sun/scattered/ours");
BENCHMARK_CAPTURE(NovaSolarRst, scattered, &kScattered)->Name("RiseAndSet/Sun/scattered/libnova");
BENCHMARK_CAPTURE(OursRiseAndSet, moonYear, OZ_BODY_MOON, &kYear)->Name("RiseAndSet/Moon/year/ours");
BENCHMARK_CAPTURE(NovaLunarRst, year, &kYear)->Name("RiseAndSet/Moon/year/libnova");
BENCHMARK_CAPTURE(OursRiseAndSet, moonScattered, OZ_BODY_MOON, &kScattered)->Name("RiseAndSet/Moon/scattered/ours");
BENCHMARK_CAPTURE(NovaLunarRst, scattered, &kScattered)->Name("RiseAndSet/Moon/scattered/libnova");

// One iteration is 365 days times two bodies, 730 RiseAndSet calls, which is what printRatios
// reports in milliseconds.
void YearOfSunAndMoonOurs(benchmark::State& state)
{
    OzRiseSetResult r{};
    for (auto _ : state) {
        for (const Day& d : kYear) {
            for (int body : {OZ_BODY_SUN, OZ_BODY_MOON}) {
                const OzRiseSetRequest q = riseSetRequest(body, d);
                benchmark::DoNotOptimize(RiseAndSet(&q, &r));
            }
        }
    }
}
void YearOfSunAndMoonNova(benchmark::State& state)
{
    ln_lnlat_posn obs = observer();
    ln_rst_time rst{};
    for (auto _ : state) {
        for (const Day& d : kYear) {
            // Sun and Moon are timed together in one iteration to match the ours side's 730 calls.
            benchmark::DoNotOptimize(ln_get_solar_rst(d.jd, &obs, &rst));
            benchmark::DoNotOptimize(ln_get_lunar_rst(d.jd, &obs, &rst));
        }
    }
}
BENCHMARK(YearOfSunAndMoonOurs)->Name("YearOfDailySunAndMoon/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(YearOfSunAndMoonNova)->Name("YearOfDailySunAndMoon/libnova")->Unit(benchmark::kMillisecond);

void OursNowTimes(benchmark::State& state)
{
    std::size_t i = 0;
    OzNowResult r{};
    for (auto _ : state) {
        // Adding 0.4 day moves each sample from 0h UT to 9h36m UT.
        const OzNowRequest q{0, 3, kScattered[i++ % kScattered.size()].jd + 0.4, kLat, kLonWest, 0.0};
        benchmark::DoNotOptimize(NowTimes(&q, &r));
    }
}
void NovaNowTimes(benchmark::State& state)
{
    std::size_t i = 0;
    ln_lnlat_posn obs = observer();
    for (auto _ : state) {
        const double jd = kScattered[i++ % kScattered.size()].jd + 0.4;
        ln_equ_posn sun{}, moon{};
        ln_hrz_posn sunH{}, moonH{};
        // The libnova side needs four calls to reach both horizontal positions, plus the lunar
        // disk and bright limb below, to cover what NowTimes returns in one.
        ln_get_solar_equ_coords(jd, &sun);
        ln_get_lunar_equ_coords(jd, &moon);
        ln_get_hrz_from_equ(&sun, &obs, jd, &sunH);
        ln_get_hrz_from_equ(&moon, &obs, jd, &moonH);
        benchmark::DoNotOptimize(ln_get_lunar_disk(jd));
        benchmark::DoNotOptimize(ln_get_lunar_bright_limb(jd));
        benchmark::DoNotOptimize(moonH);
    }
}
BENCHMARK(OursNowTimes)->Name("NowTimes/ours");
BENCHMARK(NovaNowTimes)->Name("NowTimes/libnova");

void OursFraction(benchmark::State& state)
{
    std::size_t i = 0;
    double f = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcMoonsFraction(kScattered[i++ % kScattered.size()].jd, &f));
}
void NovaFraction(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ln_get_lunar_disk(kScattered[i++ % kScattered.size()].jd));
}
BENCHMARK(OursFraction)->Name("CalcMoonsFraction/ours");
BENCHMARK(NovaFraction)->Name("CalcMoonsFraction/libnova");

// libnova: apparent elongation of the Moon from the Sun, degrees [0, 360).
double novaElongation(double jd)
{
    ln_lnlat_posn sun{}, moon{};
    ln_get_solar_ecl_coords(jd, &sun);
    ln_get_lunar_ecl_coords(jd, &moon, 0);
    return std::fmod(moon.lng - sun.lng + 720.0, 360.0);
}

// The quarters of a month with libnova: daily steps, then bisection to a minute.
int novaMonthPhases(double monthStart, double monthEnd, double* out)
{
    int n = 0;
    double t = monthStart;
    double e0 = novaElongation(t);
    // The scan runs 8 days past monthEnd so that a quarter falling just after the month is still
    // found, and stops after 6 crossings to stay within out.
    while (t < monthEnd + 8.0 && n < 6) {
        const double t1 = t + 1.0;
        const double e1 = novaElongation(t1);
        // The quarter index is 0 to 3; a change between two consecutive days means the elongation
        // crossed a multiple of 90 in that day, since it moves far less than 90 degrees a day.
        const int q0 = static_cast<int>(e0 / 90.0);
        const int q1 = static_cast<int>(e1 / 90.0);
        if (q0 != q1) {
            // A crossing into quarter 0 targets 0 degrees, the wrap from 359 back to 0.
            const double target = 90.0 * q1;
            double a = t, b = t1;
            // Halving a one-day bracket until it is under a minute takes 11 steps, since 1/1024
            // day is still above 1/1440 and 1/2048 is below.
            while (b - a > 1.0 / 1440.0) {
                const double mid = 0.5 * (a + b);
                // std::remainder maps the difference into [-180, 180], so an elongation of 359
                // against target 0 gives -1 and counts as before the target.
                const double diff = std::remainder(novaElongation(mid) - target, 360.0);
                (diff < 0 ? a : b) = mid;
            }
            out[n++] = 0.5 * (a + b);
        }
        t = t1;
        e0 = e1;
    }
    return n;
}

void OursPhases(benchmark::State& state)
{
    int month = 0;
    OzMoonPhasesResult r{};
    for (auto _ : state) {
        // The month counter runs through months 1 to 12 and years 1800 to 2149, moving on one
        // month per iteration.
        const OzMoonPhasesRequest q{0, 1 + month % 12, 1800 + month / 12 % 350, 1, 2, 0.0, 0};
        ++month;
        benchmark::DoNotOptimize(CalcNextMoonPhases(&q, &r));
    }
}
void NovaPhases(benchmark::State& state)
{
    int month = 0;
    double out[6];
    for (auto _ : state) {
        // ln_date fields are years, months, days, hours, minutes, seconds.
        ln_date start{1800 + month / 12 % 350, 1 + month % 12, 1, 0, 0, 0.0};
        ++month;
        const double jd = ln_get_julian_day(&start);
        benchmark::DoNotOptimize(novaMonthPhases(jd, jd + 30.5, out));
    }
}
BENCHMARK(OursPhases)->Name("CalcNextMoonPhases/ours");
BENCHMARK(NovaPhases)->Name("CalcNextMoonPhases/libnova");

void OursEquinox(benchmark::State& state)
{
    int i = 0;
    int day = 0, hour = 0, minute = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FirstEquinox(1753 + i % 398, i % 4, 0, 0.0, 0, 0, 2, &day, &hour, &minute));
        ++i;
    }
}
void NovaEquinox(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        const int year = 1753 + i % 398, sel = i % 4;
        ++i;
        // The guess is the 18th of March, June, September or December for sel 0 to 3, and the
        // bracket runs 6 days from there.
        ln_date guess{year, 3 + 3 * sel, 18, 0, 0, 0.0};
        double a = ln_get_julian_day(&guess), b = a + 6.0;
        // The target solar longitude is 0, 90, 180 or 270; the bisection assumes the crossing lies
        // inside the bracket, or it closes onto an end.
        const double target = 90.0 * sel;
        // Narrowing 6 days below a minute takes 14 halvings: 6/8192 day is still above 1/1440,
        // 6/16384 is below.
        while (b - a > 1.0 / 1440.0) {
            const double mid = 0.5 * (a + b);
            ln_lnlat_posn sun{};
            ln_get_solar_ecl_coords(mid, &sun);
            (std::remainder(sun.lng - target, 360.0) < 0 ? a : b) = mid;
        }
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(OursEquinox)->Name("FirstEquinox/ours");
BENCHMARK(NovaEquinox)->Name("FirstEquinox/libnova");

void OursDistance(benchmark::State& state)
{
    double d = 0.0, lat = 0.0;
    for (auto _ : state) {
        // Latitude sweeps upward in 0.37 degree steps and jumps to -80 once it passes 80.
        lat = lat > 80 ? -80 : lat + 0.37;
        benchmark::DoNotOptimize(EarthDistance(1, lat, 20.0, kLat, kLonWest, &d));
    }
}
void NovaDistance(benchmark::State& state)
{
    double lat = 0.0;
    for (auto _ : state) {
        lat = lat > 80 ? -80 : lat + 0.37;
        // Negating both longitudes leaves the separation unchanged, since it depends only on their
        // difference and the two latitudes.
        ln_equ_posn a{-20.0, lat}, b{-kLonWest, kLat};
        // The angular separation in degrees times pi/180 gives radians, and times 6371 gives the
        // great-circle distance in km on a sphere of that radius.
        benchmark::DoNotOptimize(ln_get_angular_separation(&a, &b) * 6371.0 * M_PI / 180.0);
    }
}
BENCHMARK(OursDistance)->Name("EarthDistance/ours");
BENCHMARK(NovaDistance)->Name("EarthDistance/libnova");

void OursGregToJul(benchmark::State& state)
{
    int i = 0;
    double jd = 0.0;
    for (auto _ : state) {
        ++i;
        // The added 0.25 day is 6h, matching the 6 hours in the libnova date below.
        benchmark::DoNotOptimize(GregToJul(1 + i % 12, 1753 + i % 398, 1.0 + i % 28 + 0.25, &jd));
    }
}
void NovaGregToJul(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        ++i;
        ln_date d{1753 + i % 398, 1 + i % 12, 1 + i % 28, 6, 0, 0.0};
        benchmark::DoNotOptimize(ln_get_julian_day(&d));
    }
}
BENCHMARK(OursGregToJul)->Name("GregToJul/ours");
BENCHMARK(NovaGregToJul)->Name("GregToJul/libnova");

void OursJulToGreg(benchmark::State& state)
{
    double jd = 2361330.5;
    int m = 0, y = 0;
    double d = 0.0;
    for (auto _ : state) {
        // Stepping 1.37 days moves the time of day as well as the date on each call.
        jd += 1.37;
        benchmark::DoNotOptimize(JulToGreg(jd, &m, &y, &d));
    }
}
void NovaJulToGreg(benchmark::State& state)
{
    double jd = 2361330.5;
    ln_date d{};
    for (auto _ : state) {
        jd += 1.37;
        ln_get_date(jd, &d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(OursJulToGreg)->Name("JulToGreg/ours");
BENCHMARK(NovaJulToGreg)->Name("JulToGreg/libnova");

void OursDateDifference(benchmark::State& state)
{
    int i = 0, days = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(DateDifference(1 + i % 28, 1 + i % 12, 1753 + i % 398, 15, 6, 2003, &days));
    }
}
void NovaDateDifference(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        ++i;
        ln_date a{1753 + i % 398, 1 + i % 12, 1 + i % 28, 0, 0, 0.0}, b{2003, 6, 15, 0, 0, 0.0};
        // Both dates are at 0h, so the Julian day difference is a whole number of days and lround
        // only removes floating-point error.
        benchmark::DoNotOptimize(std::lround(ln_get_julian_day(&b) - ln_get_julian_day(&a)));
    }
}
BENCHMARK(OursDateDifference)->Name("DateDifference/ours");
BENCHMARK(NovaDateDifference)->Name("DateDifference/libnova");

void OursExtras(benchmark::State& state)
{
    std::size_t i = 0;
    OzExtras e{};
    for (auto _ : state)
        benchmark::DoNotOptimize(AstroExtras(kScattered[i++ % kScattered.size()].jd, &e));
}
void NovaExtras(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const double jd = kScattered[i++ % kScattered.size()].jd;
        ln_lnlat_posn sun{}, moon{};
        ln_get_solar_ecl_coords(jd, &sun);
        ln_get_lunar_ecl_coords(jd, &moon, 0);
        // The libnova side times solar and lunar ecliptic positions, the lunar distance and
        // apparent sidereal time.
        benchmark::DoNotOptimize(ln_get_lunar_earth_dist(jd));
        benchmark::DoNotOptimize(ln_get_apparent_sidereal_time(jd));
        benchmark::DoNotOptimize(moon);
    }
}
BENCHMARK(OursExtras)->Name("AstroExtras/ours");
BENCHMARK(NovaExtras)->Name("AstroExtras/libnova");

void OursExtras2(benchmark::State& state)
{
    std::size_t i = 0;
    OzExtras2 e{};
    for (auto _ : state)
        benchmark::DoNotOptimize(AstroExtras2(kScattered[i++ % kScattered.size()].jd, &e));
}
void NovaExtras2(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const double jd = kScattered[i++ % kScattered.size()].jd;
        benchmark::DoNotOptimize(ln_get_lunar_phase(jd));
        benchmark::DoNotOptimize(ln_get_lunar_bright_limb(jd));
        benchmark::DoNotOptimize(ln_get_lunar_disk(jd));
    }
}
BENCHMARK(OursExtras2)->Name("AstroExtras2/ours");
BENCHMARK(NovaExtras2)->Name("AstroExtras2/libnova");

// Keeps each run's CPU time per iteration for the ratio table: the machine
// may be shared, and CPU time is what both sides spend.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only plain iteration runs are kept; aggregate rows such as means are skipped, and iterations
    // > 0 avoids a division by zero.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                {
                // The accumulated times are in seconds for all iterations, so times 1e9 over the
                // iteration count gives nanoseconds per iteration; a later run with the same name
                // overwrites the earlier value.
                m_nanoseconds[r.benchmark_name()] = r.cpu_accumulated_time * 1e9 / static_cast<double>(r.iterations);
                m_realNanoseconds[r.benchmark_name()] = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
            }
        // The base reporter still prints every run as usual.
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        std::printf("\nCPU time per call, ours / libnova (below 1: ours is faster):\n");
        // The map is ordered by name, so the table comes out alphabetically by benchmark.
        for (const auto& [name, ours] : m_nanoseconds) {
            const std::string suffix = "/ours";
            // Only names ending in /ours start a row; their base, e.g. RiseAndSet/Sun/year, is
            // paired with base + /libnova.
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string base = name.substr(0, name.size() - suffix.size());
            const auto nova = m_nanoseconds.find(base + "/libnova");
            // A pair whose libnova half did not run, for example because a filter left it out,
            // gets no row.
            if (nova == m_nanoseconds.end())
                continue;
            std::printf("  %-34s %12.1f ns %12.1f ns  ratio %.3f\n", base.c_str(), ours, nova->second,
                        ours / nova->second);
        }
        const auto year = m_nanoseconds.find("YearOfDailySunAndMoon/ours");
        const auto yearReal = m_realNanoseconds.find("YearOfDailySunAndMoon/ours");
        if (year != m_nanoseconds.end() && yearReal != m_realNanoseconds.end())
            std::printf("A year of daily Sun and Moon rise/set at one place: %.2f ms CPU, %.2f ms wall (target < 5 ms)\n",
                        year->second / 1e6, yearReal->second / 1e6);
        const auto season = m_nanoseconds.find("FirstEquinox/ours");
        const auto seasonNova = m_nanoseconds.find("FirstEquinox/libnova");
        if (season != m_nanoseconds.end() && seasonNova != m_nanoseconds.end())
            std::printf("One equinox or solstice: %.2f us CPU, libnova to the minute %.2f us, ratio %.3f (target < 20 us)\n",
                        season->second / 1e3, seasonNova->second / 1e3, season->second / seasonNova->second);
    }

private:
    std::map<std::string, double> m_nanoseconds;
    std::map<std::string, double> m_realNanoseconds;
};

} // namespace

int main(int argc, char** argv)
{
    try {
        // The accuracy report runs before any timing; any exception it throws ends the program
        // with status 1 and no benchmarks are run.
        astroref::print(astroref::measure(ORVANE_ASTRO_REFERENCE_DIR, 1), stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "accuracy report: %s\n", e.what());
        return 1;
    }
    std::printf("\n");
    // Flushing makes the report appear before the benchmark library's own output.
    std::fflush(stdout);
    // Initialize consumes the benchmark library's command-line flags, such as a filter, which can
    // leave some pairs out of the ratio table.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios are printed after every selected benchmark has reported.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
