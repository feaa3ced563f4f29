/*
 * Shows the pages recorded by a `TPreviewPrinter` in a modal dialog and lets the user page through
 * them, zoom, show an inch grid, print, save them as PDF and open the page setup dialog. The
 * constructor builds a tool bar, a scroll area holding a grey container with two `PagePanel`
 * sheets, and a status bar, then routes every button through small slots into `relayout`,
 * `goToPage` or the click handlers. `relayout` turns the zoom choice, the view size and the page
 * metrics into panel sizes and positions, while each panel's `paintEvent` reads the form's current
 * page and zoom state to play its page. `AttachPreviewWindow` hooks the form into the engine, so
 * each preview request builds, runs and destroys a fresh form.
 */
#include "print/ui/preview_form.h"

#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/text_dialogs.h"
#include "print/page_playback.h"
#include "print/qt_print_system.h"
#include "print/ui/page_setup_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// The rectangle a page is played into on screen: 8.15 in x 10.75 in
// (turned in landscape), in the page's device dots.
QRectF previewTarget(const DeviceMetrics& m)
{
    // Orientation comes only from the physical size. For example, at 600 dpi portrait gives a 4890
    // x 6450 dot target, and landscape gives 6450 x 4890.
    const bool landscape = m.physicalWidth > m.physicalHeight;
    const double w = landscape ? 10.75 : 8.15;
    const double h = landscape ? 8.15 : 10.75;
    return {0.0, 0.0, w * m.dpiX, h * m.dpiY};
}

} // namespace

namespace detail {

// A white sheet with a single border showing one recorded page.
class PagePanel final : public QWidget {
public:
    // An offset of 0 shows the current page and 1 the page after it, so the second sheet follows
    // the first one during paging.
    PagePanel(TPreviewForm& form, int offset, QWidget* parent) : QWidget(parent), m_form(form), m_offset(offset)
    {
        // The sheet is painted white in `paintEvent` itself, so no background fill from the widget
        // is needed.
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // On the last page the second sheet's index equals `PageCount()`, so it shows only the
        // white sheet and its border.
        const int index = m_form.m_current + m_offset;
        const DeviceMetrics m = m_form.pageMetrics();
        if (m.physicalWidth > 0 && m.physicalHeight > 0 && index >= 0 && index < m_form.m_printer.PageCount()) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            // Maps the page's device dots onto the panel's pixels. For example, a 408 px wide
            // panel on a 5100 dot wide page gives a scale of 0.08.
            painter.scale(static_cast<double>(width()) / m.physicalWidth,
                          static_cast<double>(height()) / m.physicalHeight);
            const RecordedPage& page = m_form.m_printer.Pages(index);
            // The page's own reference metrics set the target when they carry a resolution, and
            // the form's fallback metrics are used otherwise. The engine's fit setting for that
            // page goes along with it.
            PlayPage(painter, page, previewTarget(page.reference.dpiX > 0 ? page.reference : m),
                     m_form.m_printer.Fit(index));
            if (m_form.gridShown() && m.dpiX > 0 && m.dpiY > 0) {
                QPen pen(QColor(192, 192, 192));
                // A cosmetic pen stays one pixel wide even though the painter is scaled down to
                // device dots.
                pen.setCosmetic(true);
                painter.setPen(pen);
                // Draws one line per whole inch. For example, 5100 dots at 600 dpi is 8 by integer
                // division, so lines fall at 600 through 4800 dots.
                for (int k = 1; k <= m.physicalWidth / m.dpiX; ++k)
                    painter.drawLine(QLineF(k * m.dpiX, 0, k * m.dpiX, m.physicalHeight));
                for (int k = 1; k <= m.physicalHeight / m.dpiY; ++k)
                    painter.drawLine(QLineF(0, k * m.dpiY, m.physicalWidth, k * m.dpiY));
            }
            // Restoring first means the border below is drawn in unscaled panel pixels.
            painter.restore();
        }
        painter.setPen(Qt::black);
        // Shrinking the rectangle by one pixel keeps the one-pixel outline on the widget's last
        // column and row.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    TPreviewForm& m_form;
    int m_offset;
};

} // namespace detail

namespace {

// Sets the text both as tool tip and as status tip. Status tips arrive in `event()`, which shows
// them in the hint label.
QToolButton* toolButton(const QString& text, const QString& tip, QWidget* parent, bool checkable = false)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setStatusTip(tip);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    return b;
}

