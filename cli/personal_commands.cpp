// orvane-cli onthisday, diary, contacts, quote, starsign and convert.

#include "personal_commands.h"
#include "program_setup.h"

#include "calendar/calendar_arith.h"
#include "calendar/year_range.h"
#include "personal/contacts.h"
#include "personal/diary.h"
#include "personal/messages.h"
#include "personal/on_this_day.h"
#include "personal/quotes.h"
#include "personal/star_sign.h"
#include "platform/numbers.h"
#include "platform/text_file.h"
#include "tools/conversions.h"

#include <QDir>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace cli {

namespace {

platform::CivilDate parseDate(const QString& text)
{
    const YearMonthDay ymd = parseYearMonth(text);
    if (!ymd.day)
        throw UsageError{QStringLiteral("expected a date as YYYY-MM-DD, got \"%1\"").arg(text)};
    return {ymd.year, ymd.month, *ymd.day};
}

// The date of the only positional argument, or today when there is none.
platform::CivilDate dateOrToday(Context& ctx, const QString& command)
{
    const QStringList& pos = ctx.invocation().positional;
    if (pos.size() > 1)
        throw UsageError{command + QStringLiteral(" takes one date, YYYY-MM-DD")};
    if (!pos.isEmpty())
        return parseDate(pos.first());
    const QDate today = ctx.now().date();
    if (!calendar::InYearRange(today.year()))
        throw UsageError{QStringLiteral("today's year %1 is outside %2-%3")
                             .arg(today.year())
                             .arg(calendar::kFirstYear)
                             .arg(calendar::kLastYear)};
    return {today.year(), today.month(), today.day()};
}

platform::CivilDate oneDate(Context& ctx, const QString& command)
{
    if (ctx.invocation().positional.size() != 1)
        throw UsageError{command + QStringLiteral(" takes one date, YYYY-MM-DD")};
    return parseDate(ctx.invocation().positional.first());
}

QString isoDate(const platform::CivilDate& d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year, 4, 10, QLatin1Char('0')).arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

void warn(const QStringList& problems)
{
    for (const QString& p : problems)
        printError(QStringLiteral("warning: ") + p);
}

// ---- contacts ----

struct FieldOption {
    const char* option;
    const char* json;
    QString personal::Contact::*member;
};

const std::vector<FieldOption>& fieldOptions()
{
    using personal::Contact;
    static const std::vector<FieldOption> kFields = {
        {"title", "title", &Contact::title},
        {"surname", "surname", &Contact::surname},
        {"first-name", "firstName", &Contact::firstName},
        {"company", "company", &Contact::company},
        {"job-title", "jobTitle", &Contact::jobTitle},
        {"website", "website", &Contact::website},
        {"home", "home", &Contact::home},
        {"mobile", "mobile", &Contact::mobile},
        {"work", "work", &Contact::work},
        {"extension", "extension", &Contact::extension},
        {"fax", "fax", &Contact::fax},
        {"email1", "email1", &Contact::email1},
        {"email2", "email2", &Contact::email2},
    };
    return kFields;
}

personal::ContactFilter parseFilter(const QString& text)
{
    if (text == QLatin1String("personal"))
        return personal::ContactFilter::Personal;
    if (text == QLatin1String("business"))
        return personal::ContactFilter::Business;
    if (text == QLatin1String("all"))
        return personal::ContactFilter::All;
    throw UsageError{QStringLiteral("--filter takes personal, business or all, got \"%1\"").arg(text)};
}

QString filterName(personal::ContactFilter f)
{
    switch (f) {
    case personal::ContactFilter::Personal: return QStringLiteral("personal");
    case personal::ContactFilter::Business: return QStringLiteral("business");
    case personal::ContactFilter::All: break;
    }
    return QStringLiteral("all");
}

// --filter, else the Favourite Contact setting of the program folder.
personal::ContactFilter chosenFilter(Context& ctx, const ProgramSetup& program)
{
    if (ctx.invocation().has(QStringLiteral("filter")))
        return parseFilter(ctx.invocation().value(QStringLiteral("filter")));
    return personal::favouriteContactFilter(program.settings().personal.favouriteContact);
}

QJsonObject contactJson(int number, const personal::Contact& c)
{
    QJsonObject o;
    o[QStringLiteral("record")] = number;
    o[QStringLiteral("entry")] = personal::ListEntryText(c);
    for (const FieldOption& f : fieldOptions())
        o[QLatin1String(f.json)] = c.*(f.member);
    QJsonArray address;
    for (const QString& line : c.address)
        address.append(line);
    o[QStringLiteral("address")] = address;
    o[QStringLiteral("notes")] = personal::FromStoredLine(c.notes);
    o[QStringLiteral("type")] = c.isBusiness() ? QStringLiteral("business") : QStringLiteral("personal");
    return o;
}

QString contactLine(int number, const personal::Contact& c)
{
    return QStringLiteral("%1  ").arg(number, 3) + personal::ListEntryText(c);
}

// Applies the field options given on the command line to `c`.
void applyFieldOptions(const Invocation& inv, personal::Contact& c)
{
    for (const FieldOption& f : fieldOptions()) {
        if (inv.has(QLatin1String(f.option)))
            c.*(f.member) = inv.value(QLatin1String(f.option));
    }
    for (int i = 0; i < personal::kContactAddressLines; ++i) {
        const QString name = QStringLiteral("address%1").arg(i + 1);
        if (inv.has(name))
            c.address[static_cast<std::size_t>(i)] = inv.value(name);
    }
    if (inv.has(QStringLiteral("notes")))
        c.notes = inv.value(QStringLiteral("notes"));
    if (inv.has(QStringLiteral("type"))) {
        const QString t = inv.value(QStringLiteral("type"));
        if (t == QLatin1String("personal"))
            c.type = QStringLiteral("0");
        else if (t == QLatin1String("business"))
            c.type = QStringLiteral("1");
        else
            throw UsageError{QStringLiteral("--type takes personal or business, got \"%1\"").arg(t)};
    }
}

int recordNumberArgument(const Invocation& inv, const QString& command)
{
    bool ok = false;
    const int n = inv.positional.size() == 1 ? inv.positional.first().toInt(&ok) : 0;
    if (!ok || n < 1)
        throw UsageError{command + QStringLiteral(" takes one contact number (see orvane-cli contacts --filter all)")};
    return n;
}

struct OpenBook {
    personal::ContactBook book;
    QString folder;
};

std::optional<OpenBook> openBook(Context& ctx)
{
    const std::optional<ProgramSetup> program = readSettings(ctx);
    if (!program)
        return std::nullopt;
    const QString& folder = program->folder();
    OpenBook open{personal::ContactBook(personal::ContactsFilePath(folder)), folder};
    warn(open.book.ReadContacts(chosenFilter(ctx, *program)).problems);
    return open;
}

int reportChange(Context& ctx, const personal::ContactBook& book, const personal::ContactChange& change, int number)
{
    switch (change.status) {
    case personal::ContactStatus::Ok: break;
    case personal::ContactStatus::Full: printError(personal::messages::kMaxContacts); return kExitStop;
    case personal::ContactStatus::NoSuchRecord:
        printError(QStringLiteral("there is no contact %1; the book holds %2").arg(number).arg(book.count()));
        return kExitStop;
    case personal::ContactStatus::WriteFailed: printError(change.error); return kExitStop;
    }
    const QString status = change.listIndex ? book.statusText(*change.listIndex) : QString();
    if (ctx.json()) {
        QJsonObject o{{QStringLiteral("total"), book.count()}, {QStringLiteral("status"), status}};
        if (number >= 1 && number <= book.count())
            o[QStringLiteral("contact")] = contactJson(number, book.record(number));
        printJson(o);
        return kExitOk;
    }
    if (number >= 1 && number <= book.count())
        printLine(contactLine(number, book.record(number)));
    if (!status.isEmpty())
        printLine(status);
    return kExitOk;
}

// ---- convert ----

std::optional<tools::Family> familyNamed(const QString& name)
{
    static const QStringList kNames = {"temperature", "distance", "volume", "weight", "area", "velocity"};
    const qsizetype i = kNames.indexOf(name.toLower());
    if (i < 0)
        return std::nullopt;
    return tools::kFamilies[i];
}

} // namespace

