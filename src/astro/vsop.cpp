#include "astro/vsop.h"

#include "vsop87/earth.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace astro {

namespace {

VsopTerm termOf(std::span<const std::span<const VsopTerm>> series, int index, int power)
{
    if (power < 0 || power >= static_cast<int>(series.size()))
        return {};
    const std::span<const VsopTerm> terms = series[static_cast<std::size_t>(power)];
    if (index < 0 || index >= static_cast<int>(terms.size()))
        return {};
    return terms[static_cast<std::size_t>(index)];
}

// The terms of a coordinate in double precision, laid out for the loop:
// the tables' long doubles would cost a conversion per term, and the
// series does not need more than double precision (its own accuracy is
// about 1e-8).
struct PackedSeries {
    struct Term {
        double a, b, c;
    };
    std::vector<std::vector<Term>> powers;

    explicit PackedSeries(std::span<const std::span<const VsopTerm>> tables)
    {
        for (const std::span<const VsopTerm> power : tables) {
            std::vector<Term>& terms = powers.emplace_back();
            terms.reserve(power.size());
            for (const VsopTerm& t : power)
                terms.push_back({static_cast<double>(t.a), static_cast<double>(t.b), static_cast<double>(t.c)});
        }
    }
};

const PackedSeries& packed(std::span<const std::span<const VsopTerm>> tables)
{
    // One packed copy per table set (the Earth's three coordinates).
    static std::mutex mutex;
    static std::vector<std::pair<const void*, std::unique_ptr<PackedSeries>>> cache;
    const std::lock_guard lock(mutex);
    for (const auto& [key, series] : cache)
        if (key == tables.data())
            return *series;
    cache.emplace_back(tables.data(), std::make_unique<PackedSeries>(tables));
    return *cache.back().second;
}

Real polynomial(const Real (&sums)[6], Real tau)
{
    return ((((sums[5] * tau + sums[4]) * tau + sums[3]) * tau + sums[2]) * tau + sums[1]) * tau + sums[0];
}

} // namespace

Real TVSOP::Evaluate(Coordinate coordinate, TermOf term, Real tau) const
{
    // S_p = sum of A cos(B + C tau) for each power p of tau; the list of a
    // power ends with its table, or term by term at the first term that
    // contributes exactly nothing.
    Real sums[6] = {};
    const std::span<const std::span<const VsopTerm>> tables = Tables(coordinate);
    if (!tables.empty()) {
        const PackedSeries& series = packed(tables);
        const double t = static_cast<double>(tau);
        for (std::size_t p = 0; p < series.powers.size() && p < 6; ++p) {
            double sum = 0;
            for (const PackedSeries::Term& k : series.powers[p])
                sum += k.a * std::cos(k.b + k.c * t);
            sums[p] = sum;
        }
        return polynomial(sums, tau) * 1e-8L;
    }
    for (int p = 0; p < 6; ++p) {
        for (int i = 0;; ++i) {
            const VsopTerm t = (this->*term)(i, p);
            const Real contribution = t.a * std::cos(t.b + t.c * tau);
            if (contribution == 0)
                break;
            sums[p] += contribution;
        }
    }
    return polynomial(sums, tau) * 1e-8L;
}

Real TVSOP::Longitude(Real tau) const { return Evaluate(Coordinate::Longitude, &TVSOP::LongitudeTerm, tau); }
Real TVSOP::Latitude(Real tau) const { return Evaluate(Coordinate::Latitude, &TVSOP::LatitudeTerm, tau); }
Real TVSOP::Radius(Real tau) const { return Evaluate(Coordinate::Radius, &TVSOP::RadiusTerm, tau); }

VsopTerm TVSOPEarth::LongitudeTerm(int index, int power) const { return termOf(LongitudeSeries(), index, power); }
VsopTerm TVSOPEarth::LatitudeTerm(int index, int power) const { return termOf(LatitudeSeries(), index, power); }
VsopTerm TVSOPEarth::RadiusTerm(int index, int power) const { return termOf(RadiusSeries(), index, power); }

std::span<const std::span<const VsopTerm>> TVSOPEarth::LongitudeSeries() { return vsop87::EarthLongitude(); }
std::span<const std::span<const VsopTerm>> TVSOPEarth::LatitudeSeries() { return vsop87::EarthLatitude(); }
std::span<const std::span<const VsopTerm>> TVSOPEarth::RadiusSeries() { return vsop87::EarthRadius(); }

std::span<const std::span<const VsopTerm>> TVSOPEarth::Tables(Coordinate coordinate) const
{
    switch (coordinate) {
    case Coordinate::Longitude: return vsop87::EarthLongitude();
    case Coordinate::Latitude: return vsop87::EarthLatitude();
    case Coordinate::Radius: return vsop87::EarthRadius();
    }
    return {};
}

} // namespace astro
