// The six factory schemes of data/home and their factory copies.

#include "events/event_file.h"
#include "events/library_seasons.h"
#include "events/occurrences.h"
#include "platform/program_folder.h"

#include "event_test_support.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

using namespace events;

namespace {

const QString kHome = QStringLiteral(ORVANE_FACTORY_HOME "/");

QStringList linesOf2026(int scheme)
{
    EventFileRead read = ReadEventFile(kHome + "Data/Scheme3" + QStringLiteral("%1").arg(scheme, 2, 10, QChar('0'))
                                       + ".TXT");
    const OccurrenceTable t = OccurrencePass(read.store, ComputeCalculatedDates(2026, test::fakeSeasons()), false);
    QStringList lines;
    for (const EventListLine& l : t.nameOrderLines)
        lines << l.text;
    return lines;
}

} // namespace

TEST(ShippedSchemes, AreSoundFilesInNameOrderWithTheirFactoryCopies)
{
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const QString name = QStringLiteral("Scheme3%1.TXT").arg(n, 2, 10, QChar('0'));
        const EventFileRead read = ReadEventFile(kHome + "Data/" + name);
        ASSERT_TRUE(read.intact());
        EXPECT_GE(read.store.EventCount(), 30);

        EventStore sorted = read.store;
        SortEventsByName(sorted);
        EXPECT_EQ(sorted, read.store);
        QSet<QString> names;
        int active = 0;
        for (const TEventRecord& r : read.store.Events) {
            EXPECT_FALSE(names.contains(r.Name)) << r.Name.toStdString();
            names.insert(r.Name);
            active += IsActive(r);
            const int category = FieldValue(r.Category).value_or(-1);
            EXPECT_TRUE(category >= 0 && category < kCategoryCount) << r.Name.toStdString();
        }
        EXPECT_LE(active, kMaxActiveEvents);

        // Every active record has a date in any year, but for a day off that
        // stands in for a weekend date (a substitute rule, 6-10) and
        // Matariki outside the years the law fixes.
        for (int year : {1753, 2026, 2100, 2150}) {
            EventStore store = read.store;
            const OccurrenceTable t = OccurrencePass(store, ComputeCalculatedDates(year, test::fakeSeasons()), false);
            for (int i = 0; i < t.entryCount(); ++i) {
                const TEventOccurrence& e = t.entries[static_cast<size_t>(i)];
                const TEventRecord& r = store.Events[static_cast<size_t>(e.record)];
                const bool mayLackADate = FieldValue(r.WeekendRule).value_or(0) > 5
                                          || (IsCalculated(r) && FieldValue(r.Day) == kMatarikiCode && year != 2026);
                EXPECT_TRUE(e.dated() || mayLackADate) << year << " " << e.Name.toStdString();
            }
        }

        EXPECT_EQ(test::fileBytes(kHome + "Backups/Data/" + name), test::fileBytes(kHome + "Data/" + name));
    }
    EXPECT_EQ(test::fileBytes(kHome + "Backups/Data/Scheme300.TXT"), test::fileBytes(kHome + "Data/Scheme301.TXT"));
    for (const char* spare : {"Scheme307.TXT", "Scheme308.TXT", "Scheme309.TXT"})
        EXPECT_EQ(test::fileBytes(kHome + "Backups/Data/" + spare), QByteArray("3.00\r\n0\r\n\r\n")) << spare;
}

