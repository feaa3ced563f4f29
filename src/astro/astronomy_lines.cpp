#include "astro/astronomy_lines.h"

#include <cstddef>
#include <iterator>

namespace astro {

namespace {

constexpr int kTops[kAstronomyLineCount] = {4,   18,  32,  72,  86,  100, 114, 128, 142, 172, 186, 200,
                                            214, 228, 242, 256, 286, 300, 314, 328, 342, 356, 384};

} // namespace

int AstronomyLineTop(AstronomyLine line)
{
    const auto i = static_cast<std::size_t>(line);
    return i < std::size(kTops) ? kTops[i] : 0;
}

} // namespace astro
