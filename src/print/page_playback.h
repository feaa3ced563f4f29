#pragma once
// Playing recorded pages into painters, pictures and PDF files.

#include "print/recorded_page.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <span>

class QPainter;

namespace print {

// Where a page's items land on its extent. The items keep a margin on every
// side: the device's own unprintable margin where it has one (the extent is
// its printable area), else kMinimumMarginUnits of the extent. A layout
// inside that margin stays as it was drawn (scale 1, no shift). One that
// reaches past it is shrunk as a whole where it is too large, one factor for
// both directions; across the page it is then centred between the margins,
// as the layouts centre their titles on the page; down the page it keeps its
// top where it can and is otherwise moved up just as far as it must.
// In page units with y downwards: an item point (x, y) of the recording
// lands at (scale * x + dx, scale * -y + dy).
inline constexpr double kMinimumMarginUnits = 50.0; // 5 mm

struct PageFit {
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

// The box every item of the page covers, in page units with y downwards
// (text measured in its font); an empty box for a page without items.
[[nodiscard]] QRectF ItemBounds(const RecordedPage& page);

// The rectangle of the extent the items must keep within (see PageFit), in
// page units with y downwards.
[[nodiscard]] QRectF MarginBox(const RecordedPage& page);

// The fit of the page's items on its extent (see PageFit).
[[nodiscard]] PageFit FitOnPage(const RecordedPage& page);

// Plays the page into `target` (in the painter's current coordinates): the
// page's extent is scaled to fill the rectangle, separately in x and y, and
// the items are placed on the extent by FitOnPage. Pens never draw thinner
// than one device dot. A page without an extent draws nothing. The
// painter's state is restored afterwards.
void PlayPage(QPainter& painter, const RecordedPage& page, const QRectF& target);
// The same with the page's fit already worked out (a preview repainting a
// page many times measures its items once).
void PlayPage(QPainter& painter, const RecordedPage& page, const QRectF& target, const PageFit& fit);

// The size in pixels of the page's extent at `dotsPerInch`, rounded to the
// nearest pixel; empty for a page without an extent or a resolution of 0 or less.
[[nodiscard]] QSize PageImageSize(const RecordedPage& page, double dotsPerInch);

// The page on white, filling a picture of `size` pixels. A null image when
// the size is empty.
[[nodiscard]] QImage RenderPage(const RecordedPage& page, QSize size);

// RenderPage saved as PNG. Returns false when the size is empty or the file
// cannot be written.
[[nodiscard]] bool WritePng(const RecordedPage& page, QSize size, const QString& fileName);

// The resolution a PDF's device dots have: hatching lines and the thinnest
// pens are spaced and drawn at this resolution.
inline constexpr int kPdfResolution = 300;

// One PDF page per recorded page, each the size of its page's extent, drawn
// as vectors with text kept as text. Returns false, writing nothing useful,
// when there are no pages, a page has no extent, or the file cannot be
// written.
[[nodiscard]] bool WritePdf(std::span<const RecordedPage> pages, const QString& fileName,
                            const QString& title = {});

} // namespace print