std::vector<OptionSpec> contactFieldOptions()
{
    std::vector<OptionSpec> options;
    for (const FieldOption& f : fieldOptions())
        options.push_back({QLatin1String(f.option), true});
    for (int i = 1; i <= personal::kContactAddressLines; ++i)
        options.push_back({QStringLiteral("address%1").arg(i), true});
    options.push_back({QStringLiteral("notes"), true});
    options.push_back({QStringLiteral("type"), true});
    options.push_back({QStringLiteral("filter"), true});
    return options;
}

int runOnThisDay(Context& ctx)
{
    const platform::CivilDate date = dateOrToday(ctx, QStringLiteral("onthisday"));
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    const personal::OnThisDayFile file = personal::OnThisDayFileOf(date.year, date.month, date.day);
    const personal::OnThisDayText day = personal::LoadOnThisDay(*folder, file);
    if (day.fromSource)
        printError(QStringLiteral("warning: ") + day.error + QStringLiteral("; showing the day's lines of Data/OTHISDAY.TXT"));
    if (!day.damage.isEmpty())
        printError(QStringLiteral("warning: ") + day.damage);
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("date"), isoDate(date)},
                              {QStringLiteral("dayNumber"), file.dayNumber},
                              {QStringLiteral("file"), QString(file.name()).replace(QLatin1Char('\\'), QLatin1Char('/'))},
                              {QStringLiteral("path"), QDir::toNativeSeparators(day.path)},
                              {QStringLiteral("found"), day.found},
                              {QStringLiteral("fromSource"), day.fromSource},
                              {QStringLiteral("scrollBar"), day.needsScrollBar()},
                              {QStringLiteral("lines"), QJsonArray::fromStringList(day.lines)}});
        return kExitOk;
    }
    printLine(QDir::toNativeSeparators(day.path));
    for (const QString& line : day.lines)
        printLine(line);
    return kExitOk;
}

