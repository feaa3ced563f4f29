// orvane-cli events, event-add, event-edit, event-delete, event-active,
// scheme-new and scheme-use.

#include "events_commands.h"
#include "program_setup.h"

#include "app/context_loader.h"
#include "astro/astro_library.h"
#include "calendar/calendar_arith.h"
#include "calendar/year_range.h"
#include "events/appointments.h"
#include "events/event_book.h"
#include "events/event_schemes.h"
#include "events/icalendar.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <memory>

namespace cli {

namespace {

using events::EditorRefusal;

// The program folder set up by the window's loader, with the schemes and
// the event book of one scheme.
struct EventsSetup {
    ProgramSetup program;
    events::SchemeList schemes;
    int scheme = 1;
    QString folder;
    events::EventBook& book; // the program's
};

int schemeOption(const Invocation& inv, const events::SchemeList& schemes)
{
    if (!inv.has(QStringLiteral("scheme")))
        return schemes.chosen;
    bool ok = false;
    const int n = inv.value(QStringLiteral("scheme")).toInt(&ok);
    if (!ok || n < 1 || n > events::kMaxSchemes)
        throw UsageError{QStringLiteral("--scheme takes a scheme number 1-10")};
    return n;
}

// Reads settings and the event file. Nothing when the program would stop
// (the reason printed).
std::optional<EventsSetup> setUp(Context& ctx, int year)
{
    std::optional<ProgramSetup> program = readSettings(ctx);
    if (!program)
        return std::nullopt;
    const events::SchemeList schemes = events::SchemeListOf(program->settings().events);
    const int scheme = schemeOption(ctx.invocation(), schemes);
    const QString folder = program->folder();
    events::EventBook& book = program->book();
    EventsSetup s{std::move(*program), schemes, scheme, folder, book};

    // Without the module or a home the events are still there; only the
    // seasons have no date.
    const astro::AstroLoadResult loaded = s.program.library().load(astro::defaultAstroLibrarySearch(s.folder));
    if (loaded.status != astro::AstroLoadStatus::Loaded)
        printError(QStringLiteral("astronomy module not loaded (%1): the seasons have no date")
                       .arg(loaded.error.isEmpty() ? loaded.path : loaded.error));
    const QString homeError = app::setUpEventBook(s.program.context(), year, s.scheme);
    if (!homeError.isEmpty())
        printError(QStringLiteral("no home location (%1): the seasons have no date").arg(homeError));

    const events::ReadEventsResult read = s.book.ReadEvents();
    if (read.status == events::ReadStatus::FileMissing) {
        printFileMissing(read.path);
        return std::nullopt;
    }
    if (read.status == events::ReadStatus::Unreadable) {
        printError(read.file.error);
        return std::nullopt;
    }
    for (const QString& problem : events::EventReadProblems(read.file))
        printError(read.path + QStringLiteral(": ") + problem);
    return s;
}

// A refusal or a failed write: the window's message on stderr, exit 1.
int refused(const events::EventChange& change)
{
    if (change.refusal != EditorRefusal::None) {
        const QString message = events::EditorMessage(change.refusal);
        if (!message.isEmpty())
            printMessage(message);
        else if (change.refusal == EditorRefusal::CalculatedEdit)
            printError(QStringLiteral("calculated events cannot be edited"));
        else
            printError(QStringLiteral("no such event"));
    } else {
        printError(change.writeError);
    }
    return kExitStop;
}

int displayYear(Context& ctx)
{
    return ctx.now().date().year();
}

// EVENT: the exact name of a stored event, else its position 1-200 in the
// editor's list.
int eventIndex(const events::EventStore& store, const QString& text)
{
    for (int i = 0; i < store.EventCount(); ++i) {
        if (store.Events[static_cast<size_t>(i)].Name == text)
            return i;
    }
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 1 && n <= store.EventCount())
        return n - 1;
    throw UsageError{QStringLiteral("no event named \"%1\" (give its name or its position 1-%2)")
                         .arg(text)
                         .arg(store.EventCount())};
}

int parseDay(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})(st|nd|rd|th)?$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    if (text.compare(QLatin1String("Last"), Qt::CaseInsensitive) == 0)
        return 0;
    const QRegularExpressionMatch m = re.match(text);
    const int n = m.hasMatch() ? m.captured(1).toInt() : -1;
    if (n < 0 || n > 31 || (!m.captured(2).isEmpty() && events::DayItemText(n).compare(text, Qt::CaseInsensitive)))
        throw UsageError{QStringLiteral("--day takes Last, 1st ... 31st or 0-31, got \"%1\"").arg(text)};
    return n;
}

