#pragma once
// The print engine: composes a report as recorded pages, hands the finished
// document to the preview window and prints it.
//
// A report runs in one frame, ComposeReport: BeginDoc; draw on Canvas();
// EndDoc and Preview, both also when the drawing fails. Pages are recorded
// against the default printer when there is one, otherwise against the
// screen measured as a sheet of PaperSize; printing plays each page into
// 7.75 in x 10.25 in (10.25 in x 7.75 in in landscape) of the printer's
// printable area.

#include "print/device_metrics.h"
#include "print/page_playback.h"
#include "print/preview_metafile_canvas.h"
#include "print/print_range_dialog.h"
#include "print/print_system.h"
#include "print/recorded_page.h"
#include "print/text_options.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace print {

enum TUnits { unInches, unCentimeters };
enum TZoomOption { zoFitToPage, zoFitToWidth, zoTwoPages, zoCustom };

enum class TStatusType {
    Paginating = 0,         // a page was started
    Printing = 1,           // a page is about to be printed
    PaginationComplete = 2, // EndDoc
    PrintComplete = 3,      // a print run ended
};

class TPreviewPrinter;

// Progress: "Paginating page %d" (the new page count), "Printing page %d"
// (the zero-based page index), "Pagination Complete" and "Print Job
// Complete" (both with page -1).
using TStatusProc = std::function<void(const TPreviewPrinter& sender, const QString& statMsg,
                                       int pageNum, TStatusType statusType)>;

enum class PreviewStatus {
    Shown,     // the preview window was shown and has been closed
    NoWindow,  // no preview window is attached (OnPreview empty)
    Composing, // refused during composing: the window shows kPreviewErrorText
};
inline constexpr char kPreviewErrorText[] = "Error on getting preview form";
inline constexpr char kPreviewErrorCaption[] = "Error";

enum class PrintStatus {
    Printed,
    Cancelled,      // the dialog was cancelled
    NoPrinters,     // message kNoPrintersText
    NothingToPrint, // no finished pages, or the chosen range holds none
    Failed,         // a job could not be started or did not end well
};
inline constexpr char kNoPrintersText[] = "NO PRINTERS AVAILABLE";

struct PrintResult {
    PrintStatus status = PrintStatus::Failed;
    QString message;

    explicit operator bool() const noexcept { return status == PrintStatus::Printed; }
};

class TPreviewPrinter {
public:
    // `printers` must outlive the engine.
    explicit TPreviewPrinter(PrintSystem& printers);
    ~TPreviewPrinter();
    TPreviewPrinter(const TPreviewPrinter&) = delete;
    TPreviewPrinter& operator=(const TPreviewPrinter&) = delete;

    // true: a print run is one job; false: every page is its own job.
    bool BundlePrint = true;
    // Set on the reference printer before a page is recorded, and on the printer before printing.
    TPrinterOrientation Orientation = poPortrait;
    // The print job's title.
    QString Title;
    // The sheet pages are recorded on when no printer serves (the preview
    // without a printer, PDF files); the owner sets the user's paper.
    // Assigning it measures the pages recorded afterwards; SetPaper also
    // the finished ones.
    Paper PaperSize = Paper::Letter;
    // PaperSize, and every page recorded without a printer measured anew on
    // `paper` (its items stay as drawn; playback fits them to the new sheet).
    void SetPaper(Paper paper);
    TTextOptions TextOptions;
    // The preview window's first grid state and zoom.
    bool ShowGrid = false;
    TZoomOption ZoomOption = zoFitToPage;
    std::int32_t ZoomVal = 100; // percent, with zoCustom
    TStatusProc OnStatus;
    // Shows the finished document and returns when the window is closed;
    // the preview window sets it.
    std::function<void(TPreviewPrinter&)> OnPreview;

    // Per-page overrides of Orientation and Title, used only while
    // BundlePrint is false (a page's orientation when it is recorded is the
    // last entry); BeginDoc empties them.
    std::vector<TPrinterOrientation> PageOrientations;
    std::vector<QString> PageTitles;

    // The unit of the TextOptions margins; the factor is 1.0 for inches and
    // 2.54 for centimetres.
    [[nodiscard]] TUnits Units() const noexcept { return m_units; }
    void SetUnits(TUnits units) noexcept;
    [[nodiscard]] double UnitsFactor() const noexcept { return m_unitsFactor; }

    // Starts a document: discards every page and starts page 1.
    void BeginDoc();
    // The current page's canvas; fetching it marks the page used, so that
    // EndDoc keeps it. Throws std::logic_error outside BeginDoc ... EndDoc.
    [[nodiscard]] TPreviewMetafileCanvas& Canvas();
    // Starts the next page; the font, pen and brush carry over. Does nothing
    // outside BeginDoc ... EndDoc.
    void NewPage();
    // Ends the document; a last page whose canvas was never fetched is
    // removed. Does nothing outside BeginDoc ... EndDoc.
    void EndDoc();
    [[nodiscard]] bool Composing() const noexcept { return m_composing; }

    // Shows the finished document through OnPreview. Refused (Composing)
    // between BeginDoc and EndDoc; NoWindow when OnPreview is empty.
    PreviewStatus Preview();

    // Asks `dialog` for the range and copies and prints them; each copy
    // prints the whole range once (PrintPages). Returns NoPrinters with
    // kNoPrintersText when no printer is installed, and NothingToPrint,
    // without asking, while composing or when there are no pages.
    PrintResult Print(PrintRangeDialog& dialog);
    // Prints pages from ... to (zero-based, inclusive, cut to the pages
    // there are) once. Returns false when the range holds no page or a job
    // could not be started or did not end well.
    bool PrintPages(int from, int to);

    [[nodiscard]] int PageCount() const noexcept { return static_cast<int>(m_pages.size()); }
    // Page `index` (zero-based). Throws std::out_of_range for a page that is not there.
    [[nodiscard]] const RecordedPage& Pages(int index) const;
    [[nodiscard]] std::span<const RecordedPage> PageList() const noexcept { return m_pages; }
    // How page `index` is fitted on its sheet (FitOnPage), measured once per
    // finished page and again after SetPaper. Throws like Pages.
    [[nodiscard]] PageFit Fit(int index) const;

    // The page a print range of "selection" prints; -1 until the preview
    // window sets it.
    [[nodiscard]] int PrintSelectionPage() const noexcept { return m_printSelectionPage; }
    void SetPrintSelectionPage(int index) noexcept { m_printSelectionPage = index; }

    // The reference device as last measured (when a page was started or a
    // job began).
    [[nodiscard]] const DeviceMetrics& Metrics() const noexcept { return m_metrics; }

private:
    void ClearPages();
    void status(const QString& message, int pageNum, TStatusType type) const;

    PrintSystem& m_printers;
    TUnits m_units = unInches;
    double m_unitsFactor = 1.0;
    bool m_composing = false;
    bool m_pageUsed = false;
    int m_printSelectionPage = -1;
    DeviceMetrics m_metrics;
    std::vector<RecordedPage> m_pages;
    std::vector<bool> m_onScreen; // per page: recorded against the screen, not a printer
    mutable std::vector<std::optional<PageFit>> m_fits; // per finished page, measured on first use
    std::unique_ptr<TPreviewMetafileCanvas> m_canvas;
};

// Runs a report in its frame: BeginDoc, `layout`, EndDoc, Preview. EndDoc
// and Preview run also when the layout throws, so that what it drew is
// kept and shown; the exception then goes on to the caller. Returns what
// Preview returned.
PreviewStatus ComposeReport(TPreviewPrinter& printer, const std::function<void(TPreviewPrinter&)>& layout);

} // namespace print