int runDiary(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    const platform::CivilDate date = oneDate(ctx, QStringLiteral("diary"));
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    personal::Diary diary(*folder);
    (void)diary.readDiary();
    if (inv.has(QStringLiteral("set"))) {
        const QString err = diary.storeNotes({{date, inv.value(QStringLiteral("set"))}});
        if (!err.isEmpty()) {
            warn(diary.problems());
            printError(err);
            return kExitStop;
        }
    }
    std::vector<platform::CivilDate> days;
    if (inv.has(QStringLiteral("week"))) {
        for (const platform::CivilDate& d : personal::DiaryWeek(date))
            days.push_back(d);
    } else {
        days.push_back(date);
    }
    QJsonArray list;
    QStringList lines;
    for (const platform::CivilDate& d : days) {
        const QString note = diary.Note(d);
        const QString heading = personal::DiaryHeading(d);
        lines << heading + QLatin1String(": ") + note;
        QJsonObject o{{QStringLiteral("date"), isoDate(d)},
                      {QStringLiteral("heading"), heading},
                      {QStringLiteral("note"), personal::FromStoredLine(note)},
                      {QStringLiteral("editable"), personal::DiaryHasPlace(d)}};
        if (personal::DiaryHasPlace(d)) {
            o[QStringLiteral("file")] =
                personal::DiaryFileName(personal::DiaryDecadeOf(d.year)).replace(QLatin1Char('\\'), QLatin1Char('/'));
            o[QStringLiteral("line")] = personal::DiaryLine(d);
        }
        list.append(o);
    }
    warn(diary.problems());
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("days"), list}});
        return kExitOk;
    }
    for (const QString& line : lines)
        printLine(line);
    return kExitOk;
}

int runContacts(Context& ctx)
{
    if (!ctx.invocation().positional.isEmpty())
        throw UsageError{QStringLiteral("contacts takes no arguments")};
    std::optional<OpenBook> open = openBook(ctx);
    if (!open)
        return kExitStop;
    const personal::ContactBook& book = open->book;
    if (ctx.json()) {
        QJsonArray list;
        for (int number : book.listMap())
            list.append(contactJson(number, book.record(number)));
        printJson(QJsonObject{{QStringLiteral("filter"), filterName(book.filter())},
                              {QStringLiteral("total"), book.count()},
                              {QStringLiteral("contacts"), list}});
        return kExitOk;
    }
    for (int number : book.listMap())
        printLine(contactLine(number, book.record(number)));
    return kExitOk;
}

int runContactAdd(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("contact-add takes its fields as options (--surname S ...)")};
    personal::Contact contact;
    applyFieldOptions(inv, contact);
    std::optional<OpenBook> open = openBook(ctx);
    if (!open)
        return kExitStop;
    personal::ContactBook& book = open->book;
    const personal::ContactChange change = book.addContact(contact);
    // The new contact is the last record of its surname.
    int number = 0;
    for (int i = 1; i <= book.count(); ++i) {
        if (book.record(i).surname == personal::StoredContact(contact).surname)
            number = i;
    }
    return reportChange(ctx, book, change, number);
}

