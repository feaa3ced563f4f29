#pragma once
// The text of an injected moment, "YYYY-MM-DD HH:MM:SS" (ORVANE_NOW, --now),
// read without Qt so that orvane-cli's front program and the clock share it.

#include <optional>
#include <string_view>

namespace platform {

struct NowFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads "YYYY-MM-DD", optionally followed by a blank or 'T' and "H:MM" or
// "H:MM:SS" (hour of one or two digits), with ASCII blanks around. Nothing
// when the text is not so, or names a date or time that does not exist.
[[nodiscard]] std::optional<NowFields> ParseNowText(std::string_view text) noexcept;

} // namespace platform