TEST(ShippedSchemes, ListTheOfficialPublicHolidaysOf2026)
{
    struct Scheme { int number; QStringList holidays; };
    const Scheme schemes[] = {
        {1,
         {"New Year's Day: Thu 01 Jan, 2026", "St Patrick's Day (NI): Tue 17 Mar, 2026",
          "Good Friday: Fri 03 Apr, 2026", "Easter Monday: Mon 06 Apr, 2026",
          "May Day Bank Holiday (Eng): Mon 04 May, 2026", "Spring Bank Holiday (UK): Mon 25 May, 2026",
          "Orangeman's Day (NI): Mon 13 Jul, 2026", "August Holiday (Sco): Mon 03 Aug, 2026",
          "August Bank Holiday (Eng): Mon 31 Aug, 2026", "St Andrew's Day (Sco): Mon 30 Nov, 2026",
          "Christmas Day: Fri 25 Dec, 2026", "Boxing Day (UK): Sat 26 Dec, 2026",
          "Boxing Day Holiday (UK): Mon 28 Dec, 2026",
          "BST Begins: Sun 29 Mar, 2026", "BST Ends: Sun 25 Oct, 2026"}},
        {2,
         {"New Year's Day: Thu 01 Jan, 2026", "Martin Luther King Day (US): Mon 19 Jan, 2026",
          "Presidents' Day (US): Mon 16 Feb, 2026", "Memorial Day (US): Mon 25 May, 2026",
          "Juneteenth (US): Fri 19 Jun, 2026", "Independence Day Holiday (US): Fri 03 Jul, 2026",
          "Independence Day (US): Sat 04 Jul, 2026",
          "Labor Day (US): Mon 07 Sep, 2026", "Columbus Day (US): Mon 12 Oct, 2026",
          "Veterans Day: Wed 11 Nov, 2026", "Thanksgiving (US): Thu 26 Nov, 2026",
          "Christmas Day: Fri 25 Dec, 2026", "US DST Begins (02:00, US): Sun 08 Mar, 2026",
          "US DST Ends (02:00, US): Sun 01 Nov, 2026"}},
        {3,
         {"New Year's Day: Thu 01 Jan, 2026", "Day after New Year's Day (NZ): Fri 02 Jan, 2026",
          "Australia Day (Aus): Mon 26 Jan, 2026", "Waitangi Day (NZ): Fri 06 Feb, 2026",
          "Good Friday: Fri 03 Apr, 2026", "Easter Saturday: Sat 04 Apr, 2026", "Easter Monday: Mon 06 Apr, 2026",
          "ANZAC Day (Aus): Sat 25 Apr, 2026", "ANZAC Day (NZ): Sat 25 Apr, 2026",
          "ANZAC Day Holiday (NZ): Mon 27 Apr, 2026", "Matariki (NZ): Fri 10 Jul, 2026",
          "King's Birthday (NZ): Mon 01 Jun, 2026", "King's Birthday (Aus): Mon 08 Jun, 2026",
          "Labour Day (NZ): Mon 26 Oct, 2026", "Christmas Day: Fri 25 Dec, 2026",
          "Boxing Day: Sat 26 Dec, 2026", "Boxing Day Holiday: Mon 28 Dec, 2026"}},
        {4,
         {"New Year's Day: Thu 01 Jan, 2026", "Epiphany: Tue 06 Jan, 2026", "St Brigid's Day (Eire): Mon 02 Feb, 2026",
          "St Patrick's Day (Eire): Tue 17 Mar, 2026", "Good Friday: Fri 03 Apr, 2026",
          "Easter Monday: Mon 06 Apr, 2026", "Liberation Day (It): Sat 25 Apr, 2026", "Labour Day: Fri 01 May, 2026",
          "May Holiday (Eire): Mon 04 May, 2026", "Victory in Europe Day (Fr): Fri 08 May, 2026",
          "Ascension Day: Thu 14 May, 2026", "Whit Monday: Mon 25 May, 2026", "June Holiday (Eire): Mon 01 Jun, 2026",
          "Republic Day (It): Tue 02 Jun, 2026", "Corpus Christi: Thu 04 Jun, 2026",
          "Bastille Day (Fr): Tue 14 Jul, 2026", "August Holiday (Eire): Mon 03 Aug, 2026",
          "The Assumption: Sat 15 Aug, 2026", "Day of German Unity (De): Sat 03 Oct, 2026",
          "Hispanic Day (Es): Mon 12 Oct, 2026", "October Holiday (Eire): Mon 26 Oct, 2026",
          "All Saints Day: Sun 01 Nov, 2026", "Armistice Day (Fr): Wed 11 Nov, 2026",
          "Constitution Day (Es): Sun 06 Dec, 2026", "The Immaculate Conception: Tue 08 Dec, 2026",
          "Christmas Day: Fri 25 Dec, 2026", "St Stephen's Day: Sat 26 Dec, 2026",
          "St Stephen's Day Holiday (Eire): Mon 28 Dec, 2026", "Summer Time Begins (EU): Sun 29 Mar, 2026"}},
        {5,
         {"New Year's Day: Thu 01 Jan, 2026", "Family Day (Ont): Mon 16 Feb, 2026", "Good Friday: Fri 03 Apr, 2026",
          "Victoria Day (Can): Mon 18 May, 2026", "Canada Day (Can): Wed 01 Jul, 2026",
          "Civic Holiday (Ont): Mon 03 Aug, 2026", "Labour Day (Can): Mon 07 Sep, 2026",
          "Truth and Reconciliation Day (Can): Wed 30 Sep, 2026", "Thanksgiving (Can): Mon 12 Oct, 2026",
          "Remebrance Day (Can): Wed 11 Nov, 2026", "Christmas Day: Fri 25 Dec, 2026",
          "Boxing Day (Can): Sat 26 Dec, 2026", "Boxing Day Holiday (Can): Mon 28 Dec, 2026",
          "DST Begins (Can): Sun 08 Mar, 2026",
          "DST Ends (Can): Sun 01 Nov, 2026"}},
        {6,
         {"New Year's Day: Thu 01 Jan, 2026", "Good Friday: Fri 03 Apr, 2026", "Easter Monday: Mon 06 Apr, 2026",
          "International Workers' Day: Fri 01 May, 2026", "Independence Day (US): Sat 04 Jul, 2026",
          "Thanksgiving (US): Thu 26 Nov, 2026", "Christmas Day: Fri 25 Dec, 2026", "Boxing Day: Sat 26 Dec, 2026"}},
    };
    for (const Scheme& s : schemes) {
        SCOPED_TRACE(s.number);
        const QStringList lines = linesOf2026(s.number);
        for (const QString& holiday : s.holidays)
            EXPECT_TRUE(lines.contains(holiday)) << holiday.toStdString();
        // Christmas is a Friday: no day off stands in for it.
        for (const QString& line : lines)
            EXPECT_FALSE(line.startsWith(QLatin1String("Christmas Day Holiday"))) << line.toStdString();
        EXPECT_TRUE(lines.contains("Easter Sunday: Sun 05 Apr, 2026"));
        EXPECT_TRUE(lines.contains("Advent Sunday: Sun 29 Nov, 2026"));
        EXPECT_TRUE(lines.contains("Summer Begins (19:10): Sun 21 Jun, 2026"));
    }
}

