/*
 * Measures a font at a fixed 96 dpi and compares it with the design font to get a text scale. The
 * scale is then capped so that the fixed-size client and its frame fit the screen's available
 * area. FollowDesktop runs these steps in order: it resets the layout scale to 1, computes both
 * scales, shrinks the application font by the text scale and passes both scales to the platform
 * layer.
 */
#include "app/ui/desktop_fit.h"

#include "app/ui/main_window.h"
#include "platform/ui/layout_scale.h"
#include "platform/ui/page_font.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QScreen>

#include <algorithm>

namespace app {

namespace {
// Below this the window's text would be too small to read.
constexpr double kSmallestScale = 0.5;
} // namespace

TextMetrics MeasureText(const QFont& font)
{
    // The average width is the advance of these 52 letters divided by 52. The height leaves out
    // the line's leading.
    static const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // At 96 dpi whatever the screen's: the layout's own pixels.
    static const QImage at96 = [] {
        // Only the image's resolution matters to the metrics, so one pixel is enough. 96 / 0.0254
        // is about 3779.5 dots per metre, which rounds to 3780.
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(96 / 0.0254));
        image.setDotsPerMeterY(qRound(96 / 0.0254));
        return image;
    }();
    const QFontMetricsF fm(font, &at96);
    return {fm.ascent() + fm.descent(), fm.horizontalAdvance(kLetters) / kLetters.size()};
}

double TextScale(const QFont& font)
{
    const TextMetrics m = MeasureText(font);
    // Example: a font 16.8 px high with an average width of 8.15 px gives ratios of about 1.20 and
    // 1.10, so the scale is about 1.20.
    return std::max({1.0, m.height / kDesignText.height, m.averageWidth / kDesignText.averageWidth});
}

double FitScale(double wanted, QSize window, QSize available)
{
    // With either size empty there is nothing to fit, so the wanted scale comes back unchanged.
    if (window.isEmpty() || available.isEmpty())
        return wanted;
    const double across = double(available.width()) / (window.width() + kFrameAllowance.width());
    const double down = double(available.height()) / (window.height() + kFrameAllowance.height());
    // Example: with wanted 1.3, a window of 800 x 600 and 1366 x 728 available, across is 1366/812
    // ≈ 1.68 and down is 728/644 ≈ 1.13, so the result is 1.13. The 0.5 floor holds even on a
    // screen too small to fit.
    return std::max(kSmallestScale, std::min({wanted, across, down}));
}

DesktopFit FollowDesktop(const QFont& desktopFont, const QScreen* screen)
{
    // The screen's room at the scale the program started with.
    platform::SetLayoutScale(1.0);
    // If there is no primary screen either, the text scale is used without fitting.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    DesktopFit fit;
    fit.textScale = TextScale(desktopFont);
    fit.scale = screen ? FitScale(fit.textScale, QSize(kClientWidth, kClientHeight), screen->availableGeometry().size())
                       : fit.textScale;
    QFont font = desktopFont;
    // A font sized in pixels reports no point size, so its pixel size is divided instead, rounded
    // and kept at least 1. Example: 11 pt at a scale of 1.2 becomes about 9.17 pt.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() / fit.textScale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(font.pixelSize() / fit.textScale)));
    QApplication::setFont(font);
    platform::setTextScale(fit.textScale);
    platform::SetLayoutScale(fit.scale);
    return fit;
}

} // namespace app
