#include "astro/astro_library.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#ifndef ORVANE_ASTROLIB_INSTALL_DIR
#define ORVANE_ASTROLIB_INSTALL_DIR ""
#endif

namespace astro {

namespace {

QString candidate(const QString& folder)
{
    return platform::resolvePath(folder, QString::fromLatin1(kAstroLibraryFileName));
}

template <typename Fn>
bool resolve(void* handle, const char* name, Fn& fn, QString& missing)
{
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!fn && missing.isEmpty())
        missing = QString::fromLatin1(name);
    return fn != nullptr;
}

} // namespace

AstroLibrarySearch defaultAstroLibrarySearch(const QString& /*programFolder*/)
{
    // Installed: the module's folder beside the programs' folder wherever the
    // package put them; else the folder configured at build time.
    const QString exeDir = platform::RunningProgramFolder();
    const QString beside = exeDir.isEmpty() ? QString()
                                            : QDir::cleanPath(exeDir + QLatin1Char('/') +
                                                              QStringLiteral(ORVANE_ASTROLIB_RELATIVE_DIR));
    const bool besideExists = !beside.isEmpty() && QFileInfo(candidate(beside)).isFile();
    return {QString(), exeDir, besideExists ? beside : QStringLiteral(ORVANE_ASTROLIB_INSTALL_DIR)};
}

AstroLibrary::~AstroLibrary()
{
    unload();
}

void AstroLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    m_fn = Exports{};
}

AstroLoadResult AstroLibrary::load(const AstroLibrarySearch& where)
{
    unload();
    QString expected;
    for (const QString& folder : {where.programFolder, where.executableDir, where.installedDir}) {
        if (folder.isEmpty())
            continue;
        const QString path = candidate(folder);
        if (expected.isEmpty())
            expected = path;
        if (QFileInfo(path).isFile())
            return loadFile(path);
    }
    return {AstroLoadStatus::FileMissing, expected, QStringLiteral("file not found")};
}

AstroLoadResult AstroLibrary::loadFile(const QString& path)
{
    unload();
    if (!QFileInfo(path).isFile())
        return {AstroLoadStatus::FileMissing, path, QStringLiteral("file not found")};
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return {AstroLoadStatus::NotLoadable, path, QString::fromLocal8Bit(why ? why : "dlopen failed")};
    }
    Exports fn;
    QString missing;
    resolve(handle, "RiseAndSet", fn.riseAndSet, missing);
    resolve(handle, "NowTimes", fn.nowTimes, missing);
    resolve(handle, "GregToJul", fn.gregToJul, missing);
    resolve(handle, "JulToGreg", fn.julToGreg, missing);
    resolve(handle, "DateDifference", fn.dateDifference, missing);
    resolve(handle, "FirstEquinox", fn.firstEquinox, missing);
    resolve(handle, "EarthDistance", fn.earthDistance, missing);
    resolve(handle, "CalcNextMoonPhases", fn.calcNextMoonPhases, missing);
    resolve(handle, "CalcMoonsFraction", fn.calcMoonsFraction, missing);
    resolve(handle, "AstroExtras", fn.astroExtras, missing);
    resolve(handle, "AstroExtras2", fn.astroExtras2, missing);
    if (!missing.isEmpty()) {
        dlclose(handle);
        return {AstroLoadStatus::NotLoadable, path, QStringLiteral("export %1 not found").arg(missing)};
    }
    m_handle = handle;
    m_fn = fn;
    return {AstroLoadStatus::Loaded, path, QString()};
}

std::optional<OzRiseSetResult> AstroLibrary::riseAndSet(const OzRiseSetRequest& request) const
{
    OzRiseSetResult r{};
    if (!loaded() || m_fn.riseAndSet(&request, &r) != OZ_OK)
        return std::nullopt;
    return r;
}

std::optional<OzNowResult> AstroLibrary::nowTimes(const OzNowRequest& request) const
{
    OzNowResult r{};
    if (!loaded() || m_fn.nowTimes(&request, &r) != OZ_OK)
        return std::nullopt;
    return r;
}

std::optional<double> AstroLibrary::gregToJul(int month, int year, double dayWithFraction) const
{
    double jd = 0.0;
    if (!loaded() || m_fn.gregToJul(month, year, dayWithFraction, &jd) != OZ_OK)
        return std::nullopt;
    return jd;
}

std::optional<GregorianDate> AstroLibrary::julToGreg(double julianDate) const
{
    GregorianDate d;
    if (!loaded() || m_fn.julToGreg(julianDate, &d.month, &d.year, &d.dayWithFraction) != OZ_OK)
        return std::nullopt;
    return d;
}

std::optional<int> AstroLibrary::dateDifference(int day1, int month1, int year1, int day2, int month2,
                                                int year2) const
{
    int days = 0;
    if (!loaded() || m_fn.dateDifference(day1, month1, year1, day2, month2, year2, &days) != OZ_OK)
        return std::nullopt;
    return days;
}

std::optional<SeasonTime> AstroLibrary::firstEquinox(int year, int selector, int janFirstWeekday,
                                                     double utcOffsetHours, int dstMode) const
{
    SeasonTime t;
    if (!loaded()
        || m_fn.firstEquinox(year, selector, janFirstWeekday, utcOffsetHours, 0, 0, dstMode, &t.day, &t.hour,
                             &t.minute)
               != OZ_OK)
        return std::nullopt;
    return t;
}

std::optional<double> AstroLibrary::earthDistance(int unit, double latitudeDeg, double longitudeWestDeg,
                                                  double homeLatitudeDeg, double homeLongitudeWestDeg) const
{
    double d = 0.0;
    if (!loaded()
        || m_fn.earthDistance(unit, latitudeDeg, longitudeWestDeg, homeLatitudeDeg, homeLongitudeWestDeg, &d) != OZ_OK)
        return std::nullopt;
    return d;
}

std::optional<OzMoonPhasesResult> AstroLibrary::calcNextMoonPhases(const OzMoonPhasesRequest& request) const
{
    OzMoonPhasesResult r{};
    if (!loaded() || m_fn.calcNextMoonPhases(&request, &r) != OZ_OK)
        return std::nullopt;
    return r;
}

std::optional<double> AstroLibrary::calcMoonsFraction(double julianDate) const
{
    double f = 0.0;
    if (!loaded() || m_fn.calcMoonsFraction(julianDate, &f) != OZ_OK)
        return std::nullopt;
    return f;
}

std::optional<OzExtras> AstroLibrary::astroExtras(double julianDate) const
{
    OzExtras e{};
    if (!loaded() || m_fn.astroExtras(julianDate, &e) != OZ_OK)
        return std::nullopt;
    return e;
}

std::optional<OzExtras2> AstroLibrary::astroExtras2(double julianDate) const
{
    OzExtras2 e{};
    if (!loaded() || m_fn.astroExtras2(julianDate, &e) != OZ_OK)
        return std::nullopt;
    return e;
}

} // namespace astro