int runContactEdit(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    const int number = recordNumberArgument(inv, QStringLiteral("contact-edit"));
    std::optional<OpenBook> open = openBook(ctx);
    if (!open)
        return kExitStop;
    personal::ContactBook& book = open->book;
    if (number > book.count())
        return reportChange(ctx, book, {personal::ContactStatus::NoSuchRecord, std::nullopt, {}}, number);
    personal::Contact contact = book.record(number);
    contact.notes = personal::FromStoredLine(contact.notes);
    applyFieldOptions(inv, contact);
    return reportChange(ctx, book, book.editContact(number, contact), number);
}

int runContactDelete(Context& ctx)
{
    const int number = recordNumberArgument(ctx.invocation(), QStringLiteral("contact-delete"));
    std::optional<OpenBook> open = openBook(ctx);
    if (!open)
        return kExitStop;
    personal::ContactBook& book = open->book;
    if (number > book.count())
        return reportChange(ctx, book, {personal::ContactStatus::NoSuchRecord, std::nullopt, {}}, number);
    const personal::Contact deleted = book.record(number);
    const personal::ContactChange change = book.deleteContact(number);
    if (change.status != personal::ContactStatus::Ok)
        return reportChange(ctx, book, change, number);
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("deleted"), contactJson(number, deleted)},
                              {QStringLiteral("total"), book.count()}});
        return kExitOk;
    }
    printLine(QStringLiteral("deleted ") + contactLine(number, deleted).trimmed());
    return kExitOk;
}

int runContactsExport(Context& ctx)
{
    if (!ctx.invocation().positional.isEmpty())
        throw UsageError{QStringLiteral("contacts-export takes no arguments")};
    std::optional<OpenBook> open = openBook(ctx);
    if (!open)
        return kExitStop;
    const QString path = personal::ContactsExportPath(open->folder);
    if (const QString err = open->book.exportContacts(path); !err.isEmpty()) {
        printError(err);
        return kExitStop;
    }
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("path"), QDir::toNativeSeparators(path)},
                              {QStringLiteral("contacts"), open->book.count()}});
        return kExitOk;
    }
    printLine(QDir::toNativeSeparators(path));
    return kExitOk;
}

int runQuoteAdd(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("quote-add takes options only")};
    const QString text = inv.value(QStringLiteral("text"));
    if (text.trimmed().isEmpty())
        throw UsageError{QStringLiteral("quote-add needs --text")};
    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    personal::QuoteBook book;
    warn(book.Open(personal::QuotesFilePath(*folder)).problems);
    book.New();
    if (const QString err = book.Save({text, inv.value(QStringLiteral("author")), inv.value(QStringLiteral("type"))});
        !err.isEmpty()) {
        printError(err);
        return kExitStop;
    }
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("index"), book.position() + 1},
                              {QStringLiteral("count"), book.count()},
                              {QStringLiteral("counter"), book.counterText()}});
        return kExitOk;
    }
    printLine(book.counterText());
    return kExitOk;
}

int runQuote(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("quote takes options only")};
    const QStringList kChoices = {"random", "index", "author", "type"};
    int chosen = 0;
    for (const QString& c : kChoices)
        chosen += inv.has(c) ? 1 : 0;
    if (chosen > 1)
        throw UsageError{QStringLiteral("quote takes one of --random, --index, --author, --type")};
    int index = 0;
    if (inv.has(QStringLiteral("index"))) {
        bool ok = false;
        index = inv.value(QStringLiteral("index")).toInt(&ok);
        if (!ok || index < 1)
            throw UsageError{QStringLiteral("--index takes a quotation number from 1")};
    }

    const std::optional<QString> folder = ctx.programFolder();
    if (!folder)
        return kExitStop;
    personal::QuoteBook book;
    warn(book.Open(personal::QuotesFilePath(*folder)).problems);
    if (book.count() == 0) {
        printError(QStringLiteral("there are no quotations in ") + QDir::toNativeSeparators(book.filePath()));
        return kExitStop;
    }
    if (inv.has(QStringLiteral("index"))) {
        if (!book.showRecord(index - 1)) {
            printError(QStringLiteral("there is no quotation %1; the book holds %2").arg(index).arg(book.count()));
            return kExitStop;
        }
    } else if (inv.has(QStringLiteral("author")) || inv.has(QStringLiteral("type"))) {
        const bool byAuthor = inv.has(QStringLiteral("author"));
        const std::optional<int> found =
            book.Find(byAuthor ? personal::QuoteField::Author : personal::QuoteField::Type,
                      inv.value(byAuthor ? QStringLiteral("author") : QStringLiteral("type")), 0);
        if (!found) {
            printError(personal::messages::kQuoteNotFound);
            return kExitStop;
        }
        book.showRecord(*found);
    } else {
        (void)book.Random(*QRandomGenerator::global());
    }
    const personal::Quote q = book.current();
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("quotation"), q.quotation},
                              {QStringLiteral("author"), q.author},
                              {QStringLiteral("type"), q.type},
                              {QStringLiteral("index"), book.position() + 1},
                              {QStringLiteral("count"), book.count()},
                              {QStringLiteral("counter"), book.counterText()}});
        return kExitOk;
    }
    printLine(personal::HeaderQuotation(q));
    printLine(q.author);
    printLine(q.type);
    printLine(book.counterText());
    return kExitOk;
}

