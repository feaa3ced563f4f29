#pragma once
// Small drawing steps the report layouts share: coloured text, a line, a
// line drawn three times, the page font set up, a picture under a y-up
// mapping.

#include "print/preview_metafile_canvas.h"
#include "print/print_colours.h"

#include <QImage>
#include <QString>

namespace print::drawing {

// Text in `colour` at (x, y); an empty text records nothing.
inline void Text(TPreviewMetafileCanvas& c, int x, int y, const QString& s, Colour colour)
{
    if (s.isEmpty())
        return;
    c.font.colour = colour;
    c.TextOut(x, y, s);
}

inline void Line(TPreviewMetafileCanvas& c, int x1, int y1, int x2, int y2)
{
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// A horizontal line at its place and one unit above and below it.
inline void TripleHorizontal(TPreviewMetafileCanvas& c, int x1, int x2, int y)
{
    for (int d = -1; d <= 1; ++d)
        Line(c, x1, y + d, x2, y + d);
}

// A vertical line at its place and one unit left and right of it.
inline void TripleVertical(TPreviewMetafileCanvas& c, int x, int y1, int y2)
{
    for (int d = -1; d <= 1; ++d)
        Line(c, x + d, y1, x + d, y2);
}

// The page font: `family` at `pixelsPerInch`, black, on a transparent ground.
inline void StartFont(TPreviewMetafileCanvas& c, const QString& family, int pixelsPerInch, int points, bool bold,
                      bool italic)
{
    c.brush.style = BrushStyle::Clear;
    c.font.family = family;
    c.font.pixelsPerInch = pixelsPerInch;
    c.font.pointSize = points;
    c.font.bold = bold;
    c.font.italic = italic;
    c.font.colour = kBlack;
}

// A picture at its pixel size taken as page units, placed as a bitmap lands
// under the pages' y-up mapping: its lower edge on `y`, rising by its height.
inline void PictureAbove(TPreviewMetafileCanvas& c, int x, int y, const QImage& picture)
{
    c.StretchDraw({x, y + picture.height(), x + picture.width(), y}, picture);
}

// The rectangle filled with `brush`; the brush is clear again afterwards, so
// that text keeps its transparent ground.
inline void Fill(TPreviewMetafileCanvas& c, const PageRect& rect, PageBrush brush)
{
    c.brush = brush;
    c.FillRect(rect);
    c.brush = {kWhite, BrushStyle::Clear};
}

} // namespace print::drawing
