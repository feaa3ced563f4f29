/*
 * Turns a recorded page, whose coordinates are page units with y running upwards, into QPainter
 * calls. FitOnPage first measures every item with ItemBox, through ItemBounds, and compares the
 * result with MarginBox. From that it works out a single scale and shift, which PlayPage applies
 * on top of the stretch from the extent to the target rectangle. Player then draws each item in
 * order under that transform. RenderPage, WritePng and WritePdf all go through PlayPage, with a
 * picture or a PDF writer as the target.
 */
#include "print/page_playback.h"

#include "version.h"

#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// Hatching: lines one unit wide, 16 units (1.6 mm) apart along the box's edges.
constexpr double kHatchSpacing = 16.0;
// The width is in page units and is converted through qtPen, so on a coarse device it becomes a
// one-dot cosmetic pen.
constexpr int kHatchLineWidth = 1;

QColor qtColour(Colour c)
{
    return QColor(c.red, c.green, c.blue);
}

// Page units run upwards; the painter's run downwards.
QPointF flipped(int x, int y)
{
    // For example, the page point (100, -250) becomes the painter point (100, 250).
    return QPointF(x, -y);
}

QRectF flipped(const PageRect& r)
{
    // Flipping reverses which corner is on top, so the rectangle is normalized to give it a
    // positive height.
    return QRectF(flipped(r.x1, r.y1), flipped(r.x2, r.y2)).normalized();
}

class Player {
public:
    // The dots-per-unit figure is used only to decide when a pen is too thin to draw at its own
    // width.
    Player(QPainter& painter, double deviceDotsPerUnit) : m_painter(painter), m_dotsPerUnit(deviceDotsPerUnit) {}

    void operator()(const TextItem& t)
    {
        if (t.text.isEmpty())
            return;
        const QFont font = ToQFont(t.font);
        const QFontMetricsF metrics(font);
        const QPointF topLeft = flipped(t.x, t.y);
        // The background box is the text's advance width by one line height, measured from the
        // same top-left point the text starts at.
        if (t.background) {
            const QSizeF box(metrics.horizontalAdvance(t.text), metrics.height());
            m_painter.fillRect(QRectF(topLeft, box), qtColour(*t.background));
        }
        m_painter.setFont(font);
        m_painter.setPen(qtColour(t.font.colour));
        // drawText places text by its baseline, so the ascent is added and the item's (x, y)
        // becomes the top-left of the text line.
        m_painter.drawText(topLeft + QPointF(0, metrics.ascent()), t.text);
    }

    void operator()(const LineItem& l)
    {
        m_painter.setPen(qtPen(l.pen));
        m_painter.drawLine(flipped(l.x1, l.y1), flipped(l.x2, l.y2));
    }

    void operator()(const RectItem& r)
    {
        QPainterPath shape;
        // The shape is filled before outline switches to no brush, so drawRect adds only the edge
        // over the fill or hatching.
        shape.addRect(flipped(r.rect));
        fill(shape, r.brush);
        outline(r.pen);
        m_painter.drawRect(flipped(r.rect));
    }

    void operator()(const FillItem& f)
    {
        QPainterPath shape;
        shape.addRect(flipped(f.rect));
        fill(shape, f.brush);
    }

    void operator()(const EllipseItem& e)
    {
        QPainterPath shape;
        shape.addEllipse(flipped(e.rect));
        fill(shape, e.brush);
        outline(e.pen);
        m_painter.drawEllipse(flipped(e.rect));
    }

    void operator()(const ImageItem& i)
    {
        // The image is stretched into the flipped rectangle, whatever the picture's own pixel size
        // is.
        m_painter.drawImage(flipped(i.rect), i.image);
    }

private:
    void outline(const PagePen& pen)
    {
        m_painter.setPen(qtPen(pen));
        m_painter.setBrush(Qt::NoBrush);
    }

    void fill(const QPainterPath& shape, const PageBrush& brush)
    {
        // A clear brush draws nothing and a solid brush fills the path; every other style falls
        // through to hatching clipped to the shape.
        switch (brush.style) {
        case BrushStyle::Clear:
            return;
        case BrushStyle::Solid:
            m_painter.fillPath(shape, qtColour(brush.colour));
            return;
        default:
            break;
        }
        // Saving and restoring keeps the clip path and the hatch pen from carrying over into the
        // items drawn after this one.
        m_painter.save();
        m_painter.setClipPath(shape, Qt::IntersectClip);
        m_painter.setPen(qtPen({brush.colour, kHatchLineWidth}));
        hatch(shape.boundingRect(), brush.style);
        m_painter.restore();
    }

