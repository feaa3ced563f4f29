#pragma once
// The day/night world map: where the Sun is up, found on a grid of whole
// degrees by asking for its altitude, stretched over the map picture,
// smoothed, and the night half of the sea and land drawn darker.
//
// The map picture is a plate carree of 360 degrees of longitude from 180
// west at its left edge and 180 degrees of latitude from 90 north at its
// top, sea pure blue (0, 0, 255) and land pure green (0, 255, 0). Pixels of
// any other colour (coastlines, labels) are never darkened.

#include "worldtime/place_zones.h"
#include "worldtime/worldtime_settings.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace astro {
class AstroLibrary;
}

namespace worldtime {

// Whether the Sun stands at or above the horizon (altitude >= 0) at a
// place: latitude north positive, longitude west positive, whole degrees.
using SunUpSampler = std::function<bool(int latitudeDeg, int longitudeWestDeg)>;

inline constexpr int kDayGridColumns = 361; // column i (from 1): longitude 181 - i, west positive
inline constexpr int kDayGridRows = 181;    // row r (from 1): latitude 91 - r
inline constexpr int kMapWidth = 567;
inline constexpr int kMapHeight = 407;
inline constexpr char kWorldMapFileName[] = "Backgrounds\\World Map 2.bmp";

[[nodiscard]] constexpr int LongitudeOfColumn(int column) { return 181 - column; }
[[nodiscard]] constexpr int LatitudeOfRow(int row) { return 91 - row; }

// One day flag per whole degree.
class DayGrid {
public:
    [[nodiscard]] bool day(int column, int row) const { return m_cells[index(column, row)] != 0; }
    void set(int column, int row, bool day) { m_cells[index(column, row)] = day ? 1 : 0; }

private:
    [[nodiscard]] static std::size_t index(int column, int row)
    {
        return static_cast<std::size_t>((row - 1) * kDayGridColumns + (column - 1));
    }
    std::vector<std::uint8_t> m_cells = std::vector<std::uint8_t>(kDayGridColumns * kDayGridRows, 0);
};

// Samples the odd columns (longitudes 180 W, 178 W, ... 180 E): latitude 90
// first (the column's top state), then every 9 degrees down to -90, each
// sample standing for the 9 rows ending at it. At the first sample that
// differs from the top, the 8 rows above it are asked one by one, and every
// row below takes that sample's state (the column's bottom state) without
// further calls. A column in which nothing differs keeps its top state all
// the way down (21 calls).
//
// Each even column lies between two sampled ones and takes, from the one
// to its east, the top state above row n and the bottom state from row n
// down, n being the mean of the two columns' boundary rows rounded to
// nearest, halves to even. A column's boundary row is the last row whose
// state differs from the row above (row 181, latitude -90, included); a
// column without one lends the other column's row.
[[nodiscard]] DayGrid SampleDayGrid(const SunUpSampler& sunUp);

// Day flags per pixel of the map picture.
struct PixelDayGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> day; // row by row
    [[nodiscard]] bool at(int x, int y) const
    {
        return day[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
};

// The 360 x 180 degrees of the grid (columns 1-360, rows 1-180) stretched
// onto width x height pixels, each pixel taking the degree it falls in.
[[nodiscard]] PixelDayGrid StretchDayGrid(const DayGrid& grid, int width, int height);

// Every interior pixel, in scan order, takes the median of its 3 x 3
// neighbourhood; the grid is updated in place, so each pixel sees the
// already smoothed pixels above and to its left.
void MedianSmooth(PixelDayGrid& grid);

// The map picture with its night pixels darkened: pure blue becomes
// (0, 0, 128) and pure green (0, 128, 0); every other colour stays.
// `day` must have the picture's size (else the picture is returned as it is).
[[nodiscard]] QImage ShadeNight(const QImage& map, const PixelDayGrid& day);

// The whole computation for a map picture of any size: sampling, stretching
// onto the picture, smoothing and shading. A null picture gives a null
// image (and asks nothing).
[[nodiscard]] QImage DayNightMap(const QImage& map, const SunUpSampler& sunUp);

// The map picture of a program folder; a null image when it is missing or
// cannot be read.
[[nodiscard]] QImage LoadWorldMap(const QString& programFolder);

// Asks the astronomy module's `NowTimes` for the Sun's altitude at a Julian
// date of the home clock (with the home's offset and daylight-saving flag,
// as the module takes them). A call the module refuses, or no module,
// counts as day, so that a failing module leaves the plain map.
[[nodiscard]] SunUpSampler LibrarySunSampler(const astro::AstroLibrary& library, double localJulianDate,
                                             double utcOffsetHours, bool inDstNow);

// The home's offset from UTC at a reading of its clock, as the sampler takes
// it. In mode 0 a home whose zone the system knows gives the zone's offset
// at that very moment (daylight saving included, `inDst` false), so the
// shading moves at the minute the clocks change; otherwise the record's
// standard offset with `ruleDst`, the home's daylight-saving flag.
struct HomeClockOffset {
    double utcOffsetHours = 0;
    bool inDst = false;
    auto operator<=>(const HomeClockOffset&) const = default;
};
[[nodiscard]] HomeClockOffset HomeClockOffsetAt(const PlaceZone& zone, double standardOffsetHours, DaylightMode dstMode,
                                                const QDateTime& clock, bool ruleDst);

} // namespace worldtime