int parseWeekday(const QString& text)
{
    if (text.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0)
        return events::kFixedDateWeekday;
    for (int w = 0; w < 7; ++w) {
        const QString name = calendar::DayName(calendar::NameIndexOfWeekday(w));
        if (name.compare(text, Qt::CaseInsensitive) == 0 || name.left(3).compare(text, Qt::CaseInsensitive) == 0)
            return w;
    }
    throw UsageError{QStringLiteral("--weekday takes Monday ... Sunday or N/A, got \"%1\"").arg(text)};
}

int parseMonth(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 1 && n <= 12)
        return n - 1;
    for (int m = 1; m <= 12; ++m) {
        const QString name = calendar::MonthName(m);
        if (name.compare(text, Qt::CaseInsensitive) == 0 || name.left(3).compare(text, Qt::CaseInsensitive) == 0)
            return m - 1;
    }
    throw UsageError{QStringLiteral("--month takes January ... December or 1-12, got \"%1\"").arg(text)};
}

int parseRange(const QString& option, const QString& text, int low, int high)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < low || n > high)
        throw UsageError{QStringLiteral("--%1 takes %2-%3, got \"%4\"").arg(option).arg(low).arg(high).arg(text)};
    return n;
}

int parseCategory(const QString& text)
{
    if (const std::optional<int> c = events::CategoryOfName(text))
        return *c;
    for (int c = 0; c < events::kCategoryCount; ++c) {
        if (events::CategoryName(c).compare(text, Qt::CaseInsensitive) == 0)
            return c;
    }
    return parseRange(QStringLiteral("category"), text, 0, events::kCategoryCount - 1);
}

// The dialog's fields changed by the options given.
void applyDialogOptions(const Invocation& inv, events::EventEditorInput& in)
{
    if (inv.has(QStringLiteral("name")))
        in.name = inv.value(QStringLiteral("name"));
    if (inv.has(QStringLiteral("day")))
        in.day = parseDay(inv.value(QStringLiteral("day")));
    if (inv.has(QStringLiteral("weekday")))
        in.weekday = parseWeekday(inv.value(QStringLiteral("weekday")));
    if (inv.has(QStringLiteral("month")))
        in.month = parseMonth(inv.value(QStringLiteral("month")));
    if (inv.has(QStringLiteral("weekend")))
        in.weekendRule = parseRange(QStringLiteral("weekend"), inv.value(QStringLiteral("weekend")), 0, events::kLastWeekendRule);
    if (inv.has(QStringLiteral("category")))
        in.category = parseCategory(inv.value(QStringLiteral("category")));
    if (inv.has(QStringLiteral("year")) && inv.has(QStringLiteral("perpetual")))
        throw UsageError{QStringLiteral("--year (a one-off event) and --perpetual exclude each other")};
    if (inv.has(QStringLiteral("year"))) {
        in.oneOff = true;
        in.year = parseYear(inv.value(QStringLiteral("year")));
    }
    if (inv.has(QStringLiteral("perpetual")))
        in.oneOff = false;
}

// After a save: the description and status lines of the saved record.
int printSaved(Context& ctx, const events::EventBook& book, int position)
{
    const events::TEventRecord& rec = book.store().Events.at(static_cast<size_t>(position));
    const QString description = events::DescriptionLine(rec);
    const QString status = events::EditorStatusLine(book.occurrences(), position + 1, events::IsActive(rec));
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("position"), position + 1},
                              {QStringLiteral("description"), description},
                              {QStringLiteral("status"), status}});
        return kExitOk;
    }
    printLine(description);
    printLine(status);
    return kExitOk;
}

QString onlyPositional(const Invocation& inv, const char* usage)
{
    if (inv.positional.size() != 1)
        throw UsageError{QString::fromLatin1(usage)};
    return inv.positional.first();
}

} // namespace

