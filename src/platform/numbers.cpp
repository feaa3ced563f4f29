#include "platform/numbers.h"


#include <clocale>
#include <cmath>

namespace platform {

namespace {

// The blanks allowed around a number: space and ASCII tab to carriage return.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 9 && u <= 13);
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

std::optional<double> parseDecimal(const QString& text)
{
    // Blanks, an optional sign, digits with an optional point (or a point
    // and digits), an optional exponent, blanks: nothing else. Digits are
    // ASCII ones.
    const qsizetype n = text.size();
    if (n > 400)
        return std::nullopt;
    qsizetype i = 0;
    while (i < n && isBlank(text.at(i)))
        ++i;
    const qsizetype begin = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text.at(i)))
        ++i, ++digits;
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && isDigit(text.at(i)))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        const qsizetype exponentStart = i;
        while (i < n && isDigit(text.at(i)))
            ++i;
        if (i == exponentStart)
            return std::nullopt;
    }
    const qsizetype end = i;
    while (i < n && isBlank(text.at(i)))
        ++i;
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = QStringView(text).sliced(begin, end - begin).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace platform

namespace platform {

void UseProgramNumberFormat()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace platform
