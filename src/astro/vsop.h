#pragma once
// VSOP87 planetary series: a base class that evaluates a series from its
// terms, and the Earth's complete VSOP87D series (heliocentric, equinox of
// date).

#include "astro/ah_math.h"
#include "vsop87/earth.h"

#include <span>
#include <type_traits>

namespace astro {

// One term A cos(B + C tau), in the tables' own precision.
using VsopTerm = vsop87::Term;
static_assert(std::is_same_v<decltype(VsopTerm::a), Real>);

class TVSOP {
public:
    virtual ~TVSOP() = default;

    // The term `index` of the series of power `power` of tau; zeros past the
    // end of that power's list.
    [[nodiscard]] virtual VsopTerm LongitudeTerm(int index, int power) const = 0;
    [[nodiscard]] virtual VsopTerm LatitudeTerm(int index, int power) const = 0;
    [[nodiscard]] virtual VsopTerm RadiusTerm(int index, int power) const = 0;

    // Heliocentric longitude and latitude (radian) and radius (AU) for tau,
    // Julian millennia from J2000.
    [[nodiscard]] Real Longitude(Real tau) const;
    [[nodiscard]] Real Latitude(Real tau) const;
    [[nodiscard]] Real Radius(Real tau) const;

protected:
    enum class Coordinate { Longitude = 0, Latitude = 1, Radius = 2 };
    // A series held in tables hands them over here (one list of terms per
    // power of tau), so that evaluating skips the term-by-term calls; the
    // result is the same. Empty: evaluated term by term.
    [[nodiscard]] virtual std::span<const std::span<const VsopTerm>> Tables(Coordinate) const { return {}; }

private:
    using TermOf = VsopTerm (TVSOP::*)(int, int) const;
    [[nodiscard]] Real Evaluate(Coordinate coordinate, TermOf term, Real tau) const;
};

class TVSOPEarth final : public TVSOP {
public:
    [[nodiscard]] VsopTerm LongitudeTerm(int index, int power) const override;
    [[nodiscard]] VsopTerm LatitudeTerm(int index, int power) const override;
    [[nodiscard]] VsopTerm RadiusTerm(int index, int power) const override;

    // The tables of each power: L0-L5, B0-B4, R0-R5.
    [[nodiscard]] static std::span<const std::span<const VsopTerm>> LongitudeSeries();
    [[nodiscard]] static std::span<const std::span<const VsopTerm>> LatitudeSeries();
    [[nodiscard]] static std::span<const std::span<const VsopTerm>> RadiusSeries();

protected:
    [[nodiscard]] std::span<const std::span<const VsopTerm>> Tables(Coordinate coordinate) const override;
};

} // namespace astro