std::vector<OptionSpec> eventDialogOptions()
{
    return {{QStringLiteral("name"), true},     {QStringLiteral("day"), true},      {QStringLiteral("weekday"), true},
            {QStringLiteral("month"), true},    {QStringLiteral("weekend"), true},  {QStringLiteral("category"), true},
            {QStringLiteral("year"), true},     {QStringLiteral("perpetual"), false}, {QStringLiteral("scheme"), true}};
}

std::optional<SchemeEventsBetween> ReadSchemeEventsBetween(Context& ctx, const QDate& from, const QDate& to)
{
    std::optional<EventsSetup> s = setUp(ctx, from.year());
    if (!s)
        return std::nullopt;
    SchemeEventsBetween out;
    out.schemeName = s->schemes.names[static_cast<size_t>(s->scheme - 1)];
    for (int year = from.year(); year <= to.year(); ++year) {
        if (year != from.year()) {
            s->book.setDisplayYear(year);
            (void)s->book.ReadEvents();
        }
        const events::OccurrenceTable table = s->book.sortedOccurrences();
        for (int i = 0; i < table.entryCount(); ++i) {
            const events::TEventOccurrence& e = table.entries[static_cast<size_t>(i)];
            if (!e.dated())
                continue;
            const QDate date(year, e.OccMonth, e.OccDay);
            if (date.isValid() && date >= from && date <= to)
                out.days.push_back({date, e.Name});
        }
    }
    return out;
}

int runEvents(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() > 1)
        throw UsageError{QStringLiteral("events takes at most one year, YYYY")};
    const int year = inv.positional.isEmpty() ? displayYear(ctx) : parseYear(inv.positional.first());
    std::optional<EventsSetup> s = setUp(ctx, year);
    if (!s)
        return kExitStop;

    const bool byDate = inv.has(QStringLiteral("by-date"));
    const std::vector<events::EventListLine> lines =
        byDate ? events::DateOrderLines(s->book.sortedOccurrences()) : s->book.occurrences().nameOrderLines;
    if (ctx.json()) {
        QJsonArray list;
        for (const events::EventListLine& l : lines)
            list.append(QJsonObject{{QStringLiteral("line"), l.text},
                                    {QStringLiteral("name"), l.name},
                                    {QStringLiteral("date"), jsonDate(l.date)},
                                    {QStringLiteral("category"), events::CategoryName(l.category)},
                                    {QStringLiteral("categoryNumber"), l.category}});
        printJson(QJsonObject{
            {QStringLiteral("year"), year},
            {QStringLiteral("scheme"), s->scheme},
            {QStringLiteral("schemeName"), s->schemes.names[static_cast<size_t>(s->scheme - 1)]},
            {QStringLiteral("order"), byDate ? QStringLiteral("date") : QStringLiteral("name")},
            {QStringLiteral("events"), s->book.occurrences().ActiveCount + s->book.occurrences().InactiveCount},
            {QStringLiteral("active"), s->book.occurrences().ActiveCount},
            {QStringLiteral("lines"), list}});
        return kExitOk;
    }
    for (const events::EventListLine& l : lines)
        printLine(l.text);
    return kExitOk;
}

int runEventAdd(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("event-add takes only options (--name, --day, --month ...)")};
    events::EventEditorInput in;
    in.year = displayYear(ctx); // the dialog's year field starts at the current year
    applyDialogOptions(inv, in);
    std::optional<EventsSetup> s = setUp(ctx, displayYear(ctx));
    if (!s)
        return kExitStop;
    const events::EventChange change = s->book.saveEvent(in, events::EditorMode::New);
    if (!change.ok())
        return refused(change);
    return printSaved(ctx, s->book, change.position);
}

int runEventEdit(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    const QString which = onlyPositional(inv, "event-edit takes one event: its name or its position");
    std::optional<EventsSetup> s = setUp(ctx, displayYear(ctx));
    if (!s)
        return kExitStop;
    const int index = eventIndex(s->book.store(), which);
    events::EventEditorInput in = events::EditorInputFor(s->book.store().Events[static_cast<size_t>(index)]);
    applyDialogOptions(inv, in);
    const events::EventChange change = s->book.saveEvent(in, events::EditorMode::Edit, index);
    if (!change.ok())
        return refused(change);
    return printSaved(ctx, s->book, change.position);
}

