/*
 * Builds the Moon Phases page from two parts: a bar with the month and year view buttons, a
 * caption, a thumbnail and "Change ...", and below it a five-column grid of slot frames, each
 * holding a phase picture and four text lines. State moves one way. setPhaseSource, showMonth and
 * the view buttons store the source, the month, the year and the view, and each of them ends in
 * redraw. Redraw asks MoonPhaseDisplayB or MoonPhaseDisplayC for the slots, and showSlots then
 * copies them into the widgets. The page filters every slot widget's events: it paints the frames
 * itself and turns a click or a key on any slot part into SelectMoonWindow.
 */
#include "astro/ui/moon_phases_page.h"
#include "platform/ui/page_font.h"

#include "platform/image_file.h"

#include "platform/program_folder.h"

#include "platform/ui/keyboard_clicks.h"

#include <algorithm>

#include <QDate>
#include <QShowEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace astro {

namespace {

// The number of columns in the slot grid, which decides where the constructor places each slot.
constexpr int kSlotsPerRow = 5;

// Formats the caption in the C locale, so the month name is in English whatever the system's
// locale is; day 1 is fixed only to make a valid date.
QString monthYear(int month, int year)
{
    return QLocale::c().toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"));
}

} // namespace

MoonPhasesPage::MoonPhasesPage(QString programFolder, platform::MessageBoxService* boxes, QWidget* parent)
    : QWidget(parent), m_folder(std::move(programFolder)), m_boxes(boxes)
{
    setObjectName(QStringLiteral("MoonPhasesPage"));
    // Attached first, so that later picture changes repaint this page and hiding the page drops a
    // picture that was read from a file.
    m_picture.attach(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(3);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(3);
    m_monthButton = new QToolButton(this);
    m_monthButton->setObjectName(QStringLiteral("monthViewButton"));
    m_monthButton->setText(QStringLiteral("Month View"));
    m_monthButton->setToolTip(QStringLiteral("The phases of this month and the next two"));
    // Both view buttons can be checked, but redraw resets their states from m_yearView. A click
    // that would uncheck the current view's button is therefore put back.
    m_monthButton->setCheckable(true);
    m_yearButton = new QToolButton(this);
    m_yearButton->setObjectName(QStringLiteral("yearViewButton"));
    m_yearButton->setText(QStringLiteral("Year View"));
    m_yearButton->setToolTip(QStringLiteral("The full moons of the year"));
    m_yearButton->setCheckable(true);
    connect(m_monthButton, &QToolButton::clicked, this, &MoonPhasesPage::MoonMiddle);
    connect(m_yearButton, &QToolButton::clicked, this, &MoonPhasesPage::MoonLeft);
    bar->addWidget(m_monthButton);
    bar->addWidget(m_yearButton);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("viewCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    {
        // White bold over the page's picture (in the palette and font rather
        // than a style sheet, which keeps rules for every widget it touches).
        QPalette look = m_caption->palette();
        look.setColor(QPalette::WindowText, Qt::white);
        m_caption->setPalette(look);
        QFont bold = m_caption->font();
        bold.setBold(true);
        m_caption->setFont(bold);
    }
    bar->addWidget(m_caption, 1);
    m_thumbnail = new QLabel(this);
    m_thumbnail->setObjectName(QStringLiteral("thumbnail"));
    m_thumbnail->setAccessibleName(QStringLiteral("Background picture"));
    m_thumbnail->setFixedSize(36, 26);
    m_thumbnail->setFrameShape(QFrame::Box);
    m_thumbnail->setScaledContents(true);
    bar->addWidget(m_thumbnail);
    auto* change = new QPushButton(QStringLiteral("Change ..."), this);
    change->setObjectName(QStringLiteral("changePictureButton"));
    change->setToolTip(QStringLiteral("Choose the page's picture (JPEG)"));
    // The result is not used here: a refusal has already been shown to the user, and a success is
    // reported through pictureChosen.
    connect(change, &QPushButton::clicked, this, [this] { changePicture(); });
    bar->addWidget(change);
    layout->addLayout(bar);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    QFont small = platform::fontWithPixels(font(), 11);
    QFont kind = small;
    kind.setBold(true);
    for (int i = 0; i < kMoonPhaseSlotCount; ++i) {
        SlotWidgets& s = m_slotWidgets[static_cast<std::size_t>(i)];
        s.frame = new QWidget(this);
        s.frame->setObjectName(QStringLiteral("phaseSlot%1").arg(i + 1));
        // A dark, translucent rounded ground (painted in eventFilter) with
        // white text over the page's picture; the labels paint no ground.
        QPalette slotLook = s.frame->palette();
        slotLook.setColor(QPalette::WindowText, Qt::white);
        s.frame->setPalette(slotLook);
        auto* v = new QVBoxLayout(s.frame);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(0);
        s.picture = new QLabel(s.frame);
        s.picture->setFixedSize(32, 32);
        v->addWidget(s.picture, 0, Qt::AlignHCenter);
        v->addSpacing(2);
        for (std::size_t l = 0; l < s.lines.size(); ++l) {
            s.lines[l] = new QLabel(s.frame);
            s.lines[l]->setObjectName(QStringLiteral("slot%1line%2").arg(i + 1).arg(l + 1));
            s.lines[l]->setAlignment(Qt::AlignHCenter);
            s.lines[l]->setFont(l == 0 ? kind : small);
            v->addWidget(s.lines[l]);
        }
        v->addStretch();
        // The filter is installed on the frame, the picture and every line. A click is then seen
        // by eventFilter whichever of them receives it.
        s.frame->installEventFilter(this);
        s.picture->installEventFilter(this);
        platform::MarkKeyboardFocus(s.picture);
        for (QLabel* l : s.lines)
            l->installEventFilter(this);
        // Slot i goes to row i / 5 and column i % 5. Slots 0-4 fill row 0, slots 5-9 fill row 1
        // and slot 6 lands at row 1, column 1.
        grid->addWidget(s.frame, i / kSlotsPerRow, i % kSlotsPerRow);
    }
    layout->addLayout(grid, 1);
    // The page starts in the month view, in step with m_yearView's false default. The slots stay
    // blank until a source or a month is given.
    m_monthButton->setChecked(true);
}

// Redraws at once, so the slots never keep times taken from the previous source or from the other
// hour format.
void MoonPhasesPage::setPhaseSource(MonthPhaseSource source, bool use24h)
{
    m_source = std::move(source);
    m_use24h = use24h;
    redraw();
}

void MoonPhasesPage::showMonth(int month, int year)
{
    // A month outside 1-12 is ignored and the previous view stays on screen; the year is used as
    // given.
    if (month < 1 || month > 12)
        return;
    m_month = month;
    m_year = year;
    redraw();
}

void MoonPhasesPage::MoonMiddle()
{
    m_yearView = false;
    redraw();
}

void MoonPhasesPage::MoonLeft()
{
    m_yearView = true;
    redraw();
}

void MoonPhasesPage::redraw()
{
    m_monthButton->setChecked(!m_yearView);
    m_yearButton->setChecked(m_yearView);
    // An unset source is replaced by one that finds no phases. The display functions can always
    // call it, and the slots simply come out empty.
    const MonthPhaseSource none = [](int, int) { return std::optional<MonthPhases>(); };
    const MonthPhaseSource& source = m_source ? m_source : none;
    if (m_yearView) {
        m_slots = MoonPhaseDisplayC(source, m_year, m_use24h);
        m_caption->setText(QStringLiteral("Full Moons of %1").arg(m_year));
    } else {
        m_slots = MoonPhaseDisplayB(source, m_month, m_year, m_use24h);
        // The month view covers the shown month and the two after it, and the caption names the
        // first and the last. Month 1 gives 2 % 12 + 1 = 3 in the same year. Month 11 gives 12 %
        // 12 + 1 = 1 and month 12 gives 13 % 12 + 1 = 2, both in the next year, which is why
        // lastYear moves on from month 11.
        const int lastMonth = (m_month + 1) % 12 + 1;
        const int lastYear = m_month >= 11 ? m_year + 1 : m_year;
        m_caption->setText(monthYear(m_month, m_year) + QStringLiteral(" - ") + monthYear(lastMonth, lastYear));
    }
    showSlots();
}

QPixmap MoonPhasesPage::phasePicture(const QString& programName)
{
    if (programName.isEmpty())
        return {};
    // Five pictures serve every slot: each is read once.
    auto it = m_pictures.find(programName);
    if (it == m_pictures.end())
        it = m_pictures.insert(programName, QPixmap::fromImage(platform::readImageFile(platform::resolvePath(m_folder, programName))));
    return *it;
}

void MoonPhasesPage::showSlots()
{
    // Every slot's picture, lines, spoken name and cursor are rewritten, so slots that the new
    // view leaves empty are cleared too.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const MoonPhaseSlot& slot = m_slots[i];
        SlotWidgets& w = m_slotWidgets[i];
        w.picture->setPixmap(phasePicture(slot.picture));
        QStringList caption;
        for (std::size_t l = 0; l < w.lines.size(); ++l) {
            w.lines[l]->setText(slot.lines[l]);
            // Blank lines are left out of the spoken name. Lines "A", "  B ", "" and "" give "A,
            // B".
            if (!slot.lines[l].trimmed().isEmpty())
                caption << slot.lines[l].simplified();
        }
        // The picture is read out by its caption.
        w.picture->setAccessibleName(caption.join(QStringLiteral(", ")));
        // The pointing hand marks only slots that have a date to go to. A click on an empty slot
        // is still taken by eventFilter, but it does nothing.
        w.frame->setCursor(slot.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
}

QStringList MoonPhasesPage::slotTexts(int index) const
{
    // Slots are numbered from 1 here; any index outside 1 to kMoonPhaseSlotCount gives an empty
    // list.
    if (index < 1 || index > kMoonPhaseSlotCount)
        return {};
    QStringList out;
    for (const QLabel* l : m_slotWidgets[static_cast<std::size_t>(index - 1)].lines)
        out << l->text();
    return out;
}

void MoonPhasesPage::SelectMoonWindow(int index)
{
    // The slot lookup is done by the free function of the same name. dateChosen is emitted only
    // when that function yields a date.
    if (const auto date = astro::SelectMoonWindow(m_slots, index))
        emit dateChosen(*date);
}

void MoonPhasesPage::setPicture(const QImage& picture)
{
    // set keeps the picture for the page's whole life and does not repaint, which is why update
    // follows.
    m_picture.set(picture);
    showThumbnail(picture);
    update();
}

void MoonPhasesPage::setPictureFile(const QString& path)
{
    // showFile reads the file now and returns the image for the thumbnail. It also repaints the
    // page itself, or drops the image if the page is hidden.
    showThumbnail(m_picture.showFile(path));
}

void MoonPhasesPage::showThumbnail(const QImage& picture)
{
    // The image is scaled to twice the label's 36 by 26 pixels, and the label's scaled contents
    // shrink it to fit. The aspect ratio is ignored, as it is on the page itself.
    m_thumbnail->setPixmap(QPixmap::fromImage(picture.scaled(72, 52, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

bool MoonPhasesPage::changePicture()
{
    auto chosen = AcceptPagePicture(
        ChoosePagePicture(fileDialogs, platform::resolvePath(m_folder, QStringLiteral("Backgrounds"))), m_boxes);
    if (!chosen)
        return false;
    // The image that is already decoded is handed over, so the file is not read a second time.
    m_picture.showFile(chosen->path, chosen->image);
    showThumbnail(chosen->image);
    emit pictureChosen(chosen->path);
    return true;
}

void MoonPhasesPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture is stretched over the whole page, or a dark fill is drawn instead; the bar and
    // the slots paint over it.
    m_picture.draw(p, size());
}

void MoonPhasesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opening the page shows the month view.
    if (!event->spontaneous())
        MoonMiddle();
}

bool MoonPhasesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        for (const SlotWidgets& s : m_slotWidgets)
            if (watched == s.frame) {
                // Only the slot frames are painted here. Returning true skips the frame's own
                // painting, and an alpha of 150 out of 255 lets the picture show through.
                QPainter painter(s.frame);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 30, 150));
                painter.drawRoundedRect(QRectF(s.frame->rect()), 3, 3);
                return true;
            }
    }
    // Enter on a phase's picture stands for the click.
    if (event->type() == QEvent::KeyPress &&
        platform::ClickOfKey(*static_cast<QKeyEvent*>(event)) == Qt::LeftButton) {
        for (std::size_t i = 0; i < m_slotWidgets.size(); ++i)
            if (watched == m_slotWidgets[i].picture) {
                SelectMoonWindow(static_cast<int>(i) + 1);
                return true;
            }
    }
    // The slot acts when the left button is released on its frame, picture or any line, and slot i
    // is reported as i + 1. The release is consumed even when the slot is empty.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (std::size_t i = 0; i < m_slotWidgets.size(); ++i) {
            const SlotWidgets& s = m_slotWidgets[i];
            const bool hit = watched == s.frame || watched == s.picture
                             || std::find(s.lines.begin(), s.lines.end(), watched) != s.lines.end();
            if (hit) {
                SelectMoonWindow(static_cast<int>(i) + 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace astro
