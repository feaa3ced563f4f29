/*
 * Checks the unit conversion helpers in four ways: ConvertText against figures worked out
 * beforehand, Convert for identity and round trips in every family of kFamilies, ParseInput and
 * FormatOutput on awkward input, and figures that keep the point under a comma-decimal C locale.
 * ConvertText returns one formatted string per caption of the family, so its output is indexed by
 * the same unit number as UnitCaptions.
 */
#include "tools/conversions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace tools;

TEST(Conversions, PublishedExamples)
{
    // from and to are unit indices into UnitCaptions(family), and precision is the number of
    // decimals. For example, 100 at Temperature unit 0 gives 212.00 at unit 1 and 373.15 at unit
    // 2.
    struct Case { Family family; int from; const char* input; int precision; int to; const char* text; };
    const Case kCases[] = {
        {Family::Temperature, 0, "100", 2, 1, "212.00"},
        {Family::Temperature, 0, "100", 2, 2, "373.15"},
        {Family::Temperature, 1, "-40", 2, 0, "-40.00"},
        {Family::Temperature, 2, "0", 2, 1, "-459.67"},
        {Family::Velocity, 0, "1", 5, 1, "1.60934"},
        {Family::Velocity, 0, "1", 5, 2, "1.46667"},
        {Family::Velocity, 0, "1", 5, 3, "0.44704"},
        {Family::Distance, 2, "12", 7, 3, "0.9999996"},   // the table's 0.0833333, not exactly 1
        {Family::Weight, 2, "1", 5, 1, "453.59237"},
        {Family::Weight, 2, "1", 8, 3, "0.45359237"},
        {Family::Weight, 5, "1", 2, 2, "14.00"},
        {Family::Weight, 2, "14", 4, 5, "1.0000"},        // pounds to stones divides by 14
        {Family::Volume, 1, "1", 9, 0, "8.000008451"},
        {Family::Volume, 0, "8.000008451", 6, 1, "1.000000"},
        {Family::Area, 6, "1", 1, 3, "4046.9"},
        {Family::Distance, 0, "1", 3, 1, "1.609"},
    };
    for (const Case& c : kCases) {
        // Failures are labelled with the input unit's caption and the typed text, since one loop
        // covers every case.
        SCOPED_TRACE(testing::Message() << UnitCaptions(c.family).at(c.from).toStdString() << " " << c.input);
        const QStringList out = ConvertText(c.family, c.from, c.input, c.precision);
        // ASSERT rather than EXPECT, because a short list would make the at(c.to) below go out of
        // range.
        ASSERT_EQ(out.size(), UnitCaptions(c.family).size());
        EXPECT_EQ(out.at(c.to), c.text);
    }
}

TEST(Conversions, InputUnitShowsTheValueAndOthersFollowTheTable)
{
    // Every family and unit: the own output is the input itself, and a
    // conversion there and back lands near the start (the tables are
    // shortened, so only to about five significant figures).
    for (Family f : kFamilies) {
        const int n = static_cast<int>(UnitCaptions(f).size());
        // Labels and captions must have the same count, so either can index the other.
        ASSERT_EQ(UnitLabels(f).size(), n);
        for (int from = 0; from < n; ++from) {
            const std::vector<double> out = Convert(f, from, 7.5);
            ASSERT_EQ(static_cast<int>(out.size()), n);
            EXPECT_EQ(out[static_cast<std::size_t>(from)], 7.5);
            for (int to = 0; to < n; ++to) {
                // Converts the figure shown at unit to back again and reads it at unit from. The
                // tolerance is 7.5 × 2e-4 = 0.0015, a relative error of 0.02%.
                const double back = Convert(f, to, out[static_cast<std::size_t>(to)])[static_cast<std::size_t>(from)];
                EXPECT_NEAR(back, 7.5, 7.5 * 2e-4) << from << "->" << to;
            }
        }
        // An index one past the end, or negative, gives an empty vector rather than an exception
        // or a partial result.
        EXPECT_TRUE(Convert(f, n, 1).empty());
        EXPECT_TRUE(Convert(f, -1, 1).empty());
    }
    EXPECT_EQ(UnitLabels(Family::Temperature).first(), QString::fromUtf8("ºC"));
    EXPECT_EQ(UnitLabels(Family::Area).at(3), QString::fromUtf8("m²"));
}

TEST(Conversions, ParsesInputAndFormatsOutput)
{
    struct Parse { const char* text; double value; };
    // Anything that is not a whole decimal number reads as 0: a comma decimal, hex, a doubled
    // sign, nan, inf, or 1e400, which overflows a double. Blanks around the number and a leading
    // plus are accepted.
    const Parse kParse[] = {{"", 0},      {"12", 12},     {" -3.5 ", -3.5}, {"1e3", 1000}, {"2.5E-1", 0.25},
                            {".5", 0.5},  {"5.", 5},      {"+7", 7},        {"abc", 0},    {"1,5", 0},
                            {"1e400", 0}, {"--1", 0},     {"0x10", 0},      {"nan", 0},    {"inf", 0}};
    for (const Parse& p : kParse)
        EXPECT_EQ(ParseInput(p.text), p.value) << p.text;
    // A hundred thousand nines overflow a double, so the result is 0 as for 1e400.
    EXPECT_EQ(ParseInput(QString(100000, '9')), 0);

    struct Format { double x; int precision; const char* text; };
    // At precision 0 the text is padded to three characters ("  0", " -1"), and halves round to
    // even (2.5 gives 2, 3.5 gives 4). Precision is clamped: 20 gives nine decimals and -3 acts as
    // 0. Wider figures such as 1234.5 are not padded.
    const Format kFormat[] = {{0.4, 0, "  0"},  {2.6, 0, "  3"},   {0, 0, "  0"},        {2.5, 0, "  2"},
                              {3.5, 0, "  4"},  {0, 8, "0.00000000"}, {1234.5, 1, "1234.5"}, {-1, 0, " -1"},
                              {1.25, 20, "1.250000000"}, {1.25, -3, "  1"}};
    for (const Format& f : kFormat)
        EXPECT_EQ(FormatOutput(f.x, f.precision), f.text) << f.x << " p" << f.precision;
    // Overflowing results read as such, never as garbage.
    EXPECT_EQ(ConvertText(Family::Distance, 0, "1e308", 0).at(5), "INF");
}

namespace {

// A desktop whose locale writes decimals with a comma (de_DE) still gets
// the figures with the point that the rest of the window and the files use.
TEST(Conversions, FiguresKeepThePointUnderACommaLocale)
{
    // The locale name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    const QStringList out = tools::ConvertText(tools::Family::Temperature, 0, "0", 8);
    const QString single = tools::FormatOutput(1234.5, 1);
    // The locale is restored straight after the two calls under test and before any check, so
    // later tests run under the original locale.
    std::setlocale(LC_ALL, before.c_str());
    // 0 ºC at 8 decimals is 32 ºF, so a comma locale would show up here as "32,00000000".
    EXPECT_TRUE(out.contains("32.00000000")) << out.join(" | ").toStdString();
    EXPECT_EQ(single, "1234.5");
}

} // namespace
