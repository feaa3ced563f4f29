#include "tools/conversions.h"

#include "platform/numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tools {

namespace {

using Real = long double;

// One entry of a factor table: multiply by `factor`, or divide by it.
struct Factor {
    Real factor;
    bool divide = false;
};
constexpr Factor Div(Real f) { return {f, true}; }
constexpr Factor kSame{1.0L};

template <std::size_t N>
using Table = Factor[N][N];

// Rows: from; columns: to (mi, km, in, ft, yd, mm, m, cm).
constexpr Table<8> kDistance = {
    {kSame, {1.609344L}, {63360L}, {5280L}, {1760L}, {1609344L}, {1609.344L}, {160934L}},
    {Div(1.609344L), kSame, {39370.1L}, {3280.84L}, {1093.61L}, {1000000L}, {1000L}, {100000L}},
    {Div(63360L), {2.54e-5L}, kSame, {0.0833333L}, {0.0277777L}, {25.4L}, {0.0254L}, {2.54L}},
    {{0.0001893939L}, {3.048e-4L}, {12L}, kSame, {0.33333333L}, {304.8L}, {0.3048L}, {30.48L}},
    {{0.0005681818L}, {9.144e-4L}, {36L}, {3L}, kSame, {914.4L}, {0.9144L}, {91.44L}},
    {{6.2137003e-7L}, {1e-6L}, {0.039370079L}, {0.0032808399L}, {0.0010936133L}, kSame, {0.001L}, {0.1L}},
    {{0.00062137003L}, {0.001L}, {39.3701L}, {3.28084L}, {1.09361L}, {1000L}, kSame, {100L}},
    {{6.2137e-6L}, {1e-5L}, {0.393701L}, {0.0328084L}, {0.0109361L}, {10L}, {0.01L}, kSame},
};

// pt, gal, L
constexpr Table<3> kVolume = {
    {kSame, Div(8.000008451L), {0.568L}},
    {{8.000008451L}, kSame, {4.546L}},
    {Div(0.568L), Div(4.546L), kSame},
};

// oz, gr, lb, kg, t, st
constexpr Table<6> kWeight = {
    {kSame, {28.349519998L}, {0.0624999931L}, {0.02834952L}, {2.834952e-5L}, Div(224L)},
    {{0.0352739658L}, kSame, {0.00220462262L}, {0.001L}, {1e-6L}, Div(6350.4L)},
    {{16.0000018L}, {453.59237L}, kSame, {0.45359237L}, {0.00045359237L}, Div(14L)},
    {{35.2739658L}, {1000L}, {2.20462262L}, kSame, {0.001L}, Div(6.3504L)},
    {{35273.96584L}, {1000000L}, {2204.622622L}, {1000L}, kSame, Div(0.0063504L)},
    {{224L}, {6350.4L}, {14L}, {6.3504L}, {0.0063504L}, kSame},
};

// mi², km², ft², m², in², yd², acr, Ha
constexpr Table<8> kArea = {
    {kSame, {2.58999L}, {2.78784e7L}, {2.58999e6L}, {4.01449e9L}, {3.0976e6L}, {639.993L}, {258.999L}},
    {{0.386102L}, kSame, {10763900L}, {1000000L}, {1.55e9L}, {1195990L}, {247.103L}, {100L}},
    {{3.58701e-8L}, {9.2903e-8L}, kSame, {0.092903L}, {144L}, {0.111111L}, {2.29566e-5L}, {9.2903e-6L}},
    {{3.86102e-7L}, {1e-6L}, {10.7639L}, kSame, {1550L}, {1.19599L}, {2.47103e-4L}, {1e-4L}},
    {{2.49098e-10L}, {6.4516e-10L}, {0.00694444L}, {6.4516e-4L}, kSame, {7.71605e-4L}, {1.59421e-7L}, {6.4516e-8L}},
    {{3.22831e-7L}, {8.36127e-7L}, {9L}, {0.836127L}, {1296L}, kSame, {2.06609e-4L}, {8.36127e-5L}},
    {{0.00156252L}, {0.0040469L}, {43560.5L}, {4046.9L}, {6272710L}, {4840.05L}, kSame, {0.40469L}},
    {{0.00386102L}, {0.01L}, {107639L}, {10000L}, {15500000L}, {11959.9L}, {2.47103L}, kSame},
};

// mph, kph, fps, mps, kn, Ma
constexpr Table<6> kVelocity = {
    {kSame, {1.60934L}, {1.46667L}, {0.44704L}, {0.868976L}, {0.0013487L}},
    {{0.621371L}, kSame, {0.911344L}, {0.277778L}, {0.539957L}, {8.38043e-4L}},
    {{0.681818L}, {1.09728L}, kSame, {0.3048L}, {0.592484L}, {9.19568e-4L}},
    {{2.23694L}, {3.6L}, {3.28084L}, kSame, {1.94384L}, {0.00301696L}},
    {{1.15078L}, {1.852L}, {1.68781L}, {0.514444L}, kSame, {0.00155206L}},
    {{741.455L}, {1193.26L}, {1087.47L}, {331.46L}, {644.307L}, kSame},
};

template <std::size_t N>
std::vector<double> applyTable(const Table<N>& table, int from, double value)
{
    std::vector<double> out;
    out.reserve(N);
    const Real v = value;
    for (std::size_t to = 0; to < N; ++to) {
        if (static_cast<int>(to) == from) {
            out.push_back(value);
            continue;
        }
        const Factor& f = table[from][to];
        out.push_back(static_cast<double>(f.divide ? v / f.factor : v * f.factor));
    }
    return out;
}

std::vector<double> temperature(int from, double value)
{
    const Real v = value;
    switch (from) {
    case 0: return {value, static_cast<double>(v * 1.8L + 32), static_cast<double>(v + 273.15L)};
    case 1: return {static_cast<double>((v - 32) * 0.55555555555555555556L), value,
                    static_cast<double>((v + 459.67L) / 1.8L)};
    case 2: return {static_cast<double>(v - 273.15L), static_cast<double>((v - 273.15L) * 1.8L + 32), value};
    default: return {};
    }
}

} // namespace

