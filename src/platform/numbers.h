#pragma once
// Reading numbers typed by people or stored as text in data files.

#include <QString>

#include <optional>

namespace platform {

// A decimal number: optional blanks, a sign, digits with at most one decimal
// point, and an optional exponent ("E" or "e"). Anything else, and numbers
// beyond a double's range, give nothing. Texts over 400 characters give
// nothing without being scanned.
[[nodiscard]] std::optional<double> parseDecimal(const QString& text);

} // namespace platform

namespace platform {

// Makes the C library format and read numbers with the C locale's decimal
// point, whatever the desktop's locale: the window's figures (conversions,
// margins, coordinates) then use one point everywhere, as its files,
// reports and orvane-cli do. Qt sets the C library's locale from the
// environment when the application object is made; call this after that.
void UseProgramNumberFormat();

} // namespace platform
