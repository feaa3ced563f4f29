#pragma once
// The addresses of the link buttons. The pages open them (and "mailto:" and
// "tel:" addresses and files) through the platform's UrlOpener.

#include <QString>

namespace personal {

// The web address of a link button: key `key` of section "Web" in news.ini
// of the program folder ("Chronicle", "History", ...); empty when not set.
[[nodiscard]] QString WebAddress(const QString& programFolder, const QString& key);

} // namespace personal
