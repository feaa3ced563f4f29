// orvane-cli locations, location, dst and home-set.

#include "worldtime_commands.h"
#include "program_setup.h"

#include "astro/astro_library.h"
#include "calendar/calendar_arith.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "worldtime/dst_rules.h"
#include "worldtime/location_editor.h"
#include "worldtime/location_files.h"
#include "worldtime/world_places.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace cli {

namespace {

using worldtime::Region;

// A region by its index 0-10 or its caption (letter case ignored).
Region parseRegion(const QString& text)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    if (ok) {
        if (const auto r = worldtime::RegionFromIndex(index))
            return *r;
    } else {
        for (int i = 0; i < worldtime::kRegionCount; ++i) {
            const Region r = *worldtime::RegionFromIndex(i);
            if (worldtime::RegionCaption(r).compare(text, Qt::CaseInsensitive) == 0)
                return r;
        }
    }
    throw UsageError{QStringLiteral("unknown region \"%1\" (0-10 or a name such as \"United Kingdom\")").arg(text)};
}

int parseIndex(const QString& text)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    if (!ok || index < 0)
        throw UsageError{QStringLiteral("expected a city index 0, 1, 2 ..., got \"%1\"").arg(text)};
    return index;
}

// The region's file, or the program's file-missing stop.
std::optional<worldtime::LocationFile> readRegionOrStop(const QString& folder, Region region)
{
    worldtime::LocationFile file = worldtime::ReadRegion(folder, region);
    if (!file.exists) {
        printFileMissing(platform::resolvePath(folder, worldtime::RegionFileName(region)));
        return std::nullopt;
    }
    return file;
}

// A command's "REGION INDEX" arguments resolved to the record they name.
struct RegionCity {
    QString folder;
    Region region = Region::UnitedKingdom;
    worldtime::LocationRecord record;
};

// Nothing when the program would stop (its message already printed);
// throws UsageError for bad arguments.
std::optional<RegionCity> regionCityArguments(Context& ctx, const char* command)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 2)
        throw UsageError{QStringLiteral("%1 takes a region and a city index").arg(QLatin1String(command))};
    RegionCity rc;
    rc.region = parseRegion(inv.positional.at(0));
    const int index = parseIndex(inv.positional.at(1));
    const auto folder = ctx.programFolder();
    if (!folder)
        return std::nullopt;
    const auto file = readRegionOrStop(*folder, rc.region);
    if (!file)
        return std::nullopt;
    if (index >= static_cast<int>(file->records.size()))
        throw UsageError{QStringLiteral("%1 has %2 cities; index %3 is past the end")
                             .arg(worldtime::RegionCaption(rc.region))
                             .arg(file->records.size())
                             .arg(index)};
    rc.folder = *folder;
    rc.record = file->records[static_cast<std::size_t>(index)];
    return rc;
}

void printLines(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\r')))
        printLine(line);
}

} // namespace

int runLocations(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("locations takes one region")};
    const Region region = parseRegion(inv.positional.first());
    const auto folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const auto file = readRegionOrStop(*folder, region);
    if (!file)
        return kExitStop;
    QStringList cities;
    for (const worldtime::LocationRecord& r : file->records)
        cities << r.City;
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("region"), worldtime::RegionCaption(region)},
                              {QStringLiteral("cities"), QJsonArray::fromStringList(cities)}});
        return kExitOk;
    }
    for (const QString& c : cities)
        printLine(c);
    return kExitOk;
}

int runLocation(Context& ctx)
{
    const auto rc = regionCityArguments(ctx, "location");
    if (!rc)
        return kExitStop;
    const worldtime::LocationRecord& r = rc->record;
    static const char* const kNames[15] = {"City", "Country", "Latitude", "NS", "Longitude",
                                           "WE", "TimeZone", "DST", "DSTStartDay", "DSTStartWeekday",
                                           "DSTStartMonth", "DSTEndDay", "DSTEndWeekday", "DSTEndMonth", "Slot"};
    const QStringList fields = r.lines();
    if (ctx.json()) {
        // The record in numbers (latitude north and longitude east positive,
        // as ISO 6709 has them), and its 15 stored lines as they stand.
        const worldtime::NumericLocation n = worldtime::ToNumeric(r, worldtime::ReadTimeZones(rc->folder));
        auto ruleDate = [](int day, int weekday, int month) {
            return QJsonObject{{QStringLiteral("day"), day}, {QStringLiteral("weekday"), weekday},
                               {QStringLiteral("month"), month}};
        };
        QJsonObject o;
        o[QStringLiteral("city")] = r.City;
        o[QStringLiteral("country")] = r.Country;
        o[QStringLiteral("latitude")] = n.latitudeNorthDeg;
        o[QStringLiteral("longitude")] = -n.longitudeWestDeg;
        o[QStringLiteral("timeZone")] = worldtime::FieldInteger(r.TimeZone);
        o[QStringLiteral("utcOffsetHours")] = n.zoneLine.isEmpty() ? QJsonValue() : QJsonValue(n.utcOffsetHours);
        o[QStringLiteral("dst")] = n.rule.present;
        o[QStringLiteral("dstStart")] = n.rule.present ? QJsonValue(ruleDate(n.rule.startDay, n.rule.startWeekday, n.rule.startMonth)) : QJsonValue();
        o[QStringLiteral("dstEnd")] = n.rule.present ? QJsonValue(ruleDate(n.rule.endDay, n.rule.endWeekday, n.rule.endMonth)) : QJsonValue();
        o[QStringLiteral("slot")] = worldtime::FieldInteger(r.Slot);
        o[QStringLiteral("place")] = worldtime::PlaceText(r);
        o[QStringLiteral("lines")] = QJsonArray::fromStringList(fields);
        printJson(o);
        return kExitOk;
    }
    for (int i = 0; i < 15; ++i)
        printLine(QString::fromLatin1(kNames[i]) + QLatin1String(": ") + fields.at(i));
    printLine(worldtime::PlaceText(r));
    return kExitOk;
}

