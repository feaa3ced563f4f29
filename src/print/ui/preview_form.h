#pragma once
// The preview window, `TPreviewForm` ("Print Preview"): shows the print
// engine's recorded pages at a chosen zoom, pages through them, zooms and
// pans with three mouse tools, prints them and saves them as PDF.
//
// The window owning the engine calls `AttachPreviewWindow` once, so that
// the engine's `Preview` shows this window modally (maximised) and destroys
// it when it closes. Nothing else needs connecting.

#include "print/preview_printer.h"
#include "print/preview_zoom.h"
#include "print/print_range_dialog.h"
#include "print/print_system.h"

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRubberBand;
class QScrollArea;
class QToolButton;

namespace platform {
class FileDialogs;
class MessageBoxService;
class RegistryStore;
class TextDialogs;
} // namespace platform

namespace print {

inline constexpr char kNoDefaultPrinterText[] =
    "There is no default printer currently selected!\rYou must install one before using this feature.";

namespace detail {
class PagePanel;
}

class TPreviewForm final : public QDialog {
    Q_OBJECT
public:
    enum class MouseTool { Zoom, Marquee, Hand };

    // `printer`, `printers` and `boxes` must outlive the window.
    TPreviewForm(TPreviewPrinter& printer, PrintSystem& printers, platform::MessageBoxService& boxes,
                 QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // The print dialog; the default shows the platform's dialog. Tests
    // replace it.
    std::function<std::unique_ptr<PrintRangeDialog>()> makeRangeDialog;
    // Asks for the file of "Save as PDF…"; none: nothing is asked.
    platform::FileDialogs* fileDialogs = nullptr;
    // Asks for the page of "Go to Page Number"; none: nothing is asked.
    platform::TextDialogs* textDialogs = nullptr;

    // Where the page setup dialog keeps its defaults; the "Page Set&up..."
    // button is shown only with one.
    void setPageSetupStore(platform::RegistryStore* store);
    // "Page Set&up...": the page setup dialog on the engine's settings; OK
    // puts them into the engine and the pages are shown on the chosen paper.
    // Returns true when the dialog was confirmed.
    bool PageSetupClick();
    // The dialog PageSetupClick shows; tests replace how it is run (the
    // default shows it modally and returns whether OK was pressed).
    std::function<bool(QDialog&)> runPageSetup;

    // The page shown, zero-based.
    [[nodiscard]] int currentPage() const noexcept { return m_current; }
    [[nodiscard]] double zoom() const noexcept { return m_zoom; }
    [[nodiscard]] ZoomChoice zoomChoice() const;
    [[nodiscard]] bool twoPages() const noexcept { return m_twoPages; }
    [[nodiscard]] bool gridShown() const;
    [[nodiscard]] MouseTool mouseTool() const noexcept { return m_tool; }
    [[nodiscard]] QString pageLabelText() const;
    [[nodiscard]] QString zoomLabelText() const;
    [[nodiscard]] QSize pagePanelSize() const;
    // The view's client area.
    [[nodiscard]] QSize viewSize() const;

    void setZoomChoice(ZoomChoice choice);
    void setTwoPages(bool on);
    void setGrid(bool on);
    void setMouseTool(MouseTool tool);
    // The page (clamped to the document) and the navigation state.
    void goToPage(int index);
    void FirstPageClick() { goToPage(0); }
    void PrevPageClick() { goToPage(m_current - 1); }
    void NextPageClick() { goToPage(m_current + 1); }
    void LastPageClick() { goToPage(m_printer.PageCount() - 1); }
    void GoToPageClick();
    // "&Print...": prints through the engine with the shown page as the
    // selection; any failure shows kNoDefaultPrinterText.
    void PrintClick();
    // "Save as PDF…": every page as vectors into the chosen file. Returns
    // the file written, empty when cancelled or failed (a message says why).
    QString SaveAsPdfClick();
    // The zoom tool's click at `pagePoint` (pixels in the first page panel):
    // left multiplies by 1.5, right divides; "Custom"; the point is centred.
    void zoomAt(QPoint pagePoint, bool zoomIn);
    // The marquee's release: the rectangle (first panel pixels) fills the view.
    void zoomToRect(const QRect& panelRect);
    // Re-computes the zoom and the panels' sizes and places.
    void relayout();

    // Fills the grid and zoom from the engine's ShowGrid and ZoomOption.
    void applyEngineOptions();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class detail::PagePanel;
    [[nodiscard]] DeviceMetrics pageMetrics() const;
    void updateNavigation();
    void repaintPanels();
    void scrollToCentre(QPointF fractionOfPage);

    TPreviewPrinter& m_printer;
    PrintSystem& m_printers;
    platform::MessageBoxService& m_boxes;
    int m_current = 0;
    double m_zoom = 1.0;
    bool m_twoPages = false;
    bool m_inLayout = false;
    MouseTool m_tool = MouseTool::Zoom;
    QPoint m_panStart;
    bool m_panning = false;
    QPoint m_marqueeAnchor;
    QRubberBand* m_rubber = nullptr;

    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_prevButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QToolButton* m_gridButton = nullptr;
    QToolButton* m_fitPage = nullptr;
    QToolButton* m_fitWidth = nullptr;
    QToolButton* m_twoPagesButton = nullptr;
    QToolButton* m_marqueeTool = nullptr;
    QToolButton* m_zoomTool = nullptr;
    QToolButton* m_handTool = nullptr;
    QButtonGroup* m_tools = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_savePdf = nullptr;
    QPushButton* m_pageSetup = nullptr;
    platform::RegistryStore* m_setupStore = nullptr;
    QPushButton* m_close = nullptr;
    QScrollArea* m_view = nullptr;
    QWidget* m_container = nullptr;
    detail::PagePanel* m_page1 = nullptr;
    detail::PagePanel* m_page2 = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prevArrow = nullptr;
    QToolButton* m_nextArrow = nullptr;
    QToolButton* m_last = nullptr;
    QToolButton* m_goTo = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_hintLabel = nullptr;
};

// The platform's print dialog (Qt Print Support). With a QtPrintSystem the
// printer chosen in the dialog receives the jobs.
[[nodiscard]] std::unique_ptr<PrintRangeDialog> MakeSystemRangeDialog(PrintSystem& printers, QWidget* parent);

// Makes the engine's Preview show a TPreviewForm modally (maximised), with
// its grid and zoom from the engine's ShowGrid and ZoomOption.
// `files` and `text` are the window's file and page-number questions.
// `setup` keeps the page setup dialog's defaults (none: no page setup button).
void AttachPreviewWindow(TPreviewPrinter& printer, PrintSystem& printers, platform::MessageBoxService& boxes,
                         QWidget* parent, platform::FileDialogs* files = nullptr,
                         platform::TextDialogs* text = nullptr, platform::RegistryStore* setup = nullptr);

} // namespace print
