#include "platform/numbers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The reading that numbers were checked by before: a regular expression,
// then the conversion of the trimmed text.
std::optional<double> byPattern(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (text.size() > 400 || !number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

// Every form the pattern took or refused is taken or refused alike, with the
// same value.
TEST(Numbers, DecimalsReadAsThePatternReadThem)
{
    const QString arabicDigits = QString(QChar(0x0661)) + QChar(0x0662);
    const QStringList cases = {
        "0", "12", "-12", "+12", "12.5", "-0.5", ".5", "-.5", "5.", "1e3", "1E-3", "2.5e+10", ".5e2", "5.e2",
        "  51.5  ", "\t-0.13\n", "\r\n7\v\f", "1e400", "-1e400", "1e-400", "000123.4500",
        "", " ", "+", "-", ".", "+.", "-.e5", "e5", "1e", "1e+", "1e-", "1.2.3", "1,5", "1 5", "++1", "+-1",
        "0x10", "1f", "inf", "nan", "Infinity", "1e5.5", "--5", "1_000", "١٢", arabicDigits,
        QString(QChar(0x00A0)) + "3" + QChar(0x2003), QString(QChar(0x2028)) + "4" + QChar(0x2029),
        QString(QChar(0x0085)) + "5", "6" + QString(QChar(0x180E)), QString(QChar(0x3000)) + "7",
        "8" + QString(QChar(0xFEFF)), QString(QChar(0xFF11)), QString(400, QLatin1Char('1')),
        QString(401, QLatin1Char('1')), " " + QString(399, QLatin1Char('2')), QString("1") + QChar(0),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<double> expected = byPattern(text);
        const std::optional<double> got = platform::parseDecimal(text);
        ASSERT_EQ(got.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*got, *expected);
        }
    }
    EXPECT_EQ(platform::parseDecimal(" -0.13 "), -0.13);
    EXPECT_FALSE(platform::parseDecimal("1e400"));
}