int runEventDelete(Context& ctx)
{
    const QString which = onlyPositional(ctx.invocation(), "event-delete takes one event: its name or its position");
    std::optional<EventsSetup> s = setUp(ctx, displayYear(ctx));
    if (!s)
        return kExitStop;
    const int index = eventIndex(s->book.store(), which);
    const QString name = s->book.store().Events[static_cast<size_t>(index)].Name;
    const events::EventChange change = s->book.DeleteEvent(index);
    if (!change.ok())
        return refused(change);
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("deleted"), name}, {QStringLiteral("events"), s->book.store().EventCount()}});
        return kExitOk;
    }
    printLine(QStringLiteral("Deleted: ") + name);
    return kExitOk;
}

int runEventActive(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 2)
        throw UsageError{QStringLiteral("event-active takes an event (name or position) and on or off")};
    const QString state = inv.positional.at(1).toLower();
    if (state != QLatin1String("on") && state != QLatin1String("off"))
        throw UsageError{QStringLiteral("event-active takes on or off, got \"%1\"").arg(inv.positional.at(1))};
    std::optional<EventsSetup> s = setUp(ctx, displayYear(ctx));
    if (!s)
        return kExitStop;
    const int index = eventIndex(s->book.store(), inv.positional.first());
    const events::EventChange change = s->book.setActive(index, state == QLatin1String("on"));
    if (!change.ok())
        return refused(change);
    return printSaved(ctx, s->book, change.position);
}

int runSchemeNew(Context& ctx)
{
    const QString name = onlyPositional(ctx.invocation(), "scheme-new takes the new scheme's name");
    std::optional<EventsSetup> s = setUp(ctx, displayYear(ctx));
    if (!s)
        return kExitStop;
    if (s->schemes.count >= events::kMaxSchemes) {
        printError(QStringLiteral("ten event schemes exist already; no scheme was made"));
        return kExitStop;
    }
    const events::NewSchemeResult made = events::NewEventScheme(s->folder, s->schemes, s->book.store(), name);
    if (!made.created) {
        printError(made.error);
        return kExitStop;
    }
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("scheme"), made.schemes.chosen},
                              {QStringLiteral("name"), made.schemes.names[static_cast<size_t>(made.schemes.chosen - 1)]},
                              {QStringLiteral("events"), s->book.store().EventCount()}});
        return kExitOk;
    }
    printLine(events::EventsTabTitle(made.schemes));
    return kExitOk;
}

int runSchemeUse(Context& ctx)
{
    const QString text = onlyPositional(ctx.invocation(), "scheme-use takes a scheme number");
    const std::optional<ProgramSetup> program = readSettings(ctx);
    if (!program)
        return kExitStop;
    const QString& folder = program->folder();
    events::SchemeList schemes = events::SchemeListOf(program->settings().events);
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > schemes.count)
        throw UsageError{QStringLiteral("scheme-use takes a scheme number 1-%1, got \"%2\"").arg(schemes.count).arg(text)};
    const QString path = events::SchemeEventPath(folder, n);
    const events::EventFileRead read = events::ReadEventFile(path);
    if (!read.exists) {
        printFileMissing(path);
        return kExitStop;
    }
    schemes.chosen = n;
    const QString error = events::WriteSchemeChoice(folder, schemes);
    if (!error.isEmpty()) {
        printError(error);
        return kExitStop;
    }
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("scheme"), n},
                              {QStringLiteral("name"), schemes.names[static_cast<size_t>(n - 1)]},
                              {QStringLiteral("events"), read.store.EventCount()}});
        return kExitOk;
    }
    printLine(events::EventsTabTitle(schemes));
    return kExitOk;
}

