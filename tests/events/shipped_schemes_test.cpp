// The six factory schemes of data/home and their factory copies.

#include "events/event_file.h"
#include "events/library_seasons.h"
#include "events/occurrences.h"
#include "platform/program_folder.h"

#include "event_test_support.h"

#include <QFileInfo>
#include <QSet>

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

        // Every active record has a date in any year.
        for (int year : {1753, 2026, 2100, 2150}) {
            EventStore store = read.store;
            const OccurrenceTable t = OccurrencePass(store, ComputeCalculatedDates(year, test::fakeSeasons()), false);
            for (int i = 0; i < t.entryCount(); ++i) {
                const TEventOccurrence& e = t.entries[static_cast<size_t>(i)];
                EXPECT_TRUE(e.dated()) << year << " " << e.Name.toStdString();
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
          "Christmas Day Holiday (UK): Fri 25 Dec, 2026", "Boxing Day (UK): Mon 28 Dec, 2026",
          "BST Begins: Sun 29 Mar, 2026", "BST Ends: Sun 25 Oct, 2026"}},
        {2,
         {"New Year's Day: Thu 01 Jan, 2026", "Martin Luther King Day (US): Mon 19 Jan, 2026",
          "Presidents' Day (US): Mon 16 Feb, 2026", "Memorial Day (US): Mon 25 May, 2026",
          "Juneteenth (US): Fri 19 Jun, 2026", "Independence Day (US): Fri 03 Jul, 2026",
          "Labor Day (US): Mon 07 Sep, 2026", "Columbus Day (US): Mon 12 Oct, 2026",
          "Veterans Day: Wed 11 Nov, 2026", "Thanksgiving (US): Thu 26 Nov, 2026",
          "Christmas Day Holiday (US): Fri 25 Dec, 2026", "US DST Begins (02:00, US): Sun 08 Mar, 2026",
          "US DST Ends (02:00, US): Sun 01 Nov, 2026"}},
        {3,
         {"New Year's Day: Thu 01 Jan, 2026", "Day after New Year's Day (NZ): Fri 02 Jan, 2026",
          "Australia Day (Aus): Mon 26 Jan, 2026", "Waitangi Day (NZ): Fri 06 Feb, 2026",
          "Good Friday: Fri 03 Apr, 2026", "Easter Saturday: Sat 04 Apr, 2026", "Easter Monday: Mon 06 Apr, 2026",
          "ANZAC Day (Aus): Sat 25 Apr, 2026", "ANZAC Day (NZ): Mon 27 Apr, 2026",
          "King's Birthday (NZ): Mon 01 Jun, 2026", "King's Birthday (Aus): Mon 08 Jun, 2026",
          "Labour Day (NZ): Mon 26 Oct, 2026", "Christmas Day Holiday: Fri 25 Dec, 2026",
          "Boxing Day: Mon 28 Dec, 2026"}},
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
          "Remebrance Day (Can): Wed 11 Nov, 2026", "Christmas Day Holiday (Can): Fri 25 Dec, 2026",
          "Boxing Day (Can): Mon 28 Dec, 2026", "DST Begins (Can): Sun 08 Mar, 2026",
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
        EXPECT_TRUE(lines.contains("Easter Sunday: Sun 05 Apr, 2026"));
        EXPECT_TRUE(lines.contains("Advent Sunday: Sun 29 Nov, 2026"));
        EXPECT_TRUE(lines.contains("Summer Begins (19:10): Sun 21 Jun, 2026"));
    }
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