    // Hatch lines over the box, on a grid fixed to the page so that the
    // lines of neighbouring boxes meet. Painter coordinates: y downwards.
    void hatch(const QRectF& box, BrushStyle style)
    {
        const double s = kHatchSpacing;
        const double left = box.left();
        const double right = box.right();
        const double top = box.top();
        const double bottom = box.bottom();
        // first rounds down to a multiple of the spacing, so the lines lie on a grid anchored at
        // 0. For example, 37 gives 32 and -5 gives -16, so boxes side by side share the same
        // lines.
        const auto first = [s](double from) { return std::floor(from / s) * s; };
        const bool across = style == BrushStyle::Horizontal || style == BrushStyle::Cross;
        const bool down = style == BrushStyle::Vertical || style == BrushStyle::Cross;
        const bool falling = style == BrushStyle::FDiagonal || style == BrushStyle::DiagCross;
        const bool rising = style == BrushStyle::BDiagonal || style == BrushStyle::DiagCross;
        if (across)
            for (double y = first(top); y <= bottom; y += s)
                m_painter.drawLine(QPointF(left, y), QPointF(right, y));
        if (down)
            for (double x = first(left); x <= right; x += s)
                m_painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        // On a line x - y = c, the point at y = top has x = top + c. With c running from left -
        // bottom to right - top, every line that crosses the box is drawn, and the clip trims the
        // ends. For example, left 0, right 32, top 0, bottom 16 gives c from -16 to 32.
        if (falling) // x - y = c
            for (double c = first(left - bottom); c <= right - top; c += s)
                m_painter.drawLine(QPointF(top + c, top), QPointF(bottom + c, bottom));
        // On a line x + y = c, x is c - y; c runs from the top-left corner's sum to the
        // bottom-right corner's sum.
        if (rising) // x + y = c
            for (double c = first(left + top); c <= right + bottom; c += s)
                m_painter.drawLine(QPointF(c - top, top), QPointF(c - bottom, bottom));
    }