#ifndef ORVANE_CLI_LEAN
// Run by orvane-cli-full alone: iCalendar files go through libical.
int runEventsExport(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    const QString path = onlyPositional(inv, "events-export takes the file to write");
    int first = displayYear(ctx);
    int last = first;
    if (inv.has(QStringLiteral("years"))) {
        static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{4})\s*(?:-\s*(\d{4})\s*)?$)"));
        const QRegularExpressionMatch m = re.match(inv.value(QStringLiteral("years")));
        if (!m.hasMatch())
            throw UsageError{QStringLiteral("--years takes A-B or A (years %2-%3), got \"%1\"")
                                 .arg(inv.value(QStringLiteral("years")), QString::number(calendar::kFirstYear),
                                      QString::number(calendar::kLastYear))};
        first = m.captured(1).toInt();
        last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        if (!calendar::InYearRange(first) || !calendar::InYearRange(last) || first > last)
            throw UsageError{QStringLiteral("--years takes A-B with %2 <= A <= B <= %3, got \"%1\"")
                                 .arg(inv.value(QStringLiteral("years")), QString::number(calendar::kFirstYear),
                                      QString::number(calendar::kLastYear))};
    }
    std::optional<EventsSetup> s = setUp(ctx, first);
    if (!s)
        return kExitStop;
    events::IcalExportResult exported;
    const QString error =
        events::ExportICalendarFile(s->book, path, first, last, ctx.now().toUTC(), &exported,
                                    inv.has(QStringLiteral("all")));
    if (!error.isEmpty()) {
        printError(error);
        return kExitStop;
    }
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("file"), path},
                              {QStringLiteral("events"), exported.exported},
                              {QStringLiteral("years"), QStringLiteral("%1-%2").arg(first).arg(last)},
                              {QStringLiteral("firstYear"), first},
                              {QStringLiteral("lastYear"), last},
                              {QStringLiteral("notExported"), QJsonArray::fromStringList(exported.notExported)}});
        return kExitOk;
    }
    printLine(QStringLiteral("Exported %1 event%2 (dated instances for %3-%4) to %5")
                  .arg(exported.exported)
                  .arg(exported.exported == 1 ? "" : "s")
                  .arg(first)
                  .arg(last)
                  .arg(path));
    for (const QString& line : exported.notExported)
        printLine(QStringLiteral("Not exported ") + line);
    return kExitOk;
}

int runEventsImport(Context& ctx)
{
    const QString path = onlyPositional(ctx.invocation(), "events-import takes the iCalendar file to read");
    std::optional<EventsSetup> s = setUp(ctx, displayYear(ctx));
    if (!s)
        return kExitStop;
    // With --calendar the events a scheme cannot hold go into that writable
    // calendar whole; it is found before anything is stored.
    std::optional<events::IcalCalendarTarget> target;
    if (ctx.invocation().has(QStringLiteral("calendar"))) {
        const events::WritableCalendar found =
            events::FindWritableCalendar(s->folder, ctx.invocation().value(QStringLiteral("calendar")).trimmed());
        if (!found.error.isEmpty()) {
            printError(found.error);
            return kExitStop;
        }
        target = events::IcalCalendarTarget{found.calendar.name, found.calendar.source, ctx.now().toUTC()};
    }
    const events::IcalImportResult result =
        target ? events::ImportICalendarSplit(s->book, path, events::ReadICalendarFile(path), *target)
               : events::ImportICalendarFile(s->book, path);
    const QStringList report = result.reportLines();
    const bool failed = result.status != events::IcalImportStatus::Imported;
    if (ctx.json()) {
        QJsonObject out{{QStringLiteral("file"), path},
                              {QStringLiteral("ok"), !failed},
                              {QStringLiteral("error"), result.error},
                              {QStringLiteral("components"), result.components},
                              {QStringLiteral("imported"), result.imported},
                              {QStringLiteral("switchedOn"), result.switchedOn},
                              {QStringLiteral("leftOut"), QJsonArray::fromStringList(result.skipped)},
                              {QStringLiteral("switchedOff"), QJsonArray::fromStringList(result.switchedOff)},
                              {QStringLiteral("notes"), QJsonArray::fromStringList(result.notes)},
                              {QStringLiteral("events"), s->book.store().EventCount()}};
        if (target) {
            out.insert(QStringLiteral("calendar"), target->name);
            out.insert(QStringLiteral("intoCalendar"), result.intoCalendar);
        }
        printJson(out);
        return failed ? kExitStop : kExitOk;
    }
    if (failed) {
        for (const QString& line : report)
            printError(line);
        return kExitStop;
    }
    for (const QString& line : report)
        printLine(line);
    return kExitOk;
}

#endif

} // namespace cli
