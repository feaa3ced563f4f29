#pragma once
// The colours of the printed pages: the colour value every layout draws with,
// and the platform's sixteen standard colours, the only colours the layouts
// and the report colour list use.

#include <QString>

#include <compare>
#include <cstdint>

namespace print {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // 0xRRGGBB.
    [[nodiscard]] constexpr std::uint32_t rgb() const noexcept
    {
        return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
    }
    [[nodiscard]] static constexpr Colour fromRgb(std::uint32_t rgb) noexcept
    {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb)};
    }
    // "#RRGGBB" in capital hex digits.
    [[nodiscard]] QString name() const;

    auto operator<=>(const Colour&) const = default;
};

inline constexpr Colour kBlack = Colour::fromRgb(0x000000);
inline constexpr Colour kMaroon = Colour::fromRgb(0x800000);
inline constexpr Colour kGreen = Colour::fromRgb(0x008000);
inline constexpr Colour kOlive = Colour::fromRgb(0x808000);
inline constexpr Colour kNavy = Colour::fromRgb(0x000080);
inline constexpr Colour kPurple = Colour::fromRgb(0x800080);
inline constexpr Colour kTeal = Colour::fromRgb(0x008080);
inline constexpr Colour kGrey = Colour::fromRgb(0x808080);
inline constexpr Colour kSilver = Colour::fromRgb(0xC0C0C0);
inline constexpr Colour kRed = Colour::fromRgb(0xFF0000);
inline constexpr Colour kLime = Colour::fromRgb(0x00FF00);
inline constexpr Colour kYellow = Colour::fromRgb(0xFFFF00);
inline constexpr Colour kBlue = Colour::fromRgb(0x0000FF);
inline constexpr Colour kFuchsia = Colour::fromRgb(0xFF00FF);
inline constexpr Colour kAqua = Colour::fromRgb(0x00FFFF);
inline constexpr Colour kWhite = Colour::fromRgb(0xFFFFFF);

} // namespace print
