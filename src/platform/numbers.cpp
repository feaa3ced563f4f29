#include "platform/numbers.h"

#include <QRegularExpression>

#include <clocale>
#include <cmath>

namespace platform {

std::optional<double> parseDecimal(const QString& text)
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

} // namespace platform

namespace platform {

void UseProgramNumberFormat()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace platform
