#pragma once
// A recorded page as text, one item per line, for orvane-cli's --dump and for
// reading pages in tests.

#include "print/recorded_page.h"

#include <QString>

namespace print {

// One line per item in recording order, fields separated by tabs, each line
// ended by "\n"; coordinates are page units as recorded:
//
//   text    X Y FAMILY POINTS STYLE #RRGGBB STRING   (STYLE "-", "b", "i" or "bi")
//   line    X1 Y1 X2 Y2 #RRGGBB                      (pen colour)
//   rect    X1 Y1 X2 Y2 #PEN #BRUSH BRUSHSTYLE
//   fill    X1 Y1 X2 Y2 #BRUSH BRUSHSTYLE
//   ellipse X1 Y1 X2 Y2 #PEN #BRUSH BRUSHSTYLE
//   image   X1 Y1 X2 Y2 WIDTHxHEIGHT                 (the picture's pixels)
//
// BRUSHSTYLE is BrushStyleName's word. In STRING a backslash, tab, line feed
// and carriage return are written \\, \t, \n and \r, so that every item
// stays on one line.
[[nodiscard]] QString DumpPage(const RecordedPage& page);

// The line a page begins with in a dump of a document, ended by "\n":
//
//   page N WIDTH HEIGHT SCALE
//
// N counts from 1; WIDTH and HEIGHT are the page's extent in whole page
// units; SCALE is the factor playback shrinks the items by (FitOnPage; 1
// when the layout fits). The item lines after it keep the recorded
// coordinates.
[[nodiscard]] QString DumpPageHeader(const RecordedPage& page, int number);

} // namespace print
