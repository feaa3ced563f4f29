#include "print/report_input.h"

#include "calendar/calendar_arith.h"

#include <array>

namespace print {

QString PrintedPhaseTime(int hour, int minute, bool use24h)
{
    QString suffix;
    if (!use24h) {
        suffix = hour < 12 ? QStringLiteral(" am") : QStringLiteral(" pm");
        if (hour == 0)
            hour = 12;
        else if (hour > 12)
            hour -= 12;
    }
    return calendar::TwoDigits(hour) + QLatin1Char(':') + calendar::TwoDigits(minute) + suffix;
}

namespace {

// The platform's sixteen standard colours in its colour list's order.
constexpr std::array<NamedColour, 16> kColours{{
    {"Black", Colour::fromRgb(0x000000)},
    {"Maroon", Colour::fromRgb(0x800000)},
    {"Green", Colour::fromRgb(0x008000)},
    {"Olive", Colour::fromRgb(0x808000)},
    {"Navy", Colour::fromRgb(0x000080)},
    {"Purple", Colour::fromRgb(0x800080)},
    {"Teal", Colour::fromRgb(0x008080)},
    {"Gray", Colour::fromRgb(0x808080)},
    {"Silver", Colour::fromRgb(0xC0C0C0)},
    {"Red", Colour::fromRgb(0xFF0000)},
    {"Lime", Colour::fromRgb(0x00FF00)},
    {"Yellow", Colour::fromRgb(0xFFFF00)},
    {"Blue", Colour::fromRgb(0x0000FF)},
    {"Fuchsia", Colour::fromRgb(0xFF00FF)},
    {"Aqua", Colour::fromRgb(0x00FFFF)},
    {"White", Colour::fromRgb(0xFFFFFF)},
}};

} // namespace

std::span<const NamedColour> ReportColourList()
{
    return kColours;
}

std::optional<Colour> ReportColourNamed(const QString& name)
{
    for (const NamedColour& c : kColours)
        if (name.trimmed().compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.colour;
    return std::nullopt;
}

} // namespace print