int runStarSign(Context& ctx)
{
    const platform::CivilDate date = oneDate(ctx, QStringLiteral("starsign"));
    const int dayOfYear = calendar::DayOfYear(date.year, date.month, date.day);
    const int index = personal::StarSignIndex(date.year, dayOfYear);
    const QString sign = personal::StarSign(date.year, dayOfYear);
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("date"), isoDate(date)},
                              {QStringLiteral("sign"), sign},
                              {QStringLiteral("index"), index},
                              {QStringLiteral("dayOfYear"), dayOfYear},
                              {QStringLiteral("page"), personal::HoroscopePage(index)}});
        return kExitOk;
    }
    printLine(sign);
    return kExitOk;
}

int runConvert(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (inv.positional.size() != 3)
        throw UsageError{QStringLiteral("convert takes FAMILY VALUE UNIT, for example: convert temperature 100 Centigrade")};
    const std::optional<tools::Family> family = familyNamed(inv.positional.at(0));
    if (!family)
        throw UsageError{QStringLiteral("unknown family \"%1\": use temperature, distance, volume, weight, area or velocity")
                             .arg(inv.positional.at(0))};
    const QStringList captions = tools::UnitCaptions(*family);
    int unit = -1;
    for (int i = 0; i < captions.size(); ++i) {
        if (captions.at(i).compare(inv.positional.at(2).trimmed(), Qt::CaseInsensitive) == 0)
            unit = i;
    }
    if (unit < 0)
        throw UsageError{QStringLiteral("unknown unit \"%1\": use one of \"%2\"")
                             .arg(inv.positional.at(2), captions.join(QStringLiteral("\", \"")))};
    int precision = tools::kDefaultPrecision;
    if (inv.has(QStringLiteral("precision"))) {
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        const QString p = inv.value(QStringLiteral("precision"));
        precision = digits.match(p).hasMatch() && p.size() <= 2 ? p.toInt() : -1;
        if (precision < tools::kMinPrecision || precision > tools::kMaxPrecision)
            throw UsageError{QStringLiteral("--precision takes 0 to 9, got \"%1\"").arg(p)};
    }
    // A value that is not a number ("nan", "inf", words, a figure beyond the
    // range of the calculation) is refused, not taken as 0.
    if (!platform::parseDecimal(inv.positional.at(1)))
        throw UsageError{QStringLiteral("\"%1\" is not a number: give digits with an optional sign, decimal point "
                                        "and exponent, for example 12.5 or -4e3")
                             .arg(inv.positional.at(1))};
    const QStringList texts = tools::ConvertText(*family, unit, inv.positional.at(1), precision);
    const QStringList labels = tools::UnitLabels(*family);
    if (ctx.json()) {
        QJsonArray outputs;
        for (qsizetype i = 0; i < texts.size(); ++i)
        {
            const std::optional<double> value = platform::parseDecimal(texts.at(i));
            outputs.append(QJsonObject{{QStringLiteral("label"), labels.value(i)},
                                       {QStringLiteral("text"), texts.at(i)},
                                       {QStringLiteral("value"), value ? QJsonValue(*value) : QJsonValue()}});
        }
        printJson(QJsonObject{{QStringLiteral("outputs"), outputs}});
        return kExitOk;
    }
    for (qsizetype i = 0; i < texts.size(); ++i)
        printLine(texts.at(i) + QLatin1Char(' ') + labels.value(i));
    return kExitOk;
}

} // namespace cli
