// orvane-cli riseset, phases, seasons and nowtimes: the astronomy module's
// raw results, the module loaded with dlopen as the program loads it.

#include "astro_commands.h"

#include "astro/astro_library.h"
#include "calendar/calendar_arith.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace cli {

namespace {

// Until the home location is read from the location files, a place not
// given on the command line is the Royal Observatory, Greenwich.
constexpr double kHomeLatitude = 51.4779;
// Longitudes count positive to the west, so an eastern place has a negative value; placeText
// prints a negative one with "E".
constexpr double kHomeLongitudeWest = 0.0;
// Hours east of UTC, the standard-time offset given to the module for every command.
constexpr double kHomeOffsetHours = 0.0;

// A place on Earth and its clock offset; its defaults are the home values, so Place{} means
// Greenwich at UTC+0.
struct Place {
    double latitude = kHomeLatitude;
    double longitudeWest = kHomeLongitudeWest;
    double utcOffset = kHomeOffsetHours;
};

// Returns the fallback only when the option is absent; a present option must parse as a finite
// number, otherwise a UsageError quotes the raw text, so "--lat abc" fails and "--lat 48.85" gives
// 48.85.
double numberOption(const Invocation& inv, const QString& name, double fallback)
{
    if (!inv.has(name))
        return fallback;
    bool ok = false;
    const double v = inv.value(name).toDouble(&ok);
    // Catches text that parses as a number but is NaN or infinite, which the module could not use.
    if (!ok || !std::isfinite(v))
        throw UsageError{QStringLiteral("--%1 needs a number, got \"%2\"").arg(name, inv.value(name))};
    return v;
}

// Each of --lat, --lon and --tz falls back on its own, so giving only --lat 40 keeps longitude 0
// and offset 0.
Place placeOf(const Invocation& inv)
{
    return {numberOption(inv, QStringLiteral("lat"), kHomeLatitude),
            numberOption(inv, QStringLiteral("lon"), kHomeLongitudeWest),
            numberOption(inv, QStringLiteral("tz"), kHomeOffsetHours)};
}

// Loads the module from the program folder given with --home-dir, else from
// beside orvane-cli or its installed folder. Prints why when it cannot.
bool loadModule(Context& ctx, astro::AstroLibrary& lib)
{
    // An empty folder leaves loadAstroModule to its own search beside the executable or in the
    // installed folder.
    QString folder;
    if (!ctx.invocation().homeDir.isEmpty()) {
        const std::optional<QString> f = ctx.programFolder();
        // A --home-dir that gives no program folder stops here, before any load is tried.
        if (!f)
            return false;
        folder = *f;
    }
    return loadAstroModule(lib, folder, true);
}

// Zero-padded hours and minutes, e.g. hour 7, minute 5 gives "07:05"; the no-event hour marker is
// printed as it stands.
QString clockText(const OzClockTime& t)
{
    return QStringLiteral("%1:%2").arg(t.hour, 2, 10, QLatin1Char('0')).arg(t.minute, 2, 10, QLatin1Char('0'));
}

QString placeText(const Place& p)
{
    // The signs become letters and the values are printed unsigned, e.g. latitude -33.8688,
    // longitude west -151.2093, offset 10 gives "33.8688 S, 151.2093 E, UTC+10"; an offset of zero
    // prints "UTC+0".
    return QStringLiteral("%1 %2, %3 %4, UTC%5%6")
        .arg(std::fabs(p.latitude), 0, 'f', 4)
        .arg(p.latitude < 0 ? QLatin1Char('S') : QLatin1Char('N'))
        .arg(std::fabs(p.longitudeWest), 0, 'f', 4)
        .arg(p.longitudeWest < 0 ? QLatin1Char('E') : QLatin1Char('W'))
        .arg(p.utcOffset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::fabs(p.utcOffset));
}

// Phase kinds 0 to 3 index the name table; any other kind shows as "?".
QString kindName(int kind)
{
    static const char* const kNames[] = {"New Moon", "First Quarter", "Full Moon", "Last Quarter"};
    return kind >= 0 && kind < 4 ? QString::fromLatin1(kNames[kind]) : QStringLiteral("?");
}

QString monthName(int month)
{
    static const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    // Month 1 is table entry 0; a month outside 1 to 12 shows as "?".
    return month >= 1 && month <= 12 ? QString::fromLatin1(kNames[month - 1]) : QStringLiteral("?");
}

int offsetSeconds(double hours)
{
    // Rounds to the nearest second, e.g. 5.5 hours gives 19800 and -3.75 gives -13500.
    return static_cast<int>(std::lround(hours * 3600.0));
}

// A phase's moment: the module gives standard local time at the offset asked.
QJsonValue phaseMoment(const OzMoonPhase& p, double offsetHours)
{
    return jsonMoment(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute), offsetSeconds(offsetHours));
}

