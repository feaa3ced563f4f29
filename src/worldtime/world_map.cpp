/*
 * Works out where the Sun is up on a whole-degree grid and darkens the night part of a
 * sea-and-land map picture. DayNightMap runs the path: SampleDayGrid asks the SunUpSampler on
 * every other column and fills the columns between, StretchDayGrid maps the 360 x 180 degrees onto
 * the picture's pixels, MedianSmooth evens the edge in place, and ShadeNight recolours only the
 * sea and land pixels that are night. LibrarySunSampler builds the sampler from the astronomy
 * library, and HomeClockOffsetAt gives the offset and daylight flag it is built with.
 */
#include "worldtime/world_map.h"

#include "platform/image_file.h"

#include "astro/astro_library.h"
#include "platform/program_folder.h"

#include <optional>

namespace worldtime {

namespace {

constexpr int kSampleStep = 9;   // degrees between samples down a column
constexpr int kShownColumns = 360; // the picture leaves out column 361 (180 E, the same meridian as column 1)
constexpr int kShownRows = 180;  // and row 181 (the south pole)

constexpr QRgb kSea = 0x0000FF;
constexpr QRgb kLand = 0x00FF00;
constexpr QRgb kNightSea = 0x000080;
constexpr QRgb kNightLand = 0x008000;

// The mean of two rows rounded to nearest, halves to the even row.
int meanRow(int a, int b)
{
    const int sum = a + b;
    // This is floor division, because C++ division truncates toward zero. Example: rows 100 and
    // 103 sum to 203, lower is 101, which is odd, so the result is 102; rows 100 and 101 give 100.
    const int lower = sum >= 0 ? sum / 2 : (sum - 1) / 2;
    if (sum % 2 == 0)
        return lower;
    return lower % 2 == 0 ? lower : lower + 1;
}

// The last row whose state differs from the row above; nothing for a
// column of one state.
std::optional<int> boundaryRow(const DayGrid& g, int column)
{
    // Scanning upward from the bottom finds the lowest change, so a column that changes state
    // twice reports the change nearer the south pole; results lie in 2..181.
    for (int r = kDayGridRows; r >= 2; --r)
        if (g.day(column, r) != g.day(column, r - 1))
            return r;
    return std::nullopt;
}

void fillEvenColumn(DayGrid& g, int column, std::optional<int> westBoundary, std::optional<int> eastBoundary,
                    bool top, bool bottom)
{
    std::optional<int> n;
    if (westBoundary && eastBoundary)
        n = meanRow(*westBoundary, *eastBoundary);
    else
        n = eastBoundary ? eastBoundary : westBoundary;
    // Without any boundary the split lies past the last row, so every row takes the east column's
    // top state.
    const int split = n && *n >= 1 ? *n : kDayGridRows + 1;
    for (int r = 1; r <= kDayGridRows; ++r)
        g.set(column, r, r < split ? top : bottom);
}

} // namespace

DayGrid SampleDayGrid(const SunUpSampler& sunUp)
{
    DayGrid g;
    std::optional<int> westBoundary;
    // Odd columns 1, 3, ... 361 are sampled, 181 of them; each even column is filled once its east
    // neighbour is done, using the boundary carried from its west neighbour.
    for (int i = 1; i <= kDayGridColumns; i += 2) {
        const int lon = LongitudeOfColumn(i);
        const bool top = sunUp(90, lon);
        g.set(i, 1, top);
        bool bottom = top;
        bool changed = false;
        // Samples fall on rows 10, 19, ... 181, twenty after the top one, so the last sample lands
        // exactly on the south pole.
        for (int row = 1 + kSampleStep; row <= kDayGridRows; row += kSampleStep) {
            // After the first change the rest of the column takes the bottom state with no further
            // calls, so a second change lower down is not seen.
            if (changed) {
                for (int r = row - kSampleStep + 1; r <= row; ++r)
                    g.set(i, r, bottom);
                continue;
            }
            const bool state = sunUp(LatitudeOfRow(row), lon);
            if (state == top) {
                for (int r = row - kSampleStep + 1; r <= row; ++r)
                    g.set(i, r, state);
                continue;
            }
            // The change lies within the last 9 degrees: ask each of them.
            for (int k = 1; k < kSampleStep; ++k)
                g.set(i, row - k, sunUp(LatitudeOfRow(row - k), lon));
            g.set(i, row, state);
            bottom = state;
            changed = true;
        }
        // Read back from the grid just filled, so the rows refined one by one set the exact
        // boundary.
        const std::optional<int> boundary = boundaryRow(g, i);
        if (i > 1)
            fillEvenColumn(g, i - 1, westBoundary, boundary, top, bottom);
        // A column without a boundary clears the carried one, so the next even column uses only
        // its east neighbour's row.
        if (boundary)
            westBoundary = boundary;
        else
            westBoundary.reset();
    }
    return g;
}

PixelDayGrid StretchDayGrid(const DayGrid& grid, int width, int height)
{
    PixelDayGrid out;
    if (width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    out.day.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<int> columnOf(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columnOf[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * kShownColumns / width) + 1;
    std::size_t k = 0;
    for (int y = 0; y < height; ++y) {
        const int row = static_cast<int>(static_cast<long long>(y) * kShownRows / height) + 1;
        for (int x = 0; x < width; ++x)
            out.day[k++] = grid.day(columnOf[static_cast<std::size_t>(x)], row) ? 1 : 0;
    }
    return out;
}

void MedianSmooth(PixelDayGrid& grid)
{
    const int w = grid.width;
    const int h = grid.height;
    if (w < 3 || h < 3)
        return;
    auto cell = [&](int x, int y) -> std::uint8_t& {
        return grid.day[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    };
    // The flags are 0 or 1, so the median of nine is "at least five are 1".
    // columnSum[x] holds the three flags of column x around the current row,
    // kept up to date as pixels of the row change.
    std::vector<int> columnSum(static_cast<std::size_t>(w));
    for (int y = 1; y < h - 1; ++y) {
        // Sums are rebuilt for each row from the current flags, so the row above already holds
        // smoothed values; border rows and columns are never changed.
        for (int x = 0; x < w; ++x)
            columnSum[static_cast<std::size_t>(x)] = cell(x, y - 1) + cell(x, y) + cell(x, y + 1);
        for (int x = 1; x < w - 1; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            const int total = columnSum[ux - 1] + columnSum[ux] + columnSum[ux + 1];
            const std::uint8_t median = total >= 5 ? 1 : 0;
            std::uint8_t& c = cell(x, y);
            if (median != c) {
                // Keeps column x's sum right for pixel x + 1, whose window still covers column x.
                columnSum[ux] += median - c;
                c = median;
            }
        }
    }
}

QImage ShadeNight(const QImage& map, const PixelDayGrid& day)
{
    QImage out = map.convertToFormat(QImage::Format_RGB32);
    // A size mismatch still returns the RGB32 copy, unshaded.
    if (out.width() != day.width || out.height() != day.height)
        return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (day.at(x, y))
                continue;
            // The alpha byte is masked off for the comparison and set opaque on write.
            const QRgb rgb = line[x] & 0xFFFFFF;
            if (rgb == kSea)
                line[x] = 0xFF000000 | kNightSea;
            else if (rgb == kLand)
                line[x] = 0xFF000000 | kNightLand;
        }
    }
    return out;
}

QImage DayNightMap(const QImage& map, const SunUpSampler& sunUp)
{
    if (map.isNull())
        return {};
    PixelDayGrid pixels = StretchDayGrid(SampleDayGrid(sunUp), map.width(), map.height());
    MedianSmooth(pixels);
    return ShadeNight(map, pixels);
}

QImage LoadWorldMap(const QString& programFolder)
{
    QImage map = platform::readImageFile(platform::resolvePath(programFolder, QString::fromLatin1(kWorldMapFileName)));
    return map;
}

SunUpSampler LibrarySunSampler(const astro::AstroLibrary& library, double localJulianDate, double utcOffsetHours,
                               bool inDstNow)
{
    // The sampler keeps a reference to library, so library must outlive every call of it. No
    // result, or a non-negative fifth value, counts as day.
    return [&library, localJulianDate, utcOffsetHours, inDstNow](int latitudeDeg, int longitudeWestDeg) {
        const std::optional<OzNowResult> r =
            library.nowTimes({inDstNow ? 1 : 0, 0, localJulianDate, static_cast<double>(latitudeDeg),
                              static_cast<double>(longitudeWestDeg), utcOffsetHours});
        return !r || r->values[4] >= 0.0;
    };
}

HomeClockOffset HomeClockOffsetAt(const PlaceZone& zone, double standardOffsetHours, DaylightMode dstMode,
                                  const QDateTime& clock, bool ruleDst)
{
    // The zone path converts the home's clock reading to UTC and reads the zone's offset at that
    // instant; that offset already includes daylight saving, so the flag is false. If either step
    // gives nothing, the standard offset and ruleDst are used.
    if (FollowsRules(dstMode) && zone.valid()) {
        if (const std::optional<qint64> utc = zone.utcOfLocal(clock.date(), clock.time())) {
            if (const std::optional<PlaceZone::Reading> r = zone.at(*utc))
                return {r->offsetSeconds / 3600.0, false};
        }
    }
    return {standardOffsetHours, ruleDst};
}

} // namespace worldtime
