#pragma once
// A recorded page: the drawing commands of one printed page, kept as plain
// values in the order they were drawn, to be read back (tests, the dump) or
// played into any target (see page_playback.h).
//
// Page units are tenths of a millimetre, x to the right and y upwards from
// the top-left corner of the page's printable area, so points down the page
// have negative y: (0, -100) lies 1 cm below the top edge.

#include "print/device_metrics.h"
#include "print/print_colours.h"

#include <QImage>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

class QFont;

namespace print {

// The text font of a page. Its size is in points; the character height in
// page units is pointSize x pixelsPerInch / 72, so the pixels per inch say
// how large a point is on the page (12 pt at 300 is 50 units, 5 mm).
struct PageFont {
    QString family = QStringLiteral("Arial");
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    Colour colour = kBlack;
    int pixelsPerInch = 96;

    // pointSize x pixelsPerInch / 72 rounded to the nearest unit (halves away
    // from zero), at least 1.
    [[nodiscard]] int height() const noexcept;
    // "-", "b", "i" or "bi".
    [[nodiscard]] QString styleCode() const;

    bool operator==(const PageFont&) const = default;
};

// The font the page font is drawn and measured with: the family (or what the
// system puts in its place) at height() pixels, one pixel being one page unit.
[[nodiscard]] QFont ToQFont(const PageFont& font);

// Lines and the outlines of rectangles and ellipses. The width is in page
// units; any width is drawn at least one device dot wide.
struct PagePen {
    Colour colour = kBlack;
    int width = 1;

    auto operator<=>(const PagePen&) const = default;
};

enum class BrushStyle {
    Solid,
    Clear,      // nothing is filled; text has a transparent background
    Horizontal, // hatching: horizontal lines
    Vertical,
    FDiagonal,  // lines from top-left to bottom-right
    BDiagonal,  // lines from bottom-left to top-right
    Cross,
    DiagCross,
};

// "solid", "clear", "horizontal", "vertical", "fdiagonal", "bdiagonal",
// "cross" or "diagcross".
[[nodiscard]] QString BrushStyleName(BrushStyle style);

// Fills of rectangles and ellipses, and the background of text while the
// style is not Clear (text backgrounds are always solid). Hatch lines are
// drawn in the colour, 1.6 mm apart along the box's edges, on a transparent
// ground, the same on every device.
struct PageBrush {
    Colour colour = kWhite;
    BrushStyle style = BrushStyle::Solid;

    auto operator<=>(const PageBrush&) const = default;
};

// Two opposite corners as the layout gave them.
struct PageRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    auto operator<=>(const PageRect&) const = default;
};

// Text whose top-left corner is (x, y); no background when `background` is empty.
struct TextItem {
    int x = 0;
    int y = 0;
    QString text;
    PageFont font;
    std::optional<Colour> background;

    bool operator==(const TextItem&) const = default;
};

struct LineItem {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    PagePen pen;

    auto operator<=>(const LineItem&) const = default;
};

// Outline in the pen, inside in the brush.
struct RectItem {
    PageRect rect;
    PagePen pen;
    PageBrush brush;

    auto operator<=>(const RectItem&) const = default;
};

// The rectangle filled with the brush, no outline.
struct FillItem {
    PageRect rect;
    PageBrush brush;

    auto operator<=>(const FillItem&) const = default;
};

// The ellipse inside the rectangle: outline in the pen, inside in the brush.
struct EllipseItem {
    PageRect rect;
    PagePen pen;
    PageBrush brush;

    auto operator<=>(const EllipseItem&) const = default;
};

// A picture stretched into the rectangle, upright.
struct ImageItem {
    PageRect rect;
    QImage image;

    bool operator==(const ImageItem&) const = default;
};

using PageItem = std::variant<TextItem, LineItem, RectItem, FillItem, EllipseItem, ImageItem>;

struct RecordedPage {
    // The device the page was recorded against; the page's extent is its
    // printable area.
    DeviceMetrics reference;
    std::vector<PageItem> items;

    // The extent in page units.
    [[nodiscard]] double widthUnits() const noexcept { return reference.pageWidthUnits(); }
    [[nodiscard]] double heightUnits() const noexcept { return reference.pageHeightUnits(); }

    bool operator==(const RecordedPage&) const = default;
};

// The items of one kind, in recording order: ItemsOf<TextItem>(page).
template <typename Item>
[[nodiscard]] std::vector<Item> ItemsOf(const RecordedPage& page)
{
    std::vector<Item> found;
    for (const PageItem& item : page.items) {
        if (const auto* wanted = std::get_if<Item>(&item))
            found.push_back(*wanted);
    }
    return found;
}

} // namespace print