    // A pen narrower than one device dot is drawn one dot wide (width 0).
    QPen qtPen(const PagePen& pen) const
    {
        // Width 0 gives Qt's cosmetic pen, one device pixel wide under any transform. For example,
        // a width of 1 at 0.5 dots per unit makes 0.5, which is under 1, so the pen is drawn
        // cosmetic.
        const double width = pen.width * m_dotsPerUnit < 1.0 ? 0.0 : pen.width;
        // A flat cap and a miter join keep strokes from reaching past their end points and
        // corners.
        return QPen(QBrush(qtColour(pen.colour)), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    }

    QPainter& m_painter;
    double m_dotsPerUnit;
};

QPageLayout pdfPageLayout(const RecordedPage& page)
{
    // Page units are tenths of a millimetre.
    const double widthMm = page.widthUnits() / 10.0;
    const double heightMm = page.heightUnits() / 10.0;
    // The size is given short side first and the orientation carries which side is longer; a
    // square page counts as portrait. ExactMatch keeps the size from being snapped to a standard
    // paper size.
    const QPageSize size(QSizeF(std::min(widthMm, heightMm), std::max(widthMm, heightMm)),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, widthMm > heightMm ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool hasExtent(const RecordedPage& page)
{
    return page.widthUnits() > 0 && page.heightUnits() > 0;
}

// The box one item covers, y downwards.
struct ItemBox {
    QRectF operator()(const TextItem& t) const
    {
        // A null box is skipped by ItemBounds, so an empty text does not widen the bounds.
        if (t.text.isEmpty())
            return {};
        const QFontMetricsF metrics(ToQFont(t.font));
        const QPointF topLeft = flipped(t.x, t.y);
        const QRectF advance(topLeft, QSizeF(metrics.horizontalAdvance(t.text), metrics.height()));
        // Italic and overhanging glyphs can reach past the advance.
        return advance.united(metrics.boundingRect(t.text).translated(topLeft + QPointF(0, metrics.ascent())));
    }
    QRectF operator()(const LineItem& l) const
    {
        const double half = l.pen.width / 2.0;
        // A pen is centred on its line, so the box grows by half the pen width on every side; a
        // horizontal line's box is as tall as its pen.
        return QRectF(flipped(l.x1, l.y1), flipped(l.x2, l.y2)).normalized().adjusted(-half, -half, half, half);
    }
    QRectF operator()(const RectItem& r) const { return outlined(r.rect, r.pen); }
    QRectF operator()(const FillItem& f) const { return flipped(f.rect); }
    QRectF operator()(const EllipseItem& e) const { return outlined(e.rect, e.pen); }
    QRectF operator()(const ImageItem& i) const { return flipped(i.rect); }

    // An outline's stroke is centred on the edge, so half the pen width lies outside the
    // rectangle.
    static QRectF outlined(const PageRect& r, const PagePen& pen)
    {
        const double half = pen.width / 2.0;
        return flipped(r).adjusted(-half, -half, half, half);
    }
};

// Tolerance in page units for an item touching the page's edge.
constexpr double kEdgeSlack = 0.5;

} // namespace

// Boxes are joined by hand with min and max after the first non-null one. A page with only empty
// texts, or with no items at all, returns a default QRectF.
QRectF ItemBounds(const RecordedPage& page)
{
    QRectF box;
    bool any = false;
    for (const PageItem& item : page.items) {
        const QRectF r = std::visit(ItemBox{}, item);
        // isNull holds only when both width and height are zero, so a line with a zero-width pen
        // still counts as long as it has length.
        if (r.isNull())
            continue;
        // QRectF::united skips boxes without area; lines have none.
        box = any ? QRectF(QPointF(std::min(box.left(), r.left()), std::min(box.top(), r.top())),
                           QPointF(std::max(box.right(), r.right()), std::max(box.bottom(), r.bottom())))
                  : r;
        any = true;
    }
    return box;
}

QRectF MarginBox(const RecordedPage& page)
{
    const DeviceMetrics& m = page.reference;
    const double width = page.widthUnits();
    const double height = page.heightUnits();
    if (!hasExtent(page))
        return {};
    // The device's unprintable margins, in its dots; a side it prints up to
    // the edge of (the screen, a borderless printer) gets the minimum margin.
    const int right = m.physicalWidth - m.offsetX - m.printableWidth;
    const int bottom = m.physicalHeight - m.offsetY - m.printableHeight;
    // A little more than the minimum: smoothed edges of text and lines reach
    // a device dot past the items' measured boxes.
    constexpr double kSmoothing = 2.0;
    // A side where the device has its own margin needs no inset, because the extent already is its
    // printable area. A side with no margin gets kMinimumMarginUnits plus the smoothing allowance.
    // For example, a screen with zero offsets gives the box (52, 52) to (width - 52, height - 52).
    const auto inset = [](int deviceDots) { return deviceDots > 0 ? 0.0 : kMinimumMarginUnits + kSmoothing; };
    const QRectF box(QPointF(inset(m.offsetX), inset(m.offsetY)),
                     QPointF(width - inset(right), height - inset(bottom)));
    // An extent too small for both insets, such as one less than 104 units wide, gives an invalid
    // box, and the whole extent is used instead.
    return box.isValid() ? box : QRectF(0, 0, width, height);
}

PageFit FitOnPage(const RecordedPage& page)
{
    // A page with no extent or no items gets the identity fit: scale 1 and no shift.
    if (!hasExtent(page) || page.items.empty())
        return {};
    const QRectF area = MarginBox(page);
    const QRectF items = ItemBounds(page);
    const bool acrossInside =
        items.left() >= area.left() - kEdgeSlack && items.right() <= area.right() + kEdgeSlack;
    const bool downInside = items.top() >= area.top() - kEdgeSlack && items.bottom() <= area.bottom() + kEdgeSlack;
    if (acrossInside && downInside)
        return {};
    double scale = 1.0;
    // The scale is only ever reduced, and the tighter of the two directions wins. For example,
    // items 2000 wide in an area 1900 wide give 0.95.
    if (items.width() > area.width())
        scale = area.width() / items.width();
    if (items.height() > area.height())
        scale = std::min(scale, area.height() / items.height());
    PageFit fit{scale, 0.0, 0.0};
    // When the layout is neither shrunk nor overflowing across the page, dx stays 0 and it keeps
    // its drawn x positions.
    if (scale < 1.0 || !acrossInside)
        fit.dx = area.center().x() - scale * items.center().x();
    // The new top is the items' own top where the scaled layout still fits below it; otherwise it
    // is raised until the bottom meets the margin, but never above the area's top. For example,
    // area 52 to 2800, items with top 100 and height 2900 at scale 0.95: the upper bound is
    // max(52, 45) = 52, the top becomes 52, and dy is 52 - 95 = -43.
    const double top = std::clamp(items.top(), area.top(), std::max(area.top(), area.bottom() - scale * items.height()));
    fit.dy = top - scale * items.top();
    return fit;
}

void PlayPage(QPainter& painter, const RecordedPage& page, const QRectF& target)
{
    if (!hasExtent(page) || target.isEmpty())
        return;
    PlayPage(painter, page, target, FitOnPage(page));
}

void PlayPage(QPainter& painter, const RecordedPage& page, const QRectF& target, const PageFit& fit)
{
    if (!hasExtent(page) || target.isEmpty())
        return;
    const double sx = target.width() / page.widthUnits();
    const double sy = target.height() / page.heightUnits();

    painter.save();
    // The transforms go in this order: the target's offset, the stretch of the extent onto the
    // target, then the fit's shift and scale in page units. An item point therefore lands at scale
    // * x + dx on the extent before it is stretched.
    painter.translate(target.topLeft());
    painter.scale(sx, sy);
    painter.translate(fit.dx, fit.dy);
    painter.scale(fit.scale, fit.scale);
    const QTransform device = painter.combinedTransform();
    // Each axis's length in the combined transform gives its dots per page unit. The smaller of
    // the two is used, so a pen cosmetic in the more compressed direction still shows there.
    const double dotsPerUnit = std::min(std::hypot(device.m11(), device.m12()),
                                        std::hypot(device.m21(), device.m22()));
    Player player(painter, dotsPerUnit);
    for (const PageItem& item : page.items)
        std::visit(player, item);
    painter.restore();
}

QSize PageImageSize(const RecordedPage& page, double dotsPerInch)
{
    if (!hasExtent(page) || !(dotsPerInch > 0))
        return {};
    // The number of inches, units divided by kUnitsPerInch, times dots per inch, rounded to the
    // nearest pixel in each direction.
    return QSize(static_cast<int>(std::lround(page.widthUnits() / kUnitsPerInch * dotsPerInch)),
                 static_cast<int>(std::lround(page.heightUnits() / kUnitsPerInch * dotsPerInch)));
}

QImage RenderPage(const RecordedPage& page, QSize size)
{
    if (size.isEmpty())
        return {};
    // The format has no alpha, and the picture is filled white first, so anything left unpainted
    // shows as white paper.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PlayPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter is ended so that all painting is finished before the image is copied out.
    painter.end();
    return image;
}

bool WritePng(const RecordedPage& page, QSize size, const QString& fileName)
{
    const QImage image = RenderPage(page, size);
    // A null image returns false before any file is written.
    return !image.isNull() && image.save(fileName, "PNG");
}

bool WritePdf(std::span<const RecordedPage> pages, const QString& fileName, const QString& title)
{
    // Every page is checked before the writer is created, so a page without an extent stops the
    // whole document.
    if (pages.empty() || !std::all_of(pages.begin(), pages.end(), hasExtent))
        return false;

    QPdfWriter writer(fileName);
    writer.setResolution(kPdfResolution);
    writer.setTitle(title);
    writer.setCreator(QString::fromLatin1(orvane::kProgramName));
    // The layout set before begin sizes the first page. Each later page's layout is set before
    // newPage, because a layout applies to the next page the writer starts.
    writer.setPageLayout(pdfPageLayout(pages.front()));

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const RecordedPage& page = pages[i];
        if (i > 0) {
            writer.setPageLayout(pdfPageLayout(page));
            if (!writer.newPage())
                return false;
        }
        // The target is the extent measured in PDF dots, so PlayPage's stretch comes to
        // kPdfResolution / kUnitsPerInch dots per page unit in both directions.
        const double dotsPerUnit = kPdfResolution / kUnitsPerInch;
        PlayPage(painter, page, QRectF(0, 0, page.widthUnits() * dotsPerUnit, page.heightUnits() * dotsPerUnit));
    }
    // The result reports whether finishing the PDF succeeded.
    return painter.end();
}

} // namespace print