int runDst(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 2 || !inv.has(QStringLiteral("rule")))
        throw UsageError{QStringLiteral("dst takes --rule \"S W M S W M\" (or none), a date YYYY-MM-DD and an hour")};
    worldtime::DSTRule rule;
    const QString ruleText = inv.value(QStringLiteral("rule")).trimmed();
    if (ruleText.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
        const QStringList parts = ruleText.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        std::array<int, 6> v{};
        bool ok = parts.size() == 6;
        for (int i = 0; ok && i < 6; ++i)
            v[static_cast<std::size_t>(i)] = parts.at(i).toInt(&ok);
        if (!ok)
            throw UsageError{QStringLiteral("--rule takes six numbers: start day, weekday, month, end day, weekday, month")};
        rule = {true, v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    const YearMonthDay ymd = parseYearMonth(inv.positional.at(0));
    if (!ymd.day)
        throw UsageError{QStringLiteral("dst needs a whole date, YYYY-MM-DD")};
    bool ok = false;
    const int hour = inv.positional.at(1).toInt(&ok);
    if (!ok || hour < 0 || hour > 23)
        throw UsageError{QStringLiteral("the hour must be 0-23")};
    worldtime::DaylightMode mode = worldtime::DaylightMode::Automatic;
    if (inv.has(QStringLiteral("mode"))) {
        const int number = inv.value(QStringLiteral("mode")).toInt(&ok);
        if (!ok || number < 0 || number > 2)
            throw UsageError{QStringLiteral("--mode takes 0, 1 or 2")};
        mode = worldtime::DaylightMode(number);
    }
    const platform::CivilDate date{ymd.year, ymd.month, *ymd.day};
    const worldtime::DSTDays days = worldtime::DSTDaysOf(rule, date.year);
    const worldtime::ShiftedHour shifted = worldtime::ApplyDST(days, mode, date, hour);
    const QString dateText = QStringLiteral("%1-%2-%3")
                                 .arg(shifted.date.year, 4, 10, QLatin1Char('0'))
                                 .arg(shifted.date.month, 2, 10, QLatin1Char('0'))
                                 .arg(shifted.date.day, 2, 10, QLatin1Char('0'));
    if (ctx.json()) {
        auto dayOfYear = [&](int n) {
            return n > 0 ? jsonDate(QDate(date.year, 1, 1).addDays(n - 1)) : QJsonValue();
        };
        printJson(QJsonObject{{QStringLiteral("start"), days.start},
                              {QStringLiteral("end"), days.end},
                              {QStringLiteral("startDate"), dayOfYear(days.start)},
                              {QStringLiteral("endDate"), dayOfYear(days.end)},
                              {QStringLiteral("hour"), shifted.hour},
                              {QStringLiteral("date"), dateText},
                              {QStringLiteral("moved"), shifted.moved}});
        return kExitOk;
    }
    printLine(QStringLiteral("Start: %1").arg(days.start));
    printLine(QStringLiteral("End: %1").arg(days.end));
    printLine(QStringLiteral("Hour: %1").arg(shifted.hour));
    printLine(QStringLiteral("Date: ") + dateText);
    printLine(QStringLiteral("Moved: ") + (shifted.moved ? QStringLiteral("yes") : QStringLiteral("no")));
    return kExitOk;
}

int runHomeSet(Context& ctx)
{
    const auto rc = regionCityArguments(ctx, "home-set");
    if (!rc)
        return kExitStop;
    const QString& folder = rc->folder;
    const auto memorised = readRegionOrStop(folder, Region::Memorised);
    if (!memorised)
        return kExitStop;

    // The Location page shows the city's region while "Use" runs.
    QString error;
    const worldtime::MemorisedChange change = worldtime::ChangeMemorised(
        folder, static_cast<int>(rc->region),
        [&](std::vector<worldtime::LocationRecord> stored, worldtime::LocationKeys keys) {
            return worldtime::UseLocation(rc->record, std::move(stored), keys);
        },
        &error);
    if (!error.isEmpty()) {
        printError(error);
        return kExitStop;
    }
    if (change.refused) {
        for (const QString& line : change.message.split(QLatin1Char('\r')))
            printError(line);
        return kExitStop;
    }
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("city"), rc->record.City},
                              {QStringLiteral("country"), rc->record.Country},
                              {QStringLiteral("place"), worldtime::PlaceText(rc->record)},
                              {QStringLiteral("message"), QJsonArray::fromStringList(change.message.split(QLatin1Char('\r')))}});
        return kExitOk;
    }
    printLines(change.message);
    return kExitOk;
}

} // namespace cli

