#include "tools/ui/zoom_window.h"
#include "platform/ui/page_font.h"

#include "platform/screen_grabber.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tools {

namespace {

// The frame a window manager adds around a small tool window, for when the
// window has not been framed yet.
constexpr QSize kNominalFrame{8, 23};

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode: ties to even
}

} // namespace

QRect ZoomSourceRect(QPoint cursor, QSize picture, int zoomPosition, const QRect& screen)
{
    const int p = std::clamp(zoomPosition, 1, 4);
    const int dx = roundHalfEven(picture.width() / (4.0 * p));
    const int dy = roundHalfEven(picture.height() / (4.0 * p));
    int left = cursor.x() - dx;
    int top = cursor.y() - dy;
    const int width = 2 * dx;
    const int height = 2 * dy;
    if (left < screen.left())
        left = screen.left();
    if (top < screen.top())
        top = screen.top();
    const int right = screen.left() + screen.width();
    const int bottom = screen.top() + screen.height();
    if (left + width > right)
        left -= left + width - right;
    if (top + height > bottom)
        top -= top + height - bottom;
    return {left, top, width, height};
}

ZoomWindow::ZoomWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ZoomWindow"));
    setWindowTitle(QStringLiteral("Zoom"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_options = new QFrame(this);
    m_options->setObjectName(QStringLiteral("zoomOptions"));
    m_options->setFrameShape(QFrame::Panel);
    m_options->setFrameShadow(QFrame::Raised);
    m_options->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(m_options);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(2);
    auto* group = new QGroupBox(QStringLiteral(" Zoom factor "), m_options);
    auto* g = new QGridLayout(group);
    g->setContentsMargins(4, 2, 4, 2);
    g->setSpacing(0);
    m_slider = new QSlider(Qt::Horizontal, group);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    m_slider->setRange(1, 4);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_slider->setValue(1);
    g->addWidget(m_slider, 0, 0, 1, 4);
    QFont small = platform::fontWithPixels(font(), 10);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QStringLiteral("%1 x").arg(2 * (i + 1)), group);
        label->setFont(small);
        label->setAlignment(i == 0 ? Qt::AlignLeft : i == 3 ? Qt::AlignRight : Qt::AlignHCenter);
        g->addWidget(label, 1, i);
    }
    v->addWidget(group);
    m_crosshair = new QCheckBox(QStringLiteral("Show crosshair"), m_options);
    m_crosshair->setObjectName(QStringLiteral("showCrosshair"));
    v->addWidget(m_crosshair);
    m_options->adjustSize();
    m_options->hide();

    m_timer = new QTimer(this);
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ZoomWindow::tick);

    applySizeLimits();
    resize(kOuterMinimum - kNominalFrame);
}

void ZoomWindow::setZoomPosition(int position)
{
    m_slider->setValue(position);
}

int ZoomWindow::zoomPosition() const
{
    return m_slider->value();
}

void ZoomWindow::setCrosshair(bool on)
{
    m_crosshair->setChecked(on);
}

bool ZoomWindow::crosshair() const
{
    return m_crosshair->isChecked();
}

bool ZoomWindow::optionsShown() const
{
    return !m_options->isHidden();
}

void ZoomWindow::tick()
{
    if (!screen)
        return;
    const QPoint cursor = screen->cursorPos();
    // Over the window itself: the options, and nothing captured.
    if (frameGeometry().contains(cursor)) {
        if (m_options->isHidden()) {
            centreOptions();
            m_options->show();
            m_options->raise();
            // The picture is hidden while the options show: only the panel
            // on the window's plain background.
            update();
        }
        return;
    }
    m_options->hide();

    const QSize size = this->size();
    if (size.isEmpty())
        return;
    if (m_picture.size() != size)
        m_picture = QImage(size, QImage::Format_RGB32);

    const int p = zoomPosition();
    const QRect source = ZoomSourceRect(cursor, size, p, screen->screenRect(cursor));
    m_lastSource = source;
    const QImage shot = source.isEmpty() ? QImage() : screen->grab(source);
    if (shot.isNull()) {
        m_refusal = QStringLiteral("This desktop does not let programs read the screen, so Zoom cannot show it.");
        update();
        return;
    }
    m_refusal.clear();

    QPainter painter(&m_picture);
    painter.drawImage(QRect(QPoint(0, 0), size), shot);
    if (crosshair()) {
        painter.setPen(QPen(Qt::black, 1));
        // On the middle of the enlarged block of the pointer's pixel. The
        // stretch is W / (2 dx), which is 2P only when W divides evenly, so
        // the true factor is used: 2P would put the crosshair up to a few
        // pixels off the pointer (at 6 x on a 150-pixel picture, 6 instead of
        // 6.25 per screen pixel).
        const int cx = static_cast<int>(std::floor((cursor.x() - source.left() + 0.5) * size.width() / source.width()));
        const int cy =
            static_cast<int>(std::floor((cursor.y() - source.top() + 0.5) * size.height() / source.height()));
        painter.drawLine(cx - size.width() / 4, cy, cx + size.width() / 4, cy);
        painter.drawLine(cx, cy - size.height() / 4, cx, cy + size.height() / 4);
    }
    painter.end();
    update();
}

void ZoomWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (optionsShown()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    if (!m_refusal.isEmpty()) {
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().windowText().color());
        painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_refusal);
        return;
    }
    if (m_picture.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_picture);
}

void ZoomWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centreOptions();
    m_picture = QImage(); // made again at the new size by the next capture
}

void ZoomWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applySizeLimits();
    if (!m_placed && screen) {
        m_placed = true;
        const QRect available = screen->availableRect(screen->cursorPos());
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    m_timer->start();
}

void ZoomWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop(); // nothing is captured while the window is not shown
}

void ZoomWindow::applySizeLimits()
{
    // The limits are of the outer size; the client area is what Qt sizes.
    QSize frame = frameGeometry().size() - size();
    if (!isVisible() || frame.width() <= 0 || frame.height() <= 0)
        frame = kNominalFrame;
    setMinimumSize(kOuterMinimum - frame);
    setMaximumSize(kOuterMaximum - frame);
}

void ZoomWindow::centreOptions()
{
    const QSize panel = m_options->sizeHint().boundedTo(size());
    m_options->setGeometry(width() / 2 - panel.width() / 2, height() / 2 - panel.height() / 2, panel.width(),
                           panel.height());
}

} // namespace tools