int moduleFailure(const char* what)
{
    // Exits with the usage code, since every value the module checks came from the command line.
    printError(QStringLiteral("%1 refused the input (out of range)").arg(QString::fromLatin1(what)));
    return kExitUsage;
}

int weekdayMondayZero(int year, int month, int day)
{
    // Qt numbers days 1 for Monday to 7 for Sunday; calendar::WeekdayOfQtDay turns that into the
    // weekday number the module's requests carry.
    return calendar::WeekdayOfQtDay(QDate(year, month, day).dayOfWeek());
}

} // namespace

int runRiseSet(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("riseset takes one date, YYYY-MM-DD")};
    // parseYearMonth gives year, month and an optional day; riseset needs all three.
    const YearMonthDay ymd = parseYearMonth(inv.positional.first());
    if (!ymd.day)
        throw UsageError{QStringLiteral("riseset needs a day, YYYY-MM-DD")};
    const Place place = placeOf(inv);
    const QString dst = inv.value(QStringLiteral("dst"));
    // An absent --dst is allowed and means standard time; a present one must be exactly "0" or
    // "1".
    if (inv.has(QStringLiteral("dst")) && dst != QLatin1String("0") && dst != QLatin1String("1"))
        throw UsageError{QStringLiteral("--dst takes 0 or 1")};
    const bool moon = inv.has(QStringLiteral("moon"));

    astro::AstroLibrary lib;
    if (!loadModule(ctx, lib))
        return kExitStop;
    // Value-initialised so that every request field not set below is zero.
    OzRiseSetRequest q{};
    q.body = moon ? OZ_BODY_MOON : OZ_BODY_SUN;
    q.weekday = weekdayMondayZero(ymd.year, ymd.month, *ymd.day);
    q.day = *ymd.day;
    q.month = ymd.month;
    q.year = ymd.year;
    q.latitudeDeg = place.latitude;
    q.longitudeWestDeg = place.longitudeWest;
    q.utcOffsetHours = place.utcOffset;
    q.dstMode = 0;
    // Only "--dst 1" turns daylight saving on; the offset stays in utcOffsetHours and the extra
    // hour is added later only for JSON moments.
    q.inDst = dst == QLatin1String("1") ? 1 : 0;
    const std::optional<OzRiseSetResult> r = lib.riseAndSet(q);
    if (!r)
        return moduleFailure("RiseAndSet");

    // For the moon with status 2 or 4 the first time slot is read as the set and the third as the
    // rise; both outputs swap their labels on this flag.
    const bool setFirst = moon && (r->status == 2 || r->status == 4);
    if (ctx.json()) {
        QJsonArray times;
        for (const OzClockTime& t : r->times)
            times.append(QJsonArray{t.hour, t.minute});
        // The events as moments of the place's clock (its offset, plus an
        // hour in daylight saving); null when the event does not happen.
        const int offsetSeconds = static_cast<int>(std::lround((place.utcOffset + q.inDst) * 3600.0));
        const QDate date(ymd.year, ymd.month, *ymd.day);
        // A slot whose hour is OZ_NO_EVENT_HOUR becomes JSON null instead of a moment.
        auto moment = [&](const OzClockTime& t) {
            return t.hour == OZ_NO_EVENT_HOUR ? QJsonValue()
                                              : jsonMoment(date, QTime(t.hour, t.minute), offsetSeconds);
        };
        // "rise" and "set" follow the swap above, while "times" keeps the module's three slots in
        // their raw order.
        printJson(QJsonObject{{QStringLiteral("rise"), moment(r->times[setFirst ? 2 : 0])},
                              {QStringLiteral("transit"), moment(r->times[1])},
                              {QStringLiteral("set"), moment(r->times[setFirst ? 0 : 2])},
                              {QStringLiteral("status"), r->status},
                              {QStringLiteral("above"), r->above},
                              {QStringLiteral("times"), times},
                              {QStringLiteral("riseAzimuth"), r->values[0]},
                              {QStringLiteral("setAzimuth"), r->values[1]},
                              {QStringLiteral("declination"), r->values[2]},
                              {QStringLiteral("hourAngle"), r->values[3]},
                              {QStringLiteral("note"), QString::fromLatin1(r->note)}});
        return kExitOk;
    }
    printLine(QStringLiteral("%1 %2 at %3%4")
                  .arg(moon ? QStringLiteral("Moon") : QStringLiteral("Sun"), inv.positional.first(), placeText(place),
                       q.inDst ? QStringLiteral(", daylight saving") : QString()));
    printLine(QStringLiteral("Status: %1, above: %2").arg(r->status).arg(r->above));
    // The slots print in raw order, so with setFirst the line reads "Set: …, Transit: …, Rise: …".
    printLine(QStringLiteral("%1: %2, Transit: %3, %4: %5")
                  .arg(setFirst ? QStringLiteral("Set") : QStringLiteral("Rise"), clockText(r->times[0]),
                       clockText(r->times[1]), setFirst ? QStringLiteral("Rise") : QStringLiteral("Set"),
                       clockText(r->times[2])));
    printLine(QStringLiteral("Azimuth at rise: %1, at set: %2").arg(r->values[0], 0, 'f', 1).arg(r->values[1], 0, 'f', 1));
    printLine(QStringLiteral("Declination: %1, hour angle at rise: %2")
                  .arg(r->values[2], 0, 'f', 2)
                  .arg(r->values[3], 0, 'f', 2));
    // The note is a C string; it is printed only when its first byte is not the terminator.
    if (r->note[0] != '\0')
        printLine(QStringLiteral("Note: ") + QString::fromLatin1(r->note));
    return kExitOk;
}

