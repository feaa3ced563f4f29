#include "events/ui/events_page.h"

#include "calendar/calendar_arith.h"
#include "events/event_book.h"
#include "events/event_schemes.h"
#include "events/ui/elided_label.h"
#include "platform/ui/page_font.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace events {

namespace {
constexpr int kRowsPerColumn = kMaxActiveEvents / 2;
constexpr int kRowHeight = 13;
} // namespace

EventsPage::EventsPage(EventBook& book, const EventSettings& settings, QWidget* parent)
    : QWidget(parent), m_book(book), m_settings(settings)
{
    setObjectName(QStringLiteral("Events"));
    platform::setPageFontPoints(*this, platform::kSmallPagePoints);
    // The page's texts stand on its picture and on a light panel, whatever
    // the desktop's theme: they are black, the panel's rows by its style
    // sheet (the year's spin box keeps the desktop's colours, as it draws
    // its own field).
    QPalette dark = palette();
    dark.setColor(QPalette::WindowText, Qt::black);
    setPalette(dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);

    auto* top = new QHBoxLayout;
    m_title = new ElidedLabel(this);
    m_title->setObjectName(QStringLiteral("schemeTitle"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    m_title->setFont(bold);
    m_yearLabel = new QLabel(this);
    m_yearLabel->setObjectName(QStringLiteral("yearLabel"));
    QFont big = bold;
    big.setPointSize(14);
    m_yearLabel->setFont(big);
    m_yearChooser = new QSpinBox(this);
    m_yearChooser->setObjectName(QStringLiteral("yearChooser"));
    m_yearChooser->setRange(calendar::kFirstYear, calendar::kLastYear);
    m_yearChooser->setKeyboardTracking(false);
    top->addWidget(m_title, 1);
    top->addWidget(m_yearLabel);
    top->addSpacing(8);
    top->addWidget(m_yearChooser);
    layout->addLayout(top);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("rowsPanel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("#rowsPanel { background: rgba(255, 255, 255, 200); border-radius: 4px; }"
                                        " #rowsPanel QLabel { color: black; }"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(0);
    // The weekday and date columns as wide as their widest texts: a one-off
    // event of another year shows "N/A," and ">> 2005".
    const QFontMetrics fm(font());
    int weekdayWidth = fm.horizontalAdvance(QStringLiteral("N/A,"));
    for (const char* day : {"Mon,", "Tue,", "Wed,", "Thu,", "Fri,", "Sat,", "Sun,"})
        weekdayWidth = std::max(weekdayWidth, fm.horizontalAdvance(QLatin1String(day)));
    int dateWidth = fm.horizontalAdvance(QStringLiteral(">> 0000"));
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        dateWidth = std::max(dateWidth, fm.horizontalAdvance(QStringLiteral("00 ") + QLatin1String(month)));
    weekdayWidth += 2;
    dateWidth += 2;
    for (int i = 0; i < kMaxActiveEvents; ++i) {
        Row& r = m_rows[static_cast<size_t>(i)];
        r.frame = new QWidget(panel);
        r.frame->setObjectName(QStringLiteral("eventRow%1").arg(i + 1));
        r.frame->setFixedHeight(kRowHeight);
        auto* rowLayout = new QHBoxLayout(r.frame);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(3);
        r.name = new ElidedLabel(r.frame);
        r.name->setObjectName(QStringLiteral("eventName%1").arg(i + 1));
        r.weekday = new QLabel(r.frame);
        r.weekday->setObjectName(QStringLiteral("eventWeekday%1").arg(i + 1));
        r.weekday->setFixedWidth(weekdayWidth);
        r.date = new QLabel(r.frame);
        r.date->setObjectName(QStringLiteral("eventDate%1").arg(i + 1));
        r.date->setFixedWidth(dateWidth);
        for (QLabel* l : {r.name, r.weekday, r.date})
            l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        rowLayout->addWidget(r.name, 1);
        rowLayout->addWidget(r.weekday);
        rowLayout->addWidget(r.date);
        r.frame->installEventFilter(this);
        grid->addWidget(r.frame, i % kRowsPerColumn, i / kRowsPerColumn);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(panel, 1);

    connect(m_yearChooser, &QSpinBox::valueChanged, this, [this](int year) {
        if (year != m_book.displayYear())
            emit yearChosen(year);
    });
    refresh();
}

void EventsPage::refresh()
{
    m_table = m_book.sortedOccurrences();
    const int year = m_book.displayYear();
    m_title->setText(EventsTabTitle(SchemeListOf(m_settings)));
    m_yearLabel->setText(QString::number(year));
    {
        const QSignalBlocker quiet(m_yearChooser);
        m_yearChooser->setValue(year);
    }
    const std::array<EventsTabRow, kMaxActiveEvents> rows = EventsTabRows(m_table);
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = m_rows[i];
        r.name->setText(rows[i].name);
        r.name->setToolTip(m_table.entries[i].Name);
        r.weekday->setText(rows[i].weekday);
        r.date->setText(rows[i].date);
        r.frame->setCursor(m_table.entries[i].dated() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void EventsPage::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void EventsPage::rowClicked(int row)
{
    if (row < 0 || row >= kMaxActiveEvents)
        return;
    // Cleared rows and one-off events of other years have no date this year.
    const TEventOccurrence& e = m_table.entries[static_cast<size_t>(row)];
    if (!e.dated())
        return;
    emit dateChosen(platform::CivilDate{m_table.year, e.OccMonth, e.OccDay});
}

void EventsPage::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter p(this);
        p.drawImage(rect(), m_picture);
    }
    QWidget::paintEvent(event);
}

bool EventsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < kMaxActiveEvents; ++i) {
            if (m_rows[static_cast<size_t>(i)].frame == watched) {
                rowClicked(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace events
