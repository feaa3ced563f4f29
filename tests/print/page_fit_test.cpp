// Every report on every paper it may be recorded on, at both resolutions:
// after playback's fit, every item keeps at least 5 mm from every edge of
// the sheet (the margin a printer cannot print; a page recorded without a
// printer has none of its own), the fit keeps one factor for both
// directions, and a layout moved across the page is centred on it.

#include "print/page_playback.h"
#include "print/preview_printer.h"
#include "print/print_system.h"
#include "print/report_runner.h"
#include "print/report_table.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace print;

// A month with six week rows in a year with the most six-row months for the
// week's first day, and every list full: five phases in the month and in
// each month of the year, fifty events, long astronomy lines and a long
// diary note on every day.
ReportInput FullestInput(int year, int month, bool sundayFirst, int dpi, int offset)
{
    ReportInput in;
    CalendarReportInput& cal = in.calendar;
    cal.dpi = dpi;
    cal.left = offset;
    cal.top = offset;
    cal.sundayFirst = sundayFirst;
    cal.fontFamily = QStringLiteral("Arial");
    FillCalendarTabGrids(cal, {year, month, 1}, {year, month, 1}, true);
    in.monthPhases = {{2, 1, 4, 25}, {3, 9, 1, 14}, {0, 17, 4, 15}, {1, 23, 22, 59}, {2, 30, 17, 16}};
    for (QImage& picture : in.phasePictures) {
        picture = QImage(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::gray);
    }
    in.schemeName = QStringLiteral("United Kingdom Holidays and Events");
    for (std::size_t i = 0; i < in.events.size(); ++i)
        in.events[i] = {QStringLiteral("Remembrance Sunday and a long event name %1").arg(i), QStringLiteral("Wed"),
                        QStringLiteral("28"), QStringLiteral("Sep")};
    in.placeText = QStringLiteral("London, United Kingdom  GMT +00:00  Daylight saving in effect");
    for (int d = 0; d < 31; ++d)
        in.astroDays.push_back({QStringLiteral("07:59  12:14  17:05"),
                                QStringLiteral("Rise: 23:59, Transit: 05:59, Set: 11:59"), 0.99});
    for (QString& note : in.diaryNotes)
        note = QStringLiteral("Nina's birthday party at 7 pm: bring the present and the photo album. The long note "
                              "of the month runs on to a second line, because a row holds about 130 characters.");
    for (auto& phases : in.yearPhases)
        phases = in.monthPhases;
    in.moonPhasePicture = QImage(64, 64, QImage::Format_RGB32);
    in.moonPhasePicture.fill(Qt::darkGray);
    return in;
}

// The box of one item in page units with y downwards, measured here from
// the recorded values.
struct Box {
    QRectF operator()(const TextItem& t) const
    {
        const QFontMetricsF m(ToQFont(t.font));
        return {QPointF(t.x, -t.y), QSizeF(m.horizontalAdvance(t.text), m.height())};
    }
    QRectF operator()(const LineItem& l) const { return QRectF(QPointF(l.x1, -l.y1), QPointF(l.x2, -l.y2)).normalized(); }
    QRectF operator()(const RectItem& r) const { return rect(r.rect); }
    QRectF operator()(const FillItem& f) const { return rect(f.rect); }
    QRectF operator()(const EllipseItem& e) const { return rect(e.rect); }
    QRectF operator()(const ImageItem& i) const { return rect(i.rect); }
    static QRectF rect(const PageRect& r) { return QRectF(QPointF(r.x1, -r.y1), QPointF(r.x2, -r.y2)).normalized(); }
};

TEST(PageFit, EveryReportKeepsEveryItemOnTheSheet)
{
    struct Case {
        const char* what;
        int year;
        int month;
        bool sundayFirst;
    };
    const Case inputs[] = {
        {"January 2012, weeks from Monday", 2012, 1, false},
        {"April 2000, weeks from Sunday", 2000, 4, true},
    };
    int shrunk = 0;
    for (const ReportInfo& report : Reports())
        for (const Case& c : inputs)
            for (const int dpi : {300, 360})
                for (const Paper paper : {Paper::A4, Paper::Letter, Paper::Legal})
                    for (const int offset : {100, 250}) {
                        const std::string where = report.caption.toStdString() + ", " + c.what + ", "
                                                  + std::to_string(dpi) + " dpi, "
                                                  + PaperName(paper).toStdString() + ", offset "
                                                  + std::to_string(offset);
                        SCOPED_TRACE(where);
                        NoPrintSystem printers;
                        TPreviewPrinter printer(printers);
                        printer.PaperSize = paper;
                        ASSERT_TRUE(RunReport(printer, report,
                                              FullestInput(c.year, c.month, c.sundayFirst, dpi, offset)));
                        ASSERT_EQ(printer.PageCount(), 1);
                        const RecordedPage& page = printer.Pages(0);
                        const double width = page.widthUnits();
                        const double height = page.heightUnits();
                        EXPECT_NEAR(width, PaperWidthInches(paper) * kUnitsPerInch, 2.0);
                        EXPECT_NEAR(height, PaperHeightInches(paper) * kUnitsPerInch, 2.0);

                        const PageFit fit = FitOnPage(page);
                        EXPECT_GT(fit.scale, 0.5);
                        EXPECT_LE(fit.scale, 1.0);
                        shrunk += fit.scale < 1.0;
                        QRectF content;
                        for (const PageItem& item : page.items) {
                            const QRectF b = std::visit(Box{}, item);
                            const QRectF placed(QPointF(fit.scale * b.left() + fit.dx, fit.scale * b.top() + fit.dy),
                                                QPointF(fit.scale * b.right() + fit.dx,
                                                        fit.scale * b.bottom() + fit.dy));
                            // By hand: QRectF::united passes over boxes without area (lines).
                            content = content.isNull()
                                          ? placed
                                          : QRectF(QPointF(std::min(content.left(), placed.left()),
                                                           std::min(content.top(), placed.top())),
                                                   QPointF(std::max(content.right(), placed.right()),
                                                           std::max(content.bottom(), placed.bottom())));
                        }
                        const double left = content.left();
                        const double top = content.top();
                        const double right = width - content.right();
                        const double bottom = height - content.bottom();
                        constexpr double kMargin = kMinimumMarginUnits - 1.0;
                        EXPECT_TRUE(left >= kMargin && top >= kMargin && right >= kMargin && bottom >= kMargin)
                            << "margins left " << left << ", top " << top << ", right " << right << ", bottom "
                            << bottom;
                        if (fit.dx != 0.0) {
                            EXPECT_NEAR(left, right, 12.0) << "moved across the page but not centred";
                        }
                    }
    // The fullest pages do reach past Letter: the check above saw the fit at work.
    EXPECT_GT(shrunk, 0);
}

} // namespace