int runPhases(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("phases takes one month, YYYY-MM")};
    const YearMonthDay ym = parseYearMonth(inv.positional.first());
    // A full date such as 2024-03-05 is refused, since phases are listed for a whole month.
    if (ym.day)
        throw UsageError{QStringLiteral("phases takes a month, YYYY-MM")};
    // Phases depend on time only, so --lat and --lon are not read here.
    const double tz = numberOption(inv, QStringLiteral("tz"), kHomeOffsetHours);

    astro::AstroLibrary lib;
    if (!loadModule(ctx, lib))
        return kExitStop;
    OzMoonPhasesRequest q{};
    q.month = ym.month;
    q.year = ym.year;
    q.use24Hour = 1;
    q.dstMode = 2;
    q.utcOffsetHours = tz;
    // The module takes the weekday of 1 January of the year asked, not of the month.
    q.janFirstWeekday = weekdayMondayZero(ym.year, 1, 1);
    const std::optional<OzMoonPhasesResult> r = lib.calcNextMoonPhases(q);
    if (!r)
        return moduleFailure("CalcNextMoonPhases");

    if (ctx.json()) {
        QJsonArray phases;
        // Only the first count entries of the phases array are filled in for the month.
        for (int i = 0; i < r->count; ++i) {
            const OzMoonPhase& p = r->phases[i];
            phases.append(QJsonObject{{QStringLiteral("kind"), p.kind},
                                      {QStringLiteral("name"), kindName(p.kind)},
                                      {QStringLiteral("time"), phaseMoment(p, tz)},
                                      {QStringLiteral("day"), p.day},
                                      {QStringLiteral("hour"), p.hour},
                                      {QStringLiteral("minute"), p.minute},
                                      {QStringLiteral("text"), QString::fromLatin1(p.text)}});
        }
        // The next phase carries its own month and year, which the text form prints in full unlike
        // the month's list.
        const OzMoonPhase& n = r->next;
        printJson(QJsonObject{{QStringLiteral("count"), r->count},
                              {QStringLiteral("phases"), phases},
                              {QStringLiteral("next"), QJsonObject{{QStringLiteral("kind"), n.kind},
                                                                   {QStringLiteral("name"), kindName(n.kind)},
                                                                   {QStringLiteral("time"), phaseMoment(n, tz)},
                                                                   {QStringLiteral("day"), n.day},
                                                                   {QStringLiteral("month"), n.month},
                                                                   {QStringLiteral("year"), n.year},
                                                                   {QStringLiteral("hour"), n.hour},
                                                                   {QStringLiteral("minute"), n.minute}}}});
        return kExitOk;
    }
    for (int i = 0; i < r->count; ++i) {
        const OzMoonPhase& p = r->phases[i];
        // The two-string arg fills %3 with the month name and %4 with the module's own time text,
        // not clockText.
        printLine(QStringLiteral("%1: %2 %3 at %4").arg(kindName(p.kind)).arg(p.day).arg(monthName(p.month),
                                                                                        QString::fromLatin1(p.text)));
    }
    const OzMoonPhase& n = r->next;
    printLine(QStringLiteral("Next: %1: %2 %3 %4 at %5")
                  .arg(kindName(n.kind))
                  .arg(n.day)
                  .arg(monthName(n.month))
                  .arg(n.year)
                  .arg(QString::fromLatin1(n.text)));
    return kExitOk;
}