// The public holidays of each country a scheme covers, 2025-2035, against
// python3-holidays (Debian's package; the official lists as of its release)
// with Matariki from the dates the Te Kahui o Matariki Public Holiday Act
// 2022 lists. Dates are compared, not names: a holiday on a weekend is on
// both lists on its own day and on the day off that stands in for it.
// What the oracle does not know, or the scheme leaves to regions, is set
// aside below with the reason.
TEST(ShippedSchemes, PublicHolidaysAgreeWithTheOfficialLists2025To2035)
{
    constexpr int kFirst = 2025;
    constexpr int kLast = 2035;
    struct Country {
        int scheme;
        const char* code;   // the oracle's country
        const char* oracle; // its class in python3-holidays
        QStringList names;  // the scheme's records that are this country's public holidays
    };
    const Country countries[] = {
        {1, "GB", "UK",
         {"New Year's Day", "New Year Holiday (UK)", "Good Friday", "Easter Monday", "May Day Bank Holiday (Eng)",
          "Spring Bank Holiday (UK)", "August Bank Holiday (Eng)", "Christmas Day", "Christmas Day Holiday (UK)",
          "Boxing Day (UK)", "Boxing Day Holiday (UK)"}},
        {2, "US", "US",
         {"New Year's Day", "New Year's Day Holiday (US)", "Martin Luther King Day (US)", "Presidents' Day (US)",
          "Memorial Day (US)", "Juneteenth (US)", "Juneteenth Holiday (US)", "Independence Day (US)",
          "Independence Day Holiday (US)", "Labor Day (US)", "Columbus Day (US)", "Veterans Day",
          "Veterans Day Holiday (US)", "Thanksgiving (US)", "Christmas Day", "Christmas Day Holiday (US)"}},
        {3, "AU", "AU",
         {"New Year's Day", "New Year Holiday (Aus)", "Australia Day (Aus)", "Australia Day Holiday (Aus)",
          "Good Friday", "Easter Monday", "ANZAC Day (Aus)", "Christmas Day", "Christmas Day Holiday", "Boxing Day",
          "Boxing Day Holiday"}},
        {3, "NZ", "NZ",
         {"New Year's Day", "New Year Holiday (NZ)", "Day after New Year's Day (NZ)",
          "Day after New Year Holiday (NZ)", "Waitangi Day (NZ)", "Waitangi Day Holiday (NZ)", "Good Friday",
          "Easter Monday", "ANZAC Day (NZ)", "ANZAC Day Holiday (NZ)", "King's Birthday (NZ)", "Matariki (NZ)",
          "Labour Day (NZ)", "Christmas Day", "Christmas Day Holiday", "Boxing Day", "Boxing Day Holiday"}},
        {4, "IE", "IE",
         {"New Year's Day", "New Year Holiday (Eire)", "St Brigid's Day (Eire)", "St Patrick's Day (Eire)",
          "St Patrick's Day Holiday (Eire)", "Easter Monday", "May Holiday (Eire)", "June Holiday (Eire)",
          "August Holiday (Eire)", "October Holiday (Eire)", "Christmas Day", "Christmas Day Holiday (Eire)",
          "St Stephen's Day", "St Stephen's Day Holiday (Eire)"}},
        {4, "DE", "DE",
         {"New Year's Day", "Good Friday", "Easter Monday", "Labour Day", "Ascension Day", "Whit Monday",
          "Day of German Unity (De)", "Christmas Day", "St Stephen's Day"}},
        {4, "FR", "France",
         {"New Year's Day", "Easter Monday", "Labour Day", "Victory in Europe Day (Fr)", "Ascension Day",
          "Whit Monday", "Bastille Day (Fr)", "The Assumption", "All Saints Day", "Armistice Day (Fr)",
          "Christmas Day"}},
        {4, "IT", "IT",
         {"New Year's Day", "Epiphany", "Easter Sunday", "Easter Monday", "Liberation Day (It)", "Labour Day",
          "Republic Day (It)", "The Assumption", "All Saints Day", "The Immaculate Conception", "Christmas Day",
          "St Stephen's Day"}},
        {4, "ES", "ES",
         {"New Year's Day", "Epiphany", "Good Friday", "Labour Day", "The Assumption", "Hispanic Day (Es)",
          "All Saints Day", "Constitution Day (Es)", "The Immaculate Conception", "Christmas Day"}},
        {5, "ON", "CA",
         {"New Year's Day", "New Year Holiday (Can)", "Family Day (Ont)", "Good Friday", "Victoria Day (Can)",
          "Canada Day (Can)", "Canada Day Holiday (Can)", "Civic Holiday (Ont)", "Labour Day (Can)",
          "Thanksgiving (Can)", "Christmas Day", "Christmas Day Holiday (Can)", "Boxing Day (Can)",
          "Boxing Day Holiday (Can)"}},
    };
    // Matariki, public holiday since 2022, newer than the oracle.
    const std::map<int, QDate> matariki = {
        {2025, {2025, 6, 20}}, {2026, {2026, 7, 10}}, {2027, {2027, 6, 25}}, {2028, {2028, 7, 14}},
        {2029, {2029, 7, 6}},  {2030, {2030, 6, 21}}, {2031, {2031, 7, 11}}, {2032, {2032, 7, 2}},
        {2033, {2033, 6, 24}}, {2034, {2034, 7, 7}},  {2035, {2035, 6, 29}}};

    using Holiday = std::function<bool(const QDate&, const QString&)>;
    struct SetAside {
        const char* code;
        bool theirs; // a day of the oracle's list, else of the scheme's
        const char* reason;
        Holiday applies;
    };
    const auto saturday = [](int y, int m, int d) { return QDate(y, m, d).dayOfWeek() == 6; };
    const SetAside setAside[] = {
        {"GB", true, "regional holidays of Scotland and Northern Ireland (the scheme's (Sco) and (NI) records)",
         [](const QDate&, const QString& n) {
             // The oracle joins the names of one day with ", " (outside its
             // brackets): the day is regional when every name is.
             QStringList names{QString()};
             int depth = 0;
             for (qsizetype i = 0; i < n.size(); ++i) {
                 depth += n.at(i) == u'[' ? 1 : n.at(i) == u']' ? -1 : 0;
                 if (depth == 0 && n.mid(i, 2) == QLatin1String(", ")) {
                     names << QString();
                     ++i;
                 } else {
                     names.last() += n.at(i);
                 }
             }
             return std::all_of(names.begin(), names.end(), [](const QString& one) {
                 return one.contains(QLatin1String("[Scotland]")) || one.contains(QLatin1String("[Northern Ireland]"));
             });
         }},
        {"US", false, "Juneteenth is a federal holiday since 2021, after the oracle's release",
         [](const QDate&, const QString& n) { return n.startsWith(QLatin1String("Juneteenth")); }},
        {"IE", false, "St Brigid's Day is a public holiday since 2023, after the oracle's release",
         [](const QDate&, const QString& n) { return n.startsWith(QLatin1String("St Brigid")); }},
        {"ON", true,
         "the oracle moves a Saturday New Year's Day and Christmas to the Friday before; Ontario and the "
         "federal calendar give the Monday (and Tuesday) after",
         [](const QDate& d, const QString& n) { return d.dayOfWeek() == 5 && n.endsWith(QLatin1String("(Observed)")); }},
        {"ON", false, "the same days as the scheme gives them, and a weekend Boxing Day the oracle lists only as moved",
         [saturday](const QDate& d, const QString& n) {
             return (n == QLatin1String("Boxing Day (Can)") && d.dayOfWeek() >= 6)
                    || (n == QLatin1String("New Year Holiday (Can)") && saturday(d.year(), 1, 1))
                    || (n == QLatin1String("Boxing Day Holiday (Can)") && saturday(d.year(), 12, 25));
         }},
    };

    // The oracle: one Python run for every country and year.
    QString script = QStringLiteral("import holidays\n");
    for (const Country& c : countries)
        script += QStringLiteral("for d, n in sorted(holidays.%1(years=range(%2, %3)).items()):\n"
                                 "    print('%4', d.isoformat(), n, sep='\\t')\n")
                      .arg(QLatin1String(c.oracle))
                      .arg(kFirst)
                      .arg(kLast + 1)
                      .arg(QLatin1String(c.code));
    QString python;
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(candidate, {"-c", "import holidays"});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with the holidays package (python3-holidays) is not installed";
    QProcess oracle;
    oracle.start(python, {"-c", script});
    ASSERT_TRUE(oracle.waitForFinished(60000));
    ASSERT_EQ(oracle.exitCode(), 0) << oracle.readAllStandardError().toStdString();

    const auto kept = [&](const char* code, bool theirs, const QDate& d, const QString& name) {
        for (const SetAside& s : setAside)
            if (qstrcmp(s.code, code) == 0 && s.theirs == theirs && s.applies(d, name))
                return false;
        return true;
    };
    std::map<std::string, std::set<QDate>> theirs;
    for (const QString& line : QString::fromUtf8(oracle.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        ASSERT_EQ(f.size(), 3) << line.toStdString();
        const QDate d = QDate::fromString(f.at(1), Qt::ISODate);
        const std::string code = f.at(0).toStdString();
        if (d.year() >= kFirst && d.year() <= kLast && kept(code.c_str(), true, d, f.at(2)))
            theirs[code].insert(d);
    }
    for (const auto& [year, date] : matariki)
        theirs["NZ"].insert(date);

    for (const Country& c : countries) {
        SCOPED_TRACE(c.code);
        const EventFileRead read = ReadEventFile(kHome + "Data/Scheme3" + QStringLiteral("%1").arg(c.scheme, 2, 10, QChar('0'))
                                                 + ".TXT");
        ASSERT_TRUE(read.intact());
        std::set<QDate> ours;
        QSet<QString> seen;
        for (int year = kFirst; year <= kLast; ++year) {
            EventStore store = read.store;
            const OccurrenceTable t = OccurrencePass(store, ComputeCalculatedDates(year, test::fakeSeasons()), false);
            for (int i = 0; i < t.entryCount(); ++i) {
                const TEventOccurrence& e = t.entries[static_cast<size_t>(i)];
                if (!c.names.contains(e.Name))
                    continue;
                seen.insert(e.Name);
                const QDate d(year, e.OccMonth, e.OccDay);
                if (e.dated() && kept(c.code, false, d, e.Name))
                    ours.insert(d);
            }
        }
        for (const QString& name : c.names)
            EXPECT_TRUE(seen.contains(name)) << "no active record " << name.toStdString();
        const std::set<QDate>& official = theirs[c.code];
        ASSERT_GT(official.size(), 80u);
        for (const QDate& d : official)
            EXPECT_TRUE(ours.contains(d)) << "missing " << d.toString(Qt::ISODate).toStdString();
        for (const QDate& d : ours)
            EXPECT_TRUE(official.contains(d)) << "not official " << d.toString(Qt::ISODate).toStdString();
    }

    // The days, by name: the US New Year's Day of a Saturday is
    // observed on the Friday before, in the year before.
    EventStore us = ReadEventFile(kHome + "Data/Scheme302.TXT").store;
    const OccurrenceTable t2027 = OccurrencePass(us, ComputeCalculatedDates(2027, test::fakeSeasons()), false);
    QStringList lines;
    for (const EventListLine& l : t2027.nameOrderLines)
        lines << l.text;
    for (const char* line : {"New Year's Day Holiday (US): Fri 31 Dec, 2027", "Independence Day (US): Sun 04 Jul, 2027",
                             "Independence Day Holiday (US): Mon 05 Jul, 2027"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
}

TEST(ShippedSchemes, CategoryPicturesAndTheHomeAreInTheFactoryFolder)
{
    for (int c = 0; c < kCategoryCount; ++c) {
        EXPECT_TRUE(QFileInfo(platform::resolvePath(kHome, CategoryPicture(c))).isFile())
            << CategoryPicture(c).toStdString();
    }
    EXPECT_EQ(CategoryPicture(15), "Backgrounds\\15 - Religious.bmp");
    EXPECT_EQ(CategoryPicture(20), "");

    // London: northern names, and British Summer Time for the seasons.
    const std::optional<HomeSeasonPlace> home = ReadHomeSeasonPlace(kHome, worldtime::DaylightMode::Automatic);
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->southern());
    EXPECT_EQ(home->utcOffsetHours, 0);
    EXPECT_TRUE(home->rule.present);
    // Without the astronomy module there are no seasons.
    EXPECT_FALSE(LibrarySeasonSource(nullptr, *home)(2026, 1, 3));
}