// With auto-default off, pressing Enter in the dialog does not trigger whichever push button has
// focus.
QPushButton* pushButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setStatusTip(tip);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPreviewForm::TPreviewForm(TPreviewPrinter& printer, PrintSystem& printers, platform::MessageBoxService& boxes,
                           QWidget* parent)
    : QDialog(parent), m_printer(printer), m_printers(printers), m_boxes(boxes)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    setObjectName(QStringLiteral("PreviewForm"));
    setSizeGripEnabled(true);
    resize(800, 600);

    // The default range dialog is the system print dialog. Because the member is replaceable,
    // printing can run without it.
    makeRangeDialog = [this] { return MakeSystemRangeDialog(m_printers, this); };

    // Tool bar.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    m_zoomBox->addItems(ZoomChoiceTexts());
    m_zoomBox->setStatusTip(QStringLiteral("Zoom"));
    m_prevButton = pushButton(QStringLiteral("Pre&v"), QStringLiteral("Previous page"), this);
    m_prevButton->setObjectName(QStringLiteral("PrevButton"));
    m_nextButton = pushButton(QStringLiteral("&Next"), QStringLiteral("Next page"), this);
    m_nextButton->setObjectName(QStringLiteral("NextButton"));
    m_gridButton = toolButton(QStringLiteral("Grid"), QStringLiteral("Show a grid of one-inch squares"), this, true);
    m_gridButton->setObjectName(QStringLiteral("GridButton"));
    m_fitPage = toolButton(QStringLiteral("Fit to Page"), QStringLiteral("Show the whole page"), this, true);
    m_fitPage->setObjectName(QStringLiteral("FitPageButton"));
    m_fitWidth = toolButton(QStringLiteral("Fit to Width"), QStringLiteral("Fit the page's width"), this, true);
    m_fitWidth->setObjectName(QStringLiteral("FitWidthButton"));
    auto* twoPages = toolButton(QStringLiteral("2 Pages"), QStringLiteral("Show two pages side by side"), this, true);
    twoPages->setObjectName(QStringLiteral("TwoPagesButton"));
    m_marqueeTool = toolButton(QStringLiteral("Marquee"), QStringLiteral("Marquee zoom: drag a rectangle to enlarge it; right click fits the page"), this, true);
    m_marqueeTool->setObjectName(QStringLiteral("MarqueeTool"));
    m_zoomTool = toolButton(QStringLiteral("Zoom"), QStringLiteral("Zoom: left click enlarges, right click reduces"), this, true);
    m_zoomTool->setObjectName(QStringLiteral("ZoomTool"));
    m_handTool = toolButton(QStringLiteral("Hand"), QStringLiteral("Hand: drag the page"), this, true);
    m_handTool->setObjectName(QStringLiteral("HandTool"));
    m_tools = new QButtonGroup(this);
    m_tools->setExclusive(true);
    m_tools->addButton(m_zoomTool, static_cast<int>(MouseTool::Zoom));
    m_tools->addButton(m_marqueeTool, static_cast<int>(MouseTool::Marquee));
    m_tools->addButton(m_handTool, static_cast<int>(MouseTool::Hand));
    m_zoomTool->setChecked(true);
    m_print = pushButton(QStringLiteral("&Print..."), QStringLiteral("Print the pages"), this);
    m_print->setObjectName(QStringLiteral("PrintButton"));
    m_savePdf = pushButton(QStringLiteral("Save as PDF\u2026"), QStringLiteral("Save the pages as a PDF file"), this);
    m_savePdf->setObjectName(QStringLiteral("SavePdfButton"));
    m_pageSetup = pushButton(QStringLiteral("Page Set&up..."), QStringLiteral("Paper, orientation and margins"), this);
    m_pageSetup->setObjectName(QStringLiteral("PageSetupButton"));
    // Stays hidden until `setPageSetupStore` receives a store.
    m_pageSetup->setVisible(false);
    m_close = pushButton(QStringLiteral("&Close"), QStringLiteral("Close the preview"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_zoomBox, m_prevButton, m_nextButton, m_gridButton, m_fitPage,
                                                      m_fitWidth, twoPages, m_marqueeTool, m_zoomTool, m_handTool,
                                                      m_print, m_savePdf, m_pageSetup, m_close})
        bar->addWidget(w);
    bar->addStretch(1);

    // The scrolling view with the grey container and the page panels.
    m_view = new QScrollArea(this);
    m_view->setObjectName(QStringLiteral("PreviewView"));
    // The container keeps the size `relayout` gives it, so that size alone decides the scroll
    // ranges.
    m_view->setWidgetResizable(false);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_container = new QWidget;
    m_container->setAutoFillBackground(true);
    QPalette grey = m_container->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    m_container->setPalette(grey);
    m_page1 = new detail::PagePanel(*this, 0, m_container);
    m_page1->setObjectName(QStringLiteral("PagePanel1"));
    m_page2 = new detail::PagePanel(*this, 1, m_container);
    m_page2->setObjectName(QStringLiteral("PagePanel2"));
    m_page2->hide();
    m_view->setWidget(m_container);
    // Only the first sheet gets the mouse tools, because the event filter watches it alone.
    m_page1->installEventFilter(this);
    // With tracking off, move events arrive only while a button is held, which is all the marquee
    // and hand drags need.
    m_page1->setMouseTracking(false);

    // Status bar.
    auto* status = new QHBoxLayout;
    status->setSpacing(2);
    m_first = toolButton(QStringLiteral("|<"), QStringLiteral("First page"), this);
    m_first->setObjectName(QStringLiteral("FirstPageButton"));
    m_prevArrow = toolButton(QStringLiteral("<"), QStringLiteral("Previous page"), this);
    m_prevArrow->setObjectName(QStringLiteral("PrevPageButton"));
    m_nextArrow = toolButton(QStringLiteral(">"), QStringLiteral("Next page"), this);
    m_nextArrow->setObjectName(QStringLiteral("NextPageButton"));
    m_last = toolButton(QStringLiteral(">|"), QStringLiteral("Last page"), this);
    m_last->setObjectName(QStringLiteral("LastPageButton"));
    m_goTo = toolButton(QStringLiteral("Go..."), QStringLiteral("Go to a page number"), this);
    m_goTo->setObjectName(QStringLiteral("GoToPageButton"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    m_pageLabel->setMinimumWidth(110);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    m_zoomLabel->setMinimumWidth(60);
    m_hintLabel = new QLabel(this);
    m_hintLabel->setObjectName(QStringLiteral("HintLabel"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_first, m_prevArrow, m_nextArrow, m_last, m_goTo})
        status->addWidget(w);
    status->addSpacing(8);
    status->addWidget(m_pageLabel);
    status->addWidget(m_zoomLabel);
    status->addWidget(m_hintLabel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    layout->addLayout(status);

    // Any zoom other than Fit to Page ends two-page mode before the layout is redone.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index != static_cast<int>(ZoomChoice::FitToPage))
            m_twoPages = false;
        relayout();
    });
    connect(m_fitPage, &QToolButton::clicked, this, [this] { setZoomChoice(ZoomChoice::FitToPage); });
    connect(m_fitWidth, &QToolButton::clicked, this, [this] { setZoomChoice(ZoomChoice::FitToWidth); });
    // `toggled` also fires on programmatic checks, which is why `relayout` blocks this button's
    // signals while it syncs the button's state.
    connect(twoPages, &QToolButton::toggled, this, [this](bool on) { setTwoPages(on); });
    connect(m_gridButton, &QToolButton::toggled, this, [this] { repaintPanels(); });
    connect(m_tools, &QButtonGroup::idClicked, this, [this](int id) { setMouseTool(static_cast<MouseTool>(id)); });
    connect(m_prevButton, &QPushButton::clicked, this, [this] { PrevPageClick(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { NextPageClick(); });
    connect(m_first, &QToolButton::clicked, this, [this] { FirstPageClick(); });
    connect(m_prevArrow, &QToolButton::clicked, this, [this] { PrevPageClick(); });
    connect(m_nextArrow, &QToolButton::clicked, this, [this] { NextPageClick(); });
    connect(m_last, &QToolButton::clicked, this, [this] { LastPageClick(); });
    connect(m_goTo, &QToolButton::clicked, this, [this] { GoToPageClick(); });
    connect(m_print, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(m_savePdf, &QPushButton::clicked, this, [this] { (void)SaveAsPdfClick(); });
    connect(m_pageSetup, &QPushButton::clicked, this, [this] { (void)PageSetupClick(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // `relayout` reads this pointer, so it must be set before the first layout below.
    m_twoPagesButton = twoPages;

    setMouseTool(MouseTool::Zoom);
    // There may be no pages yet; `goToPage` then leaves the index at 0 and disables navigation.
    goToPage(0);
    relayout();
}

TPreviewForm::~TPreviewForm() = default;

ZoomChoice TPreviewForm::zoomChoice() const
{
    // Combo indices map straight onto `ZoomChoice`, so the order of `ZoomChoiceTexts()` must match
    // the enum. An empty box (index -1) counts as Fit to Page.
    const int index = m_zoomBox->currentIndex();
    return index < 0 ? ZoomChoice::FitToPage : static_cast<ZoomChoice>(index);
}

bool TPreviewForm::gridShown() const
{
    return m_gridButton->isChecked();
}

QString TPreviewForm::pageLabelText() const
{
    return m_pageLabel->text();
}

QString TPreviewForm::zoomLabelText() const
{
    return m_zoomLabel->text();
}

QSize TPreviewForm::pagePanelSize() const
{
    return m_page1->size();
}

QSize TPreviewForm::viewSize() const
{
    return m_view->viewport()->size();
}

void TPreviewForm::setZoomChoice(ZoomChoice choice)
{
    // Selecting the index that is already current emits no change signal, so the layout is redone
    // directly.
    if (m_zoomBox->currentIndex() == static_cast<int>(choice))
        relayout();
    else
        m_zoomBox->setCurrentIndex(static_cast<int>(choice)); // re-layouts
}

void TPreviewForm::setTwoPages(bool on)
{
    // The flag is set before the index changes because the change handler clears it only for
    // choices other than Fit to Page, and the layout it triggers reads the flag.
    if (on && zoomChoice() != ZoomChoice::FitToPage) {
        m_twoPages = true;
        m_zoomBox->setCurrentIndex(static_cast<int>(ZoomChoice::FitToPage)); // re-layouts
        return;
    }
    m_twoPages = on;
    relayout();
}

void TPreviewForm::setGrid(bool on)
{
    m_gridButton->setChecked(on);
}

void TPreviewForm::setMouseTool(MouseTool tool)
{
    m_tool = tool;
    // Keeps the exclusive button group in step when the tool is set from code and not by a click.
    if (QAbstractButton* b = m_tools->button(static_cast<int>(tool)))
        b->setChecked(true);
    switch (tool) {
    case MouseTool::Zoom:
        m_page1->setCursor(Qt::CrossCursor);
        break;
    case MouseTool::Marquee:
        m_page1->setCursor(Qt::ArrowCursor);
        break;
    case MouseTool::Hand:
        m_page1->setCursor(Qt::PointingHandCursor);
        break;
    }
}

void TPreviewForm::applyEngineOptions()
{
    // Takes over the engine's preview options. For example, `zoCustom` with `ZoomVal` 150 becomes
    // a clamped zoom of 1.5 before the Custom choice is selected.
    setGrid(m_printer.ShowGrid);
    switch (m_printer.ZoomOption) {
    case zoFitToPage:
        setZoomChoice(ZoomChoice::FitToPage);
        break;
    case zoFitToWidth:
        setZoomChoice(ZoomChoice::FitToWidth);
        break;
    case zoTwoPages:
        setTwoPages(true);
        break;
    case zoCustom:
        m_zoom = ClampZoom(m_printer.ZoomVal / 100.0);
        setZoomChoice(ZoomChoice::Custom);
        break;
    }
}

DeviceMetrics TPreviewForm::pageMetrics() const
{
    // Metrics count only when both resolutions and both sizes are positive. The order tried is the
    // current page's reference, then the first page's reference, then screen metrics built from
    // the engine's orientation and paper size.
    if (m_current >= 0 && m_current < m_printer.PageCount()) {
        const DeviceMetrics& m = m_printer.Pages(m_current).reference;
        if (m.dpiX > 0 && m.dpiY > 0 && m.physicalWidth > 0 && m.physicalHeight > 0)
            return m;
    }
    if (m_printer.PageCount() > 0) {
        const DeviceMetrics& m = m_printer.Pages(0).reference;
        if (m.dpiX > 0 && m.dpiY > 0 && m.physicalWidth > 0 && m.physicalHeight > 0)
            return m;
    }
    return ScreenPageMetrics(m_printers.screenPixelsPerInch(), m_printer.Orientation, m_printer.PaperSize);
}

void TPreviewForm::relayout()
{
    // A call that arrives while a layout is running returns at once, so one pass finishes before
    // another starts.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // The view's client area without scroll bars, and the room each bar takes
    // when the content overflows.
    const QSize full = m_view->maximumViewportSize();
    const int barWidth = m_view->verticalScrollBar()->sizeHint().width();
    const int barHeight = m_view->horizontalScrollBar()->sizeHint().height();
    QSize client = full;
    const ZoomChoice choice = zoomChoice();
    // The two fit buttons mirror the combo, and two-page mode survives only under Fit to Page.
    m_fitPage->setChecked(choice == ZoomChoice::FitToPage);
    m_fitWidth->setChecked(choice == ZoomChoice::FitToWidth);
    if (choice != ZoomChoice::FitToPage)
        m_twoPages = false;
    {
        // Blocking signals stops `setChecked` from firing `toggled`, which would call
        // `setTwoPages` and re-enter the layout.
        const QSignalBlocker block(m_twoPagesButton);
        m_twoPagesButton->setChecked(m_twoPages);
    }

    const int ppi = m_printers.screenPixelsPerInch();
    const DeviceMetrics m = pageMetrics();
    // The first pass assumes no scroll bars at all.
    double z = ComputeZoom(choice, client, ppi, m, m_zoom);
    QSize page = PagePanelSize(z, ppi, m);
    // A page fitted to the width and taller than the view: the vertical bar
    // takes its share of the width first, so that the page neither needs a
    // horizontal bar nor has its right edge hidden under the vertical one.
    if (choice == ZoomChoice::FitToWidth && page.height() + 20 > client.height()) {
        // For example, a 900 px page in a 700 px high view overflows (920 > 700), so the zoom is
        // recomputed for a view narrower by the bar's width.
        client.rwidth() -= barWidth;
        z = ComputeZoom(choice, client, ppi, m, m_zoom);
        page = PagePanelSize(z, ppi, m);
    }

    // Each page takes its width plus a 20 px margin. A 400 px page needs 420 px alone and 840 px
    // in two-page mode.
    const int contentWidth = page.width() + 20 + (m_twoPages ? page.width() + 20 : 0);
    // The client area the view will have once its bars follow the content.
    bool vertical = page.height() + 20 > full.height();
    // A vertical bar narrows the room for the width check. A horizontal bar in turn takes height,
    // so the vertical check is repeated against the shorter view.
    const bool horizontal = contentWidth > full.width() - (vertical ? barWidth : 0);
    if (horizontal && !vertical)
        vertical = page.height() + 20 > full.height() - barHeight;
    const QSize view = full - QSize(vertical ? barWidth : 0, horizontal ? barHeight : 0);
    int containerWidth = contentWidth;
    int containerHeight = page.height() + 20;
    // A container smaller than the view is stretched to one pixel under the view's size, which
    // keeps the grey area filling the view and leaves room to centre the pages.
    if (containerWidth < view.width())
        containerWidth = view.width() - 1;
    if (containerHeight < view.height())
        containerHeight = view.height() - 1;
    m_container->resize(containerWidth, containerHeight);

    // Pages are centred when they fit and otherwise sit at the 10 px margin. For example, a
    // container 799 px wide with one 400 px page gives left = 399 - 200 = 199.
    const int top = page.height() + 20 < containerHeight ? containerHeight / 2 - page.height() / 2 : 10;
    const int left = contentWidth < containerWidth ? containerWidth / 2 - (contentWidth - 20) / 2 : 10;
    m_page1->setGeometry(left, top, page.width(), page.height());
    // The second sheet always sits 20 px right of the first and is only shown in two-page mode.
    m_page2->setGeometry(left + page.width() + 20, top, page.width(), page.height());
    m_page2->setVisible(m_twoPages);

    // Keeping the computed zoom lets a later zoom step or marquee start from the fitted size.
    m_zoom = z;
    m_zoomLabel->setText(ZoomPercentText(z));
    repaintPanels();
    m_inLayout = false;
}

void TPreviewForm::updateNavigation()
{
    const int count = m_printer.PageCount();
    // With no pages the label reads "Page 1 of 0" and every navigation button is disabled. Go to
    // Page needs at least two pages.
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_current + 1).arg(count));
    const bool forward = m_current + 1 < count;
    const bool back = m_current > 0;
    m_nextButton->setEnabled(forward);
    m_nextArrow->setEnabled(forward);
    m_last->setEnabled(forward);
    m_prevButton->setEnabled(back);
    m_prevArrow->setEnabled(back);
    m_first->setEnabled(back);
    m_goTo->setEnabled(count > 1);
}

void TPreviewForm::repaintPanels()
{
    m_page1->update();
    m_page2->update();
}

void TPreviewForm::goToPage(int index)
{
    const int count = m_printer.PageCount();
    // Clamps into the page range. For example, index 9 with 5 pages gives 4, and with no pages the
    // index stays 0.
    m_current = std::clamp(index, 0, std::max(0, count - 1));
    updateNavigation();
    repaintPanels();
}

void TPreviewForm::GoToPageClick()
{
    const int count = m_printer.PageCount();
    // Nothing happens without pages or without a text dialog service. The dialog offers 1-based
    // numbers from 1 to the page count, starting at the shown page, and a cancel returns no value.
    if (count < 1 || !textDialogs)
        return;
    if (const std::optional<int> n = textDialogs->askNumber(QStringLiteral("Go to Page Number"),
                                                     QStringLiteral("Page number:"), m_current + 1, 1, count))
        goToPage(*n - 1);
}

void TPreviewForm::PrintClick()
{
    // The shown page becomes the engine's selection page, so a "Selection" range prints the page
    // being viewed.
    m_printer.SetPrintSelectionPage(m_current);
    PrintResult result;
    if (std::unique_ptr<PrintRangeDialog> dialog = makeRangeDialog ? makeRangeDialog() : nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Any exception from printing counts as a failure, and the wait cursor is restored either
        // way.
        try {
            result = m_printer.Print(*dialog);
        } catch (...) {
            result = {PrintStatus::Failed, {}};
        }
        QApplication::restoreOverrideCursor();
    }
    repaintPanels();
    // Every status other than Printed or Cancelled leads to the no-default-printer warning.
    if (result.status != PrintStatus::Printed && result.status != PrintStatus::Cancelled)
        m_boxes.show({platform::MessageKind::Warning, QStringLiteral("Print Preview"),
                      QString::fromLatin1(kNoDefaultPrinterText)});
}

void TPreviewForm::setPageSetupStore(platform::RegistryStore* store)
{
    m_setupStore = store;
    // A null store hides the Page Setup button again.
    m_pageSetup->setVisible(store != nullptr);
}

bool TPreviewForm::PageSetupClick()
{
    if (!m_setupStore)
        return false;
    // The setup dialog lives only for this call. `runPageSetup`, when set, replaces the modal
    // `exec` and decides confirmation.
    TPageSetupForm dialog(*m_setupStore, m_boxes, this);
    dialog.fontDialogs = textDialogs;
    dialog.LoadFrom(m_printer);
    const bool confirmed = runPageSetup ? runPageSetup(dialog) : dialog.exec() == QDialog::Accepted;
    if (!confirmed)
        return false;
    // Settings change only on confirmation. The layout is redone because the fallback metrics
    // depend on the engine's orientation and paper size.
    dialog.ApplyTo(m_printer);
    relayout();
    repaintPanels();
    return true;
}

QString TPreviewForm::SaveAsPdfClick()
{
    // Nothing is saved while the engine is still composing or has no pages.
    if (m_printer.PageCount() == 0 || m_printer.Composing()) {
        m_boxes.show({platform::MessageKind::Warning, QStringLiteral("Print Preview"),
                      QStringLiteral("There is no page to save.")});
        return {};
    }
    QString suggested = m_printer.Title.trimmed();
    // For example, a title "Sales" suggests "Sales.pdf", and an empty or blank title suggests
    // "Report.pdf".
    suggested = suggested.isEmpty() ? QStringLiteral("Report.pdf") : suggested + QStringLiteral(".pdf");
    // Without a file dialog service the name stays empty, and the call returns as if cancelled.
    QString file =
        fileDialogs ? fileDialogs->saveFile(QStringLiteral("Save as PDF"), suggested, QStringLiteral("PDF files (*.pdf)")) : QString();
    if (file.isEmpty())
        return {};
    // ".pdf" is added only when the name has no suffix at all, so "out" becomes "out.pdf" but
    // "out.v2" stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    if (!WritePdf(m_printer.PageList(), file, m_printer.Title)) {
        m_boxes.show({platform::MessageKind::Error, QStringLiteral("Print Preview"),
                      QStringLiteral("The PDF file could not be written:\r") + file});
        return {};
    }
    // Returns the written path, or an empty string on cancel, no pages or a write failure.
    return file;
}

void TPreviewForm::scrollToCentre(QPointF fraction)
{
    // Turns a fraction of the first sheet into a container point. For example, (0.5, 0.5) on an
    // 800 x 1000 sheet at (10, 10) gives (410, 510), and a 600 x 400 viewport then scrolls to
    // (110, 310). Negative or too-large values are clamped to the bar's range.
    const QPointF point = QPointF(m_page1->pos()) +
                          QPointF(fraction.x() * m_page1->width(), fraction.y() * m_page1->height());
    const QSize client = m_view->viewport()->size();
    // The scroll bars follow the container's new size only once its resize is handled.
    m_view->horizontalScrollBar()->setRange(0, std::max(0, m_container->width() - client.width()));
    m_view->verticalScrollBar()->setRange(0, std::max(0, m_container->height() - client.height()));
    m_view->horizontalScrollBar()->setValue(static_cast<int>(point.x() - client.width() / 2.0));
    m_view->verticalScrollBar()->setValue(static_cast<int>(point.y() - client.height() / 2.0));
}

void TPreviewForm::zoomAt(QPoint pagePoint, bool zoomIn)
{
    const QSize before = m_page1->size();
    // The fraction is taken before the zoom changes the sheet's size, so the clicked spot stays
    // centred. An empty sheet centres on its middle.
    const QPointF fraction = before.isEmpty() ? QPointF(0.5, 0.5)
                                              : QPointF(static_cast<double>(pagePoint.x()) / before.width(),
                                                        static_cast<double>(pagePoint.y()) / before.height());
    m_zoom = StepZoom(m_zoom, zoomIn);
    setZoomChoice(ZoomChoice::Custom);
    scrollToCentre(fraction);
}

void TPreviewForm::zoomToRect(const QRect& panelRect)
{
    const QRect r = panelRect.normalized();
    // A rectangle under 2 px in either direction, as from a click without a drag, changes nothing.
    if (r.width() < 2 || r.height() < 2 || m_page1->width() < 1 || m_page1->height() < 1)
        return;
    const QPointF fraction(static_cast<double>(r.center().x()) / m_page1->width(),
                           static_cast<double>(r.center().y()) / m_page1->height());
    // The new zoom is worked out from the current zoom, the marked size and the viewport size, and
    // then the marked rectangle's centre is centred.
    m_zoom = ZoomToShow(m_zoom, r.size(), m_view->viewport()->size());
    setZoomChoice(ZoomChoice::Custom);
    scrollToCentre(fraction);
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_page1)
        return QDialog::eventFilter(watched, event);
    // Press, move and release events on the sheet are all consumed for every tool, so the sheet
    // itself never receives them.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint pos = e->position().toPoint();
        if (m_tool == MouseTool::Zoom) {
            // The left button enlarges and the right button reduces, both around the clicked
            // point.
            if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
                zoomAt(pos, e->button() == Qt::LeftButton);
        } else if (m_tool == MouseTool::Marquee) {
            if (e->button() == Qt::LeftButton) {
                m_marqueeAnchor = pos;
                if (!m_rubber)
                    m_rubber = new QRubberBand(QRubberBand::Rectangle, m_page1);
                m_rubber->setGeometry(QRect(pos, QSize()));
                m_rubber->show();
            } else if (e->button() == Qt::RightButton) {
                // A right click returns to Fit to Page and scrolls back to the top left.
                setZoomChoice(ZoomChoice::FitToPage);
                m_view->horizontalScrollBar()->setValue(0);
                m_view->verticalScrollBar()->setValue(0);
            }
        } else if (e->button() == Qt::LeftButton) {
            m_panning = true;
            // Panning uses global positions because the sheet itself moves as the view scrolls,
            // which would distort local deltas.
            m_panStart = e->globalPosition().toPoint();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_tool == MouseTool::Marquee && m_rubber && m_rubber->isVisible())
            m_rubber->setGeometry(QRect(m_marqueeAnchor, e->position().toPoint()).normalized());
        else if (m_tool == MouseTool::Hand && m_panning) {
            const QPoint now = e->globalPosition().toPoint();
            const QPoint delta = now - m_panStart;
            // The view scrolls against the drag direction. For example, dragging 30 px right
            // lowers the horizontal value by 30. Resetting the start point then applies only each
            // new increment.
            m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() - delta.x());
            m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() - delta.y());
            m_panStart = now;
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_tool == MouseTool::Marquee && m_rubber && m_rubber->isVisible() && e->button() == Qt::LeftButton) {
            m_rubber->hide();
            zoomToRect(QRect(m_marqueeAnchor, e->position().toPoint()));
        }
        // Any release ends a pan, whichever button or tool was used.
        m_panning = false;
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TPreviewForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Fit zooms depend on the view's size, so every resize redoes the layout.
    relayout();
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing starts at the first page and lays out against the view's real size.
    goToPage(0);
    relayout();
}