int runSeasons(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("seasons takes one year, YYYY")};
    const int year = parseYear(inv.positional.first());
    const double tz = numberOption(inv, QStringLiteral("tz"), kHomeOffsetHours);

    astro::AstroLibrary lib;
    if (!loadModule(ctx, lib))
        return kExitStop;
    static const char* const kNames[] = {"March equinox", "June solstice", "September equinox", "December solstice"};
    QJsonArray events;
    QStringList lines;
    // One module call per season, selectors 0 to 3; any refusal ends the command before anything
    // is printed.
    for (int selector = 0; selector < 4; ++selector) {
        const std::optional<astro::SeasonTime> t =
            lib.firstEquinox(year, selector, weekdayMondayZero(year, 1, 1), tz, 2);
        if (!t)
            return moduleFailure("FirstEquinox");
        // The event's month follows from the selector: 0→3, 1→6, 2→9, 3→12.
        const int month = 3 + 3 * selector;
        events.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(kNames[selector])},
                                  {QStringLiteral("time"), jsonMoment(QDate(year, month, t->day),
                                                                      QTime(t->hour, t->minute), offsetSeconds(tz))},
                                  {QStringLiteral("month"), month},
                                  {QStringLiteral("day"), t->day},
                                  {QStringLiteral("hour"), t->hour},
                                  {QStringLiteral("minute"), t->minute}});
        // JSON and text are both built in the single pass, and only the one asked for is printed
        // afterwards.
        lines << QStringLiteral("%1: %2 %3 %4:%5")
                     .arg(QString::fromLatin1(kNames[selector]))
                     .arg(t->day)
                     .arg(monthName(month))
                     .arg(t->hour, 2, 10, QLatin1Char('0'))
                     .arg(t->minute, 2, 10, QLatin1Char('0'));
    }
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("events"), events}});
        return kExitOk;
    }
    for (const QString& l : lines)
        printLine(l);
    return kExitOk;
}

