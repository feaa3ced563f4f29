#pragma once
// The astronomy module ZIZIV_OZ_32B.so, loaded at start-up with dlopen and
// called by export name.
//
// Where load() looks, in this order, taking the first folder that holds the
// file (its name matched without regard to letter case):
//   1. a folder the caller names (tests);
//   2. the folder of the running program (a build tree, a portable copy,
//      whose program folder is that folder);
//   3. the folder the module is installed to (<libdir>/orvane).
// The program never looks in its data folder (ORVANE_HOME, --home-dir): a
// folder of data copied or downloaded from elsewhere must not bring code
// that runs with the user's rights.
// No file anywhere: FileMissing, with the program-folder path for the
// "file missing" error the program shows. A file that is found but does not
// load (not a shared object, or an export missing): NotLoadable, loaded()
// stays false and the program goes on without astronomy.

#include "ziziv_oz.h"

#include <QString>

#include <optional>

namespace astro {

inline constexpr char kAstroLibraryFileName[] = "ZIZIV_OZ_32B.so";

enum class AstroLoadStatus { Loaded, FileMissing, NotLoadable };

struct AstroLoadResult {
    AstroLoadStatus status = AstroLoadStatus::FileMissing;
    QString path;  // the file loaded or tried; when missing, where it was expected first
    QString error; // why it did not load (empty when loaded)
};

struct AstroLibrarySearch {
    QString programFolder; // a folder named by the caller; empty: not searched
    QString executableDir; // empty: not searched
    QString installedDir;  // empty: not searched
};

// Where the program looks: the running program's folder and the install
// folder. The program folder is not among them; it is taken only so that
// callers need not know that.
[[nodiscard]] AstroLibrarySearch defaultAstroLibrarySearch(const QString& programFolder);

struct GregorianDate {
    int month = 0;
    int year = 0;
    double dayWithFraction = 0.0;
};

struct SeasonTime {
    int day = 0;
    int hour = 0;
    int minute = 0;
};

class AstroLibrary {
public:
    AstroLibrary() = default;
    ~AstroLibrary();
    AstroLibrary(const AstroLibrary&) = delete;
    AstroLibrary& operator=(const AstroLibrary&) = delete;

    // Unloads any module loaded before.
    AstroLoadResult load(const AstroLibrarySearch& where);
    // Loads exactly this file.
    AstroLoadResult loadFile(const QString& path);
    void unload();
    [[nodiscard]] bool loaded() const { return m_handle != nullptr; }

    // Typed calls. Each returns nothing when the module is not loaded or the
    // export reports a failure (an input outside its range).
    [[nodiscard]] std::optional<OzRiseSetResult> riseAndSet(const OzRiseSetRequest& request) const;
    [[nodiscard]] std::optional<OzNowResult> nowTimes(const OzNowRequest& request) const;
    [[nodiscard]] std::optional<double> gregToJul(int month, int year, double dayWithFraction) const;
    [[nodiscard]] std::optional<GregorianDate> julToGreg(double julianDate) const;
    [[nodiscard]] std::optional<int> dateDifference(int day1, int month1, int year1, int day2, int month2,
                                                    int year2) const;
    [[nodiscard]] std::optional<SeasonTime> firstEquinox(int year, int selector, int janFirstWeekday,
                                                         double utcOffsetHours, int dstMode) const;
    [[nodiscard]] std::optional<double> earthDistance(int unit, double latitudeDeg, double longitudeWestDeg,
                                                      double homeLatitudeDeg, double homeLongitudeWestDeg) const;
    [[nodiscard]] std::optional<OzMoonPhasesResult> calcNextMoonPhases(const OzMoonPhasesRequest& request) const;
    [[nodiscard]] std::optional<double> calcMoonsFraction(double julianDate) const;
    [[nodiscard]] std::optional<OzExtras> astroExtras(double julianDate) const;
    [[nodiscard]] std::optional<OzExtras2> astroExtras2(double julianDate) const;

private:
    struct Exports {
        OzRiseAndSetFn riseAndSet = nullptr;
        OzNowTimesFn nowTimes = nullptr;
        OzGregToJulFn gregToJul = nullptr;
        OzJulToGregFn julToGreg = nullptr;
        OzDateDifferenceFn dateDifference = nullptr;
        OzFirstEquinoxFn firstEquinox = nullptr;
        OzEarthDistanceFn earthDistance = nullptr;
        OzCalcNextMoonPhasesFn calcNextMoonPhases = nullptr;
        OzCalcMoonsFractionFn calcMoonsFraction = nullptr;
        OzAstroExtrasFn astroExtras = nullptr;
        OzAstroExtras2Fn astroExtras2 = nullptr;
    };

    void* m_handle = nullptr;
    Exports m_fn;
};

} // namespace astro
