// orvane-cli astro, moonphases and moonimage: the Astronomy page, the Moon
// Phases page's slots and the live Moon picture, for the home location of
// the program folder.

#include "astro_page_commands.h"
#include "program_setup.h"

#include "app/settings.h"
#include "astro/astro_library.h"
#include "app/astronomy_page.h"
#include "worldtime/home_sky.h"
#include "astro/moon_image.h"
#include "astro/moon_phase_display.h"
#include "worldtime/home_location.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>

#include <cmath>

namespace cli {

namespace {

const QString k24h = QStringLiteral("24h");
const QString k12h = QStringLiteral("12h");

// The clock setting, overridden by --24h or --12h.
bool use24hOf(const Invocation& inv, bool setting)
{
    if (inv.has(k24h) && inv.has(k12h))
        throw UsageError{QStringLiteral("--24h and --12h exclude each other")};
    if (inv.has(k24h))
        return true;
    if (inv.has(k12h))
        return false;
    return setting;
}

int settingOption(const Invocation& inv, const QString& name, int last, int setting)
{
    if (!inv.has(name))
        return setting;
    bool ok = false;
    const int v = inv.value(name).toInt(&ok);
    if (!ok || v < 0 || v > last)
        throw UsageError{QStringLiteral("--%1 takes 0-%2, got \"%3\"").arg(name).arg(last).arg(inv.value(name))};
    return v;
}

[[maybe_unused]] double numberOption(const Invocation& inv, const QString& name)
{
    if (!inv.has(name))
        throw UsageError{QStringLiteral("--%1 is needed").arg(name)};
    bool ok = false;
    const double v = inv.value(name).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw UsageError{QStringLiteral("--%1 needs a number, got \"%2\"").arg(name, inv.value(name))};
    return v;
}

// What every command of this file starts from: the program folder, its
// settings and home, and the astronomy module.

platform::DateTimeParts partsOf(const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), 0};
}

QString dateText(const std::optional<platform::CivilDate>& date)
{
    if (!date)
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date->year, 4, 10, QLatin1Char('0'))
        .arg(date->month, 2, 10, QLatin1Char('0'))
        .arg(date->day, 2, 10, QLatin1Char('0'));
}

} // namespace

std::vector<OptionSpec> astroPageOptions()
{
    return {{k24h, false}, {k12h, false}, {QStringLiteral("distance-unit"), true}, {QStringLiteral("twilight"), true}};
}

std::vector<OptionSpec> moonPhasesOptions()
{
    return {{QStringLiteral("year-view"), false}, {k24h, false}, {k12h, false}};
}

std::vector<OptionSpec> moonImageOptions()
{
    return {{QStringLiteral("percent"), true}, {QStringLiteral("tilt"), true}, {QStringLiteral("waning"), false},
            {QStringLiteral("out"), true}};
}

int runAstroPage(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("astro takes no arguments")};
    const platform::DateTimeParts now = partsOf(ctx.now());
    std::optional<ProgramSetup> s = readHome(ctx);
    if (!s)
        return kExitStop;
    app::AstronomySettings settings;
    settings.use24h = use24hOf(inv, s->settings().worldtime.clock24Hour);
    settings.distanceUnit = astro::DistanceUnitFromSetting(
        settingOption(inv, QStringLiteral("distance-unit"), 3, int(s->settings().astro.distanceUnit)));
    settings.twilight =
        astro::TwilightTypeFromSetting(
            settingOption(inv, QStringLiteral("twilight"), 2, int(s->settings().astro.twilight)));
    settings.realTime = s->settings().astro.realTime;

    if (!loadAstroModule(s->library(), s->folder(), true))
        return kExitStop;
    app::AstronomyPage page(s->context().sky(), settings);
    page.refresh(now, true, true);

    if (ctx.json()) {
        QJsonArray lines;
        for (const app::AstronomyPageLine& l : page.lines())
            lines.append(QJsonObject{{QStringLiteral("top"), l.top}, {QStringLiteral("text"), l.text}});
        const app::MoonPictureInputs& moon = page.moonPicture();
        printJson(QJsonObject{{QStringLiteral("moment"), jsonMoment(ctx.now())},
                              {QStringLiteral("lines"), lines},
                              {QStringLiteral("moonPicture"),
                               QJsonObject{{QStringLiteral("waxing"), moon.waxing},
                                           {QStringLiteral("tilt"), moon.tiltDeg},
                                           {QStringLiteral("percent"), moon.percent}}}});
        return kExitOk;
    }
    for (const app::AstronomyPageLine& l : page.lines())
        printLine(l.text);
    return kExitOk;
}