bool TPreviewForm::event(QEvent* event)
{
    // The status tips of the buttons end up here. They go to the hint label, and the event is
    // consumed.
    if (event->type() == QEvent::StatusTip) {
        m_hintLabel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

namespace {

// Adapts the system print dialog to `PrintRangeDialog`. The request's page range, limits and
// enabled options are filled in, and the chosen range, pages and copies come back; a cancel
// returns no choice.
class SystemRangeDialog final : public PrintRangeDialog {
public:
    SystemRangeDialog(PrintSystem& printers, QWidget* parent) : m_printers(printers), m_parent(parent) {}

    std::optional<PrintDialogChoice> ask(const PrintDialogRequest& request) override
    {
        // The `QPrinter` exists only while the dialog runs, so only its copy count and printer
        // name are carried out of it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setFromTo(request.fromPage, request.toPage);
        QPrintDialog dialog(&printer, m_parent);
        dialog.setMinMax(request.minPage, request.maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.pageNumbersEnabled);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, request.selectionEnabled);
        // Current page is not offered as a choice, but if it is returned anyway it maps to the
        // selection range, like Selection.
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        PrintDialogChoice choice;
        switch (dialog.printRange()) {
        case QAbstractPrintDialog::Selection:
        case QAbstractPrintDialog::CurrentPage:
            choice.range = PrintRange::Selection;
            break;
        case QAbstractPrintDialog::PageRange:
            choice.range = PrintRange::PageNumbers;
            choice.fromPage = dialog.fromPage();
            choice.toPage = dialog.toPage();
            break;
        default:
            choice.range = PrintRange::AllPages;
            break;
        }
        // The copy count is at least 1.
        choice.copies = std::max(1, printer.copyCount());
        // A printer picked in the dialog is passed on only when the print system is the Qt one.
        if (auto* qt = dynamic_cast<QtPrintSystem*>(&m_printers))
            qt->selectPrinter(printer.printerName());
        return choice;
    }

private:
    PrintSystem& m_printers;
    // A guarded pointer becomes null if the parent is destroyed, and the dialog then opens without
    // a parent.
    QPointer<QWidget> m_parent;
};

} // namespace

std::unique_ptr<PrintRangeDialog> MakeSystemRangeDialog(PrintSystem& printers, QWidget* parent)
{
    return std::make_unique<SystemRangeDialog>(printers, parent);
}

void AttachPreviewWindow(TPreviewPrinter& printer, PrintSystem& printers, platform::MessageBoxService& boxes,
                         QWidget* parent, platform::FileDialogs* files, platform::TextDialogs* text,
                         platform::RegistryStore* setup)
{
    QPointer<QWidget> owner(parent);
    // `printers` and `boxes` are captured by reference, so they must outlive every preview the
    // engine requests. The owner is held as a guarded pointer so a destroyed parent turns into
    // null.
    printer.OnPreview = [&printers, &boxes, owner, files, text, setup](TPreviewPrinter& engine) {
        TPreviewForm form(engine, printers, boxes, owner.data());
        form.fileDialogs = files;
        form.textDialogs = text;
        form.setPageSetupStore(setup);
        // The engine's grid and zoom options are applied before the modal run. The form,
        // maximized, is destroyed when the callback returns.
        form.applyEngineOptions();
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        form.exec();
    };
}

} // namespace print
