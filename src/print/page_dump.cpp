/*
 * Writes recorded pages out as tab-separated text, one line per item. DumpPage uses std::visit to
 * pick the fields overload for each item's type. Each overload starts with the item's type word
 * and builds on corners for its four coordinates. escaped keeps a text item's string on a single
 * line. DumpPageHeader adds the page line, with the extent rounded to whole units and the scale
 * taken from FitOnPage.
 */
#include "print/page_dump.h"

#include "print/page_playback.h"

#include <QStringList>

#include <cmath>

namespace print {

namespace {

// The backslash itself is escaped, so a written "\t" cannot be confused with a literal backslash
// followed by "t"; other characters are copied unchanged.
QString escaped(const QString& text)
{
    QString out;
    // In the usual case nothing needs escaping, so the output ends up the same length as the
    // input.
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QStringList corners(const PageRect& r)
{
    return {QString::number(r.x1), QString::number(r.y1), QString::number(r.x2), QString::number(r.y2)};
}

QStringList fields(const TextItem& t)
{
    return {QStringLiteral("text"), QString::number(t.x), QString::number(t.y), t.font.family,
            QString::number(t.font.pointSize), t.font.styleCode(), t.font.colour.name(), escaped(t.text)};
}

QStringList fields(const LineItem& l)
{
    // A line's two end points are packed into a PageRect so that they print in the same X1 Y1 X2
    // Y2 order as the boxes.
    return QStringList{QStringLiteral("line")} + corners({l.x1, l.y1, l.x2, l.y2})
           + QStringList{l.pen.colour.name()};
}

QStringList fields(const RectItem& r)
{
    return QStringList{QStringLiteral("rect")} + corners(r.rect)
           + QStringList{r.pen.colour.name(), r.brush.colour.name(), BrushStyleName(r.brush.style)};
}

QStringList fields(const FillItem& f)
{
    return QStringList{QStringLiteral("fill")} + corners(f.rect)
           + QStringList{f.brush.colour.name(), BrushStyleName(f.brush.style)};
}

QStringList fields(const EllipseItem& e)
{
    return QStringList{QStringLiteral("ellipse")} + corners(e.rect)
           + QStringList{e.pen.colour.name(), e.brush.colour.name(), BrushStyleName(e.brush.style)};
}

QStringList fields(const ImageItem& i)
{
    // The size written is the picture's own pixel size, not the size of the rectangle it is
    // stretched into.
    return QStringList{QStringLiteral("image")} + corners(i.rect)
           + QStringList{QStringLiteral("%1x%2").arg(i.image.width()).arg(i.image.height())};
}

} // namespace

QString DumpPageHeader(const RecordedPage& page, int number)
{
    // The scale is written with six significant digits in 'g' form, so a page that fits prints as
    // "1".
    return QStringList{QStringLiteral("page"), QString::number(number),
                       QString::number(std::lround(page.widthUnits())),
                       QString::number(std::lround(page.heightUnits())),
                       QString::number(FitOnPage(page).scale, 'g', 6)}
               .join(QLatin1Char('\t'))
           + QLatin1Char('\n');
}

QString DumpPage(const RecordedPage& page)
{
    QString out;
    for (const PageItem& item : page.items) {
        // std::visit calls the fields overload that matches the item's held type; every item type
        // needs an overload for this line to compile.
        out += std::visit([](const auto& i) { return fields(i); }, item).join(QLatin1Char('\t'));
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace print
