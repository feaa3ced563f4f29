#include "print/report_input.h"

#include "calendar/calendar_arith.h"
#include "print/print_colours.h"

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
    {"Black", kBlack},
    {"Maroon", kMaroon},
    {"Green", kGreen},
    {"Olive", kOlive},
    {"Navy", kNavy},
    {"Purple", kPurple},
    {"Teal", kTeal},
    {"Gray", kGrey},
    {"Silver", kSilver},
    {"Red", kRed},
    {"Lime", kLime},
    {"Yellow", kYellow},
    {"Blue", kBlue},
    {"Fuchsia", kFuchsia},
    {"Aqua", kAqua},
    {"White", kWhite},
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