int runMoonPhases(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("moonphases takes one month, YYYY-MM")};
    const YearMonthDay ym = parseYearMonth(inv.positional.first());
    if (ym.day)
        throw UsageError{QStringLiteral("moonphases takes a month, YYYY-MM")};
    const bool yearView = inv.has(QStringLiteral("year-view"));
    std::optional<ProgramSetup> s = readHome(ctx);
    if (!s)
        return kExitStop;
    const bool use24h = use24hOf(inv, s->settings().worldtime.clock24Hour);

    if (!loadAstroModule(s->library(), s->folder(), true))
        return kExitStop;
    const worldtime::HomeSky& sky = s->context().sky();
    const astro::MonthPhaseSource source = sky.phaseSource(use24h);
    const astro::MoonPhaseSlots shown = yearView ? astro::MoonPhaseDisplayC(source, ym.year, use24h)
                                                 : astro::MoonPhaseDisplayB(source, ym.month, ym.year, use24h);

    if (ctx.json()) {
        QJsonArray list;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const astro::MoonPhaseSlot& slot = shown[i];
            QJsonArray lines;
            for (const QString& l : slot.lines)
                lines.append(l);
            list.append(QJsonObject{{QStringLiteral("slot"), static_cast<int>(i) + 1},
                                    {QStringLiteral("lines"), lines},
                                    {QStringLiteral("picture"), QString(slot.picture).replace(QLatin1Char('\\'), QLatin1Char('/'))},
                                    {QStringLiteral("date"),
                                     slot.date ? QJsonValue(dateText(slot.date)) : QJsonValue()}});
        }
        printJson(QJsonObject{{QStringLiteral("view"), yearView ? QStringLiteral("year") : QStringLiteral("month")},
                              {QStringLiteral("slots"), list}});
        return kExitOk;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0)
            printLine(QString());
        for (const QString& l : shown[i].lines)
            printLine(l);
    }
    return kExitOk;
}

#ifndef ORVANE_CLI_LEAN
// Run by orvane-cli-full alone: the picture is drawn with QtGui.
int runMoonImage(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("moonimage takes no arguments, only options")};
    const double percent = numberOption(inv, QStringLiteral("percent"));
    if (percent < 0 || percent > 100)
        throw UsageError{QStringLiteral("--percent takes 0-100, got \"%1\"").arg(inv.value(QStringLiteral("percent")))};
    const double tilt = numberOption(inv, QStringLiteral("tilt"));
    const QString out = inv.value(QStringLiteral("out"));
    if (out.isEmpty())
        throw UsageError{QStringLiteral("--out FILE.png is needed")};
    if (!out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        throw UsageError{QStringLiteral("--out names a PNG file (FILE.png), got \"%1\"").arg(out)};
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;

    const astro::MoonPicturesRead pictures = astro::ReadMoonPictures(*folder);
    if (!pictures.pictures) {
        printFileMissing(pictures.path);
        return kExitStop;
    }
    const bool waxing = !inv.has(QStringLiteral("waning"));
    const QImage moon = astro::UpdateMoonImage(*pictures.pictures, waxing, tilt, percent);
    QImageWriter writer(out, "png");
    if (!writer.write(moon)) {
        printError(QStringLiteral("cannot write %1: %2").arg(out, writer.errorString()));
        return kExitStop;
    }
    const QString path = QFileInfo(out).absoluteFilePath();
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("out"), path},
                              {QStringLiteral("width"), moon.width()},
                              {QStringLiteral("height"), moon.height()},
                              {QStringLiteral("waxing"), waxing},
                              {QStringLiteral("rotation"), astro::MoonRotationDeg(tilt)}});
        return kExitOk;
    }
    printLine(path);
    return kExitOk;
}

#endif

} // namespace cli
