#pragma once
// What the window's own widgets tell a screen reader beyond Qt's defaults:
//  - a month grid is a table: a row of weekday column headers, then the six
//    week rows of day cells, each cell named by its full date and what the
//    grid shows for it, selected and focused with the selected day;
//  - a combo box is named by its label (its buddy or accessible name) and
//    gives its current entry as its value, as the other fields do (Qt's own
//    combo box on Linux gives the current entry as its name).
// installAccessibility() registers both with Qt's accessibility; it is
// called once by the window and may be called again.

namespace app {

void installAccessibility();

} // namespace app
