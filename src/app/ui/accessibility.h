#pragma once
// What the window's own widgets tell a screen reader beyond Qt's defaults:
//  - a month grid is a table: a row of weekday column headers, then the six
//    week rows of day cells, each cell named by its full date and what the
//    grid shows for it, selected and focused with the selected day;
//  - a combo box is named by its label (its buddy or accessible name) and
//    gives its current entry as its value, as the other fields do (Qt's own
//    combo box on Linux gives the current entry as its name).
//  - the page control's rows of tabs are a page tab list of page tabs, the
//    current page's tab selected;
//  - a widget with the property kAccessibleRoleProperty (an int, a
//    QAccessible::Role) has that role: a clock face drawn by the program is
//    QAccessible::Graphic, a picture, not a filler.
// installAccessibility() registers them with Qt's accessibility; it is
// called once by the window and may be called again.

namespace app {

inline constexpr char kAccessibleRoleProperty[] = "accessibleRole";

void installAccessibility();

} // namespace app
