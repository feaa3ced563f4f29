#include "print/preview_printer.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace print {

namespace {

// The hourglass while a print run is handed to the spooler, when there is a
// user interface to show it.
class BusyCursor {
public:
    BusyCursor() : m_shown(qGuiApp != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_shown;
};

} // namespace

TPreviewPrinter::TPreviewPrinter(PrintSystem& printers) : m_printers(printers) {}

TPreviewPrinter::~TPreviewPrinter() = default;

void TPreviewPrinter::SetUnits(TUnits units) noexcept
{
    m_units = units;
    m_unitsFactor = units == unCentimeters ? 2.54 : 1.0;
}

void TPreviewPrinter::status(const QString& message, int pageNum, TStatusType type) const
{
    if (OnStatus)
        OnStatus(*this, message, pageNum, type);
}

void TPreviewPrinter::ClearPages()
{
    m_canvas.reset();
    m_pages.clear();
    m_onScreen.clear();
    m_fits.clear();
    PageOrientations.clear();
    PageTitles.clear();
}

void TPreviewPrinter::BeginDoc()
{
    m_composing = true;
    ClearPages();
    NewPage();
}

TPreviewMetafileCanvas& TPreviewPrinter::Canvas()
{
    if (!m_composing || !m_canvas)
        throw std::logic_error("the page canvas exists only between BeginDoc and EndDoc");
    m_pageUsed = true;
    return *m_canvas;
}

void TPreviewPrinter::NewPage()
{
    if (!m_composing)
        return;
    const TPrinterOrientation orientation =
        !BundlePrint && !PageOrientations.empty() ? PageOrientations.back() : Orientation;
    const int screen = m_printers.screenPixelsPerInch();
    std::optional<DeviceMetrics> printer;
    if (m_printers.hasPrinters())
        printer = m_printers.printerMetrics(orientation);
    m_metrics = printer ? ReadDeviceMetrics(*printer, screen, orientation)
                        : ScreenPageMetrics(screen, orientation, PaperSize);

    m_pages.push_back(RecordedPage{m_metrics, {}});
    m_onScreen.push_back(!printer);
    auto canvas = std::make_unique<TPreviewMetafileCanvas>(m_pages.back(), m_metrics.dpiY);
    if (m_canvas) {
        canvas->font = m_canvas->font;
        canvas->brush = m_canvas->brush;
        canvas->pen = m_canvas->pen;
    }
    m_canvas = std::move(canvas);
    m_pageUsed = false;
    status(QStringLiteral("Paginating page %1").arg(PageCount()), PageCount(), TStatusType::Paginating);
}

void TPreviewPrinter::EndDoc()
{
    if (!m_composing)
        return;
    m_composing = false;
    m_canvas.reset();
    if (!m_pageUsed && !m_pages.empty()) {
        m_pages.pop_back();
        m_onScreen.pop_back();
    }
    status(QStringLiteral("Pagination Complete"), -1, TStatusType::PaginationComplete);
}

void TPreviewPrinter::SetPaper(Paper paper)
{
    PaperSize = paper;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_onScreen[i])
            continue;
        DeviceMetrics& m = m_pages[i].reference;
        const TPrinterOrientation orientation = m.physicalWidth > m.physicalHeight ? poLandscape : poPortrait;
        m = ScreenPageMetrics(m.dpiY, orientation, paper);
    }
    m_fits.clear();
}

PageFit TPreviewPrinter::Fit(int index) const
{
    const RecordedPage& page = Pages(index);
    // While composing the pages still change: measure them every time.
    if (m_composing)
        return FitOnPage(page);
    if (m_fits.size() != m_pages.size())
        m_fits.assign(m_pages.size(), std::nullopt);
    std::optional<PageFit>& fit = m_fits[static_cast<std::size_t>(index)];
    if (!fit)
        fit = FitOnPage(page);
    return *fit;
}

PreviewStatus TPreviewPrinter::Preview()
{
    if (m_composing)
        return PreviewStatus::Composing;
    if (!OnPreview)
        return PreviewStatus::NoWindow;
    OnPreview(*this);
    return PreviewStatus::Shown;
}

const RecordedPage& TPreviewPrinter::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        throw std::out_of_range("no recorded page " + std::to_string(index));
    return m_pages[static_cast<std::size_t>(index)];
}

PrintResult TPreviewPrinter::Print(PrintRangeDialog& dialog)
{
    if (!m_printers.hasPrinters())
        return {PrintStatus::NoPrinters, QString::fromLatin1(kNoPrintersText)};
    if (m_composing || m_pages.empty())
        return {PrintStatus::NothingToPrint, {}};

    const int count = PageCount();
    const std::optional<PrintDialogChoice> choice = dialog.ask({1, count, 1, count, true, true});
    if (!choice)
        return {PrintStatus::Cancelled, {}};

    int from = 0;
    int to = count - 1;
    switch (choice->range) {
    case PrintRange::AllPages:
        break;
    case PrintRange::Selection:
        from = to = m_printSelectionPage;
        break;
    case PrintRange::PageNumbers:
        from = std::max(choice->fromPage - 1, 0);
        to = std::min(choice->toPage - 1, count - 1);
        break;
    }
    if (from < 0 || from > to || to >= count)
        return {PrintStatus::NothingToPrint, {}};

    for (int copy = 0; copy < std::max(choice->copies, 1); ++copy) {
        if (!PrintPages(from, to))
            return {PrintStatus::Failed, {}};
    }
    return {PrintStatus::Printed, {}};
}

bool TPreviewPrinter::PrintPages(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, PageCount() - 1);
    if (from > to)
        return false;

    const BusyCursor busy;
    const int screen = m_printers.screenPixelsPerInch();
    const auto page = [this](int i) -> const RecordedPage& { return m_pages[static_cast<std::size_t>(i)]; };
    const auto printing = [this](int i) {
        status(QStringLiteral("Printing page %1").arg(i), i, TStatusType::Printing);
    };

    if (BundlePrint) {
        const std::unique_ptr<PrintJob> job = m_printers.beginJob({Title, Orientation});
        if (!job)
            return false;
        m_metrics = ReadDeviceMetrics(job->metrics(), screen, Orientation);
        const QRect target = PrintTargetRect(m_metrics, Orientation);
        bool sheetsOk = true;
        for (int i = from; i <= to && sheetsOk; ++i) {
            printing(i);
            job->playPage(page(i), target);
            if (i < to)
                sheetsOk = job->newPage();
        }
        if (!job->end() || !sheetsOk)
            return false;
    } else {
        for (int i = from; i <= to; ++i) {
            printing(i);
            const auto n = static_cast<std::size_t>(i);
            const QString title = n < PageTitles.size() ? PageTitles[n] : Title;
            const TPrinterOrientation orientation = n < PageOrientations.size() ? PageOrientations[n] : Orientation;
            const std::unique_ptr<PrintJob> job = m_printers.beginJob({title, orientation});
            if (!job)
                return false;
            m_metrics = ReadDeviceMetrics(job->metrics(), screen, orientation);
            job->playPage(page(i), PrintTargetRect(m_metrics, orientation));
            if (!job->end())
                return false;
        }
    }
    status(QStringLiteral("Print Job Complete"), -1, TStatusType::PrintComplete);
    return true;
}

PreviewStatus ComposeReport(TPreviewPrinter& printer, const std::function<void(TPreviewPrinter&)>& layout)
{
    printer.BeginDoc();
    try {
        layout(printer);
    } catch (...) {
        printer.EndDoc();
        printer.Preview();
        throw;
    }
    printer.EndDoc();
    return printer.Preview();
}

} // namespace print
