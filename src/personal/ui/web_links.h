#pragma once
// What the personal pages hand to the desktop: web pages, "mailto:" and
// "tel:" addresses and files go to the desktop's handler for them. Each page
// keeps the opener in a member that tests replace.

#include <QString>

#include <functional>

class QUrl;

namespace personal {

// Opens an address with the desktop's handler; false when none could be started.
using UrlOpener = std::function<bool(const QUrl&)>;

// QDesktopServices::openUrl.
[[nodiscard]] UrlOpener DesktopUrlOpener();

// The web address of a link button: key `key` of section "Web" in news.ini
// of the program folder ("Chronicle", "History", ...); empty when not set.
[[nodiscard]] QString WebAddress(const QString& programFolder, const QString& key);

} // namespace personal
