#pragma once
// The names the program gives itself on the desktop, and the names it gives
// the months and the days.

namespace app {

// Sets the application name ("Orvane 2003"), which the desktop shows for
// the program and X11 gives as the window's class (the desktop file's
// StartupWMClass), the desktop file's id ("org.orvane.Orvane") and no
// display name: Qt appends a display name to every
// window title ("Print Preview — Orvane 2003"), and each window's title is
// the program's own text, the compact caption of the small window included.
void NameApplication();

// Makes the C locale the default of every widget made from now on, whatever
// the desktop's locale: the date fields and calendars show and read dates in
// the program's own English month and day names, as its data files, its
// reports and orvane-cli do, instead of "21 Juni 2026" among English texts.
void UseProgramDateNames();

} // namespace app