QStringList UnitCaptions(Family family)
{
    switch (family) {
    case Family::Temperature: return {"Centigrade", "Fahrenheit", "Kelvin"};
    case Family::Distance:
        return {"Miles", "Kilometres", "Inches", "Feet", "Yards", "Millimetres", "Metres", "Centimetres"};
    case Family::Volume: return {"Pints", "Gallons", "Litres"};
    case Family::Weight: return {"Ounces", "Grams", "Pounds", "Kilograms", "Tonnes (Metric)", "Stones"};
    case Family::Area:
        return {"Sq. Miles", "Sq. Kilometres", "Sq. Feet", "Sq. Metres", "Sq. Inches", "Sq. Yards", "Acres", "Hectares"};
    case Family::Velocity: return {"Mile/Hour", "Km/Hour", "Feet/Second", "Metres/Second", "Knots", "Mach"};
    }
    return {};
}

QStringList UnitLabels(Family family)
{
    const QString deg = QString(QChar(0xBA));
    const QString sq = QString(QChar(0xB2));
    switch (family) {
    case Family::Temperature: return {deg + "C", deg + "F", deg + "K"};
    case Family::Distance: return {"mi", "km", "in", "ft", "yd", "mm", "m", "cm"};
    case Family::Volume: return {"pt", "gal", "L"};
    case Family::Weight: return {"oz", "gr", "lb", "kg", "t", "st"};
    case Family::Area: return {"mi" + sq, "km" + sq, "ft" + sq, "m" + sq, "in" + sq, "yd" + sq, "acr", "Ha"};
    case Family::Velocity: return {"mph", "kph", "fps", "mps", "kn", "Ma"};
    }
    return {};
}

std::vector<double> Convert(Family family, int fromUnit, double value)
{
    const auto count = UnitCaptions(family).size();
    if (fromUnit < 0 || fromUnit >= count)
        return {};
    switch (family) {
    case Family::Temperature: return temperature(fromUnit, value);
    case Family::Distance: return applyTable(kDistance, fromUnit, value);
    case Family::Volume: return applyTable(kVolume, fromUnit, value);
    case Family::Weight: return applyTable(kWeight, fromUnit, value);
    case Family::Area: return applyTable(kArea, fromUnit, value);
    case Family::Velocity: return applyTable(kVelocity, fromUnit, value);
    }
    return {};
}

double ParseInput(const QString& text)
{
    return platform::parseDecimal(text).value_or(0.0);
}

QString FormatOutput(double x, int precision)
{
    const int p = precision < kMinPrecision ? kMinPrecision : (precision > kMaxPrecision ? kMaxPrecision : precision);
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // As printf's "%3.*f" in the C locale, whatever the desktop's locale:
    // the exact binary value rounded, halves to even, with a decimal point,
    // at least three characters wide.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, p);
    if (error != std::errc())
        return QStringLiteral("INF");
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    if (text.size() < 3)
        text = text.rightJustified(3, QLatin1Char(' '));
    return text;
}

QStringList ConvertText(Family family, int fromUnit, const QString& input, int precision)
{
    QStringList out;
    for (double x : Convert(family, fromUnit, ParseInput(input)))
        out << FormatOutput(x, precision);
    return out;
}

} // namespace tools
