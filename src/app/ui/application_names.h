#pragma once
// The names the program gives itself on the desktop.

namespace app {

// Sets the application name ("Orvane 2003"), which the desktop shows for
// the program, and no display name: Qt appends a display name to every
// window title ("Print Preview — Orvane 2003"), and each window's title is
// the program's own text, the compact caption of the small window included.
void NameApplication();

} // namespace app