namespace cli {

namespace {

// The part of the day a place is in, as the tick names the home's.
QString dayStateName(worldtime::DayState state)
{
    switch (state) {
    case worldtime::DayState::Night:
        return QStringLiteral("night");
    case worldtime::DayState::MorningTwilight:
        return QStringLiteral("morningTwilight");
    case worldtime::DayState::EveningTwilight:
        return QStringLiteral("eveningTwilight");
    case worldtime::DayState::Day:
        break;
    }
    return QStringLiteral("day");
}

} // namespace

int runClocks(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("clocks takes no arguments")};
    const QDateTime now = ctx.now();
    std::optional<ProgramSetup> program = readSettings(ctx);
    if (!program)
        return kExitStop;
    const QString& folder = program->folder();
    const app::Settings& settings = program->settings();
    QString zonesError;
    const QStringList zones = worldtime::ReadTimeZones(folder, &zonesError);
    if (!zonesError.isEmpty()) {
        printFileMissing(platform::resolvePath(folder, worldtime::kTimeZonesFile));
        return kExitStop;
    }
    const auto memorised = readRegionOrStop(folder, Region::Memorised);
    if (!memorised)
        return kExitStop;
    // A damaged file that yields no places is said, not passed over.
    if (memorised->records.empty())
        printError(QDir::toNativeSeparators(platform::resolvePath(folder, worldtime::RegionFileName(Region::Memorised)))
                   + QStringLiteral(" holds no places"));
    astro::AstroLibrary& library = program->library();
    if (!loadAstroModule(library, folder, false))
        return kExitStop;

    std::vector<worldtime::WorldPlace> places = worldtime::WorldPlacesOf(memorised->records, zones, now.date().year());
    worldtime::AttachZones(places, worldtime::ZoneIndex::Read(folder));
    worldtime::WorldClockSettings s;
    s.use24h = settings.worldtime.clock24Hour;
    s.distanceType = settings.astro.distanceUnit;
    s.twilight = settings.astro.twilightShown();
    s.dstMode = settings.worldtime.daylight;
    const std::vector<worldtime::WorldPlaceView> views = worldtime::UpdateWorldClocks(places, now, s, &library);

    if (ctx.json()) {
        QJsonArray list;
        for (const worldtime::WorldPlaceView& v : views) {
            const QDate date(v.placeTime.date.year, v.placeTime.date.month, v.placeTime.date.day);
            const int minutes = static_cast<int>(std::lround(v.placeTime.dayFraction * 1440.0));
            auto sun = [&](const std::optional<QTime>& t) {
                return t ? jsonMoment(date, *t, v.sunOffsetSeconds) : QJsonValue();
            };
            list.append(QJsonObject{{QStringLiteral("caption"), v.caption},
                                    {QStringLiteral("coordinates"), v.coordinates},
                                    {QStringLiteral("zoneCaption"), v.zoneCaption},
                                    {QStringLiteral("time"),
                                     jsonMoment(date, QTime(minutes / 60 % 24, minutes % 60), v.offsetSeconds)},
                                    {QStringLiteral("offsetSeconds"), v.offsetSeconds},
                                    {QStringLiteral("distance"), static_cast<qint64>(v.distance)},
                                    {QStringLiteral("sunrise"), sun(v.sunRise)},
                                    {QStringLiteral("transit"), sun(v.sunTransit)},
                                    {QStringLiteral("sunset"), sun(v.sunSet)},
                                    {QStringLiteral("sunLine"), v.sunrise},
                                    {QStringLiteral("twilight"), v.twilight},
                                    {QStringLiteral("dateTime"), v.date + QStringLiteral(", ") + v.time},
                                    {QStringLiteral("difference"), v.difference},
                                    {QStringLiteral("dayState"), dayStateName(v.dayState)},
                                    {QStringLiteral("inDst"), v.inDst},
                                    {QStringLiteral("difHour"), v.dif.difHour},
                                    {QStringLiteral("difMinute"), v.dif.difMinute}});
        }
        printJson(QJsonObject{{QStringLiteral("places"), list}});
        return kExitOk;
    }
    for (std::size_t i = 0; i < views.size(); ++i) {
        const worldtime::WorldPlaceView& v = views[i];
        if (i > 0)
            printLine(QString());
        printLine(v.caption);
        printLine(v.coordinates);
        printLine(v.zoneCaption);
        printLine(v.sunrise);
        printLine(v.date + QStringLiteral(", ") + v.time);
        printLine(v.difference);
    }
    return kExitOk;
}

} // namespace cli