int runNowTimes(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 1)
        throw UsageError{QStringLiteral("nowtimes takes one local time, YYYY-MM-DDTHH:MM:SS")};
    // The pattern bounds only the digit counts (two-digit minutes and seconds, one or two for the
    // rest), so the ranges are checked after the match.
    static const QRegularExpression re(QStringLiteral(R"(^(\d{4}-\d{1,2}-\d{1,2})T(\d{1,2}):(\d{2}):(\d{2})$)"));
    const QRegularExpressionMatch m = re.match(inv.positional.first());
    if (!m.hasMatch())
        throw UsageError{QStringLiteral("expected a local time as YYYY-MM-DDTHH:MM:SS, got \"%1\"")
                             .arg(inv.positional.first())};
    const YearMonthDay ymd = parseYearMonth(m.captured(1));
    const int hour = m.captured(2).toInt(), minute = m.captured(3).toInt(), second = m.captured(4).toInt();
    if (hour > 23 || minute > 59 || second > 59)
        throw UsageError{QStringLiteral("no such time of day: %1").arg(inv.positional.first())};
    const Place place = placeOf(inv);

    astro::AstroLibrary lib;
    if (!loadModule(ctx, lib))
        return kExitStop;
    // The local clock time as a fractional day, e.g. day 15 at 18:00:00 gives 15.75 and at
    // 06:30:00 gives about 15.2708.
    const double dayFraction = *ymd.day + (hour + minute / 60.0 + second / 3600.0) / 24.0;
    // The Julian date of the local clock reading; the place's offset is handed to nowTimes
    // alongside it.
    const std::optional<double> jd = lib.gregToJul(ymd.month, ymd.year, dayFraction);
    if (!jd)
        return moduleFailure("GregToJul");
    const std::optional<OzNowResult> now =
        lib.nowTimes({0, 3, *jd, place.latitude, place.longitudeWest, place.utcOffset});
    if (!now)
        return moduleFailure("NowTimes");
    // Moving the date back by offset/24 days gives the fraction at UTC, e.g. an offset of 2
    // subtracts about 0.0833 day.
    const std::optional<double> fraction = lib.calcMoonsFraction(*jd - place.utcOffset / 24.0);
    if (!fraction)
        return moduleFailure("CalcMoonsFraction");
    // Of the module's result values only slots 4 to 7 and 9 are reported.
    const double* v = now->values;
    if (ctx.json()) {
        // No --dst here, so the moment carries the standard offset alone.
        printJson(QJsonObject{{QStringLiteral("moment"), jsonMoment(QDate(ymd.year, ymd.month, *ymd.day),
                                                                     QTime(hour, minute, second),
                                                                     offsetSeconds(place.utcOffset))},
                              {QStringLiteral("sunAltitude"), v[4]},
                              {QStringLiteral("sunAzimuth"), v[5]},
                              {QStringLiteral("moonAltitude"), v[6]},
                              {QStringLiteral("moonAzimuth"), v[7]},
                              {QStringLiteral("moonTilt"), v[9]},
                              {QStringLiteral("moonFraction"), *fraction}});
        return kExitOk;
    }
    // The time is echoed as typed, followed by the place in placeText's form.
    printLine(QStringLiteral("%1 at %2").arg(inv.positional.first(), placeText(place)));
    printLine(QStringLiteral("Sun: altitude %1, azimuth %2").arg(v[4], 0, 'f', 2).arg(v[5], 0, 'f', 2));
    printLine(QStringLiteral("Moon: altitude %1, azimuth %2, tilt %3, illuminated fraction %4")
                  .arg(v[6], 0, 'f', 2)
                  .arg(v[7], 0, 'f', 2)
                  .arg(v[9], 0, 'f', 2)
                  .arg(*fraction, 0, 'f', 4));
    return kExitOk;
}

} // namespace cli
