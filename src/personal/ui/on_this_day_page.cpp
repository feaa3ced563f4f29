/*
 * Shows and edits the notes of one calendar day. A date picker and a year spinner choose the day,
 * loadDay reads that day's file into the text box, and the tool buttons cut, copy, paste, undo,
 * save, restore or open the day's Chronicle page. m_filling is set whenever the code itself moves
 * the picker or the spinner, so their change handlers run only for the user's changes, and only
 * those changes are reported through dateChosen. m_shownLines and m_shownStamp record what the box
 * was given and the file's stamp at that moment. refreshFromDisk uses them to decide whether to
 * reload, and saveDay uses them so that only the user's edits are written.
 */
#include "personal/ui/on_this_day_page.h"

#include "calendar/year_range.h"
#include "personal/messages.h"
#include "platform/external_address.h"
#include "platform/url_opener.h"
#include "platform/message_box.h"
#include "platform/ui/page_font.h"
#include "version.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

namespace personal {

namespace {

// Title of every message box shown by the page.
const QString kTitle = QString::fromLatin1(orvane::kProgramName);

// A sunken vertical line that separates groups of tool buttons on the bar.
QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

OnThisDayPage::OnThisDayPage(QString programFolder, const PersonalSettings& settings,
                             platform::MessageBoxService& boxes, QWidget* parent)
    : QWidget(parent), m_folder(std::move(programFolder)), m_settings(settings), m_boxes(boxes)
{
    setObjectName(QStringLiteral("OnThisDayPage"));
    platform::scalePageFont(*this, 0.9);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    m_picker = new QDateEdit(this);
    m_picker->setObjectName(QStringLiteral("OnThisDayPicker"));
    m_picker->setAccessibleName(QStringLiteral("Date"));
    m_picker->setDisplayFormat(QStringLiteral("dd   MMMM   yyyy"));
    m_picker->setCalendarPopup(true);
    // The picker and the spinner share the calendar's year range, so a year chosen in the spinner
    // is always one the picker accepts.
    m_picker->setDateRange(QDate(calendar::kFirstYear, 1, 1), QDate(calendar::kLastYear, 12, 31));
    // The width fits a long date in the display format plus 20 pixels for the popup arrow.
    m_picker->setMinimumWidth(m_picker->fontMetrics().horizontalAdvance(QStringLiteral("30   September   2150")) + 20);
    // Only the user's changes go on; showDate and loadDay set the picker under m_filling.
    connect(m_picker, &QDateEdit::dateChanged, this, [this] {
        if (!m_filling)
            OnThisDayPickerChange();
    });
    bar->addWidget(m_picker);
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("OnThisDayYear"));
    m_year->setAccessibleName(QStringLiteral("Year"));
    m_year->setRange(calendar::kFirstYear, calendar::kLastYear);
    m_year->setToolTip(QStringLiteral("Year"));
    // A year typed or spun here moves the picker, and the picker's change then loads the day.
    connect(m_year, &QSpinBox::valueChanged, this, [this](int year) {
        if (!m_filling)
            yearChanged(year);
    });
    bar->addWidget(m_year);
    bar->addStretch(1);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("OnThisDayMemo"));
    m_text->setAccessibleName(QStringLiteral("Notes of this day"));
    m_text->setTabChangesFocus(true); // Tab leaves the notes for the buttons
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto tool = [this, bar](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        // Tab reaches the buttons; a click leaves the focus in the notes.
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    connect(tool("CutBut", QStringLiteral("Cut"), QStringLiteral("Cut (Ctrl+X)")), &QToolButton::clicked, m_text,
            &QPlainTextEdit::cut);
    connect(tool("CopyBut", QStringLiteral("Copy"), QStringLiteral("Copy (Ctrl+C)")), &QToolButton::clicked, m_text,
            &QPlainTextEdit::copy);
    connect(tool("PasteBut", QStringLiteral("Paste"), QStringLiteral("Paste (Ctrl+V)")), &QToolButton::clicked, m_text,
            &QPlainTextEdit::paste);
    connect(tool("UndoBut", QStringLiteral("Undo"), QStringLiteral("Undo (Ctrl+Z)")), &QToolButton::clicked, m_text,
            &QPlainTextEdit::undo);
    bar->addWidget(separator(this));
    QToolButton* save = tool("SaveBut", QStringLiteral("Save"), QStringLiteral("Save this day's notes (Ctrl+S)"));
    connect(save, &QToolButton::clicked, this, &OnThisDayPage::saveDay);
    // Ctrl+S saves wherever the focus is on the page.
    auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, this, &OnThisDayPage::saveDay,
                                  Qt::WidgetWithChildrenShortcut);
    saveKey->setObjectName(QStringLiteral("SaveShortcut"));
    connect(tool("RestoreBut", QStringLiteral("Restore"), QStringLiteral("Restore the notes as they were before the "
                                                                         "first save")),
            &QToolButton::clicked, this, &OnThisDayPage::restoreDay);
    bar->addWidget(separator(this));
    connect(tool("ChronicleBut", QStringLiteral("Chronicle"), QStringLiteral("This day in history on the web")),
            &QToolButton::clicked, this, &OnThisDayPage::openChronicle);
    layout->addLayout(bar);
    layout->addWidget(m_text, 1);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("OnThisDayNote"));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    // The note stays hidden until a day file is missing, unreadable or damaged.
    m_note->hide();
    layout->addWidget(m_note);
}

void OnThisDayPage::showDate(const platform::CivilDate& date)
{
    const QDate d(date.year, date.month, date.day);
    // Invalid dates such as 31 February, and dates outside the picker's range, are ignored, and
    // the shown day stays as it was.
    if (!d.isValid() || d < m_picker->minimumDate() || d > m_picker->maximumDate())
        return;
    // With m_filling set, the picker's dateChanged does not run OnThisDayPickerChange, so the date
    // is not sent back through dateChosen.
    m_filling = true;
    m_picker->setDate(d);
    m_filling = false;
    m_date = date;
    loadDay();
}

QString OnThisDayPage::text() const
{
    return m_text->toPlainText();
}

void OnThisDayPage::OnThisDayPickerChange()
{
    const QDate d = m_picker->date();
    m_date = {d.year(), d.month(), d.day()};
    loadDay();
    // Emitted after the day is loaded, so the new notes are already shown when the window reacts.
    emit dateChosen(m_date);
}

void OnThisDayPage::yearChanged(int year)
{
    const QDate d = m_picker->date();
    // 29 February of a common year becomes 28 February.
    const QDate moved(year, d.month(), std::min(d.day(), QDate(year, d.month(), 1).daysInMonth()));
    m_picker->setDate(moved); // runs the picker's change
}

void OnThisDayPage::loadDay()
{
    // The file is looked up again from the date on each load.
    m_file = OnThisDayFileOf(m_date.year, m_date.month, m_date.day);
    const OnThisDayText day = LoadOnThisDay(m_folder, m_file);
    // refreshFromDisk compares this stamp with the file's current stamp.
    m_shownStamp = day.stamp;
    showLines(day.lines);
    // A day file that is missing or unreadable does not stop the program:
    // the day's lines of the source file are shown and saved on request.
    if (day.fromSource) {
        m_note->setText(QStringLiteral("The day file ") + QDir::toNativeSeparators(day.path)
                        + QStringLiteral(" could not be read (") + day.error
                        + QStringLiteral("); the notes shown come from OTHISDAY.TXT."));
        m_note->show();
    } else if (!day.damage.isEmpty()) {
        m_note->setText(day.damage);
        m_note->show();
    } else {
        m_note->hide();
    }
    // The spinner is set to the year under m_filling, so yearChanged does not run and set the
    // picker a second time.
    m_filling = true;
    m_picker->setDisplayFormat(QStringLiteral("dd   MMMM   yyyy"));
    m_year->setValue(m_date.year);
    m_filling = false;
}

void OnThisDayPage::showLines(const QStringList& lines)
{
    m_shownLines = lines;
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
    // The scroll bar is always shown above kOnThisDayVisibleLines lines and always hidden at or
    // below that count.
    m_text->setVerticalScrollBarPolicy(lines.size() > kOnThisDayVisibleLines ? Qt::ScrollBarAlwaysOn
                                                                             : Qt::ScrollBarAlwaysOff);
}

void OnThisDayPage::refreshFromDisk()
{
    // The stamp is unchanged, so no other program has written the file since it was shown.
    if (platform::fileStamp(OnThisDayPath(m_folder, m_file)) == m_shownStamp)
        return;
    // Text that differs from the shown lines is unsaved typing, and a reload would overwrite it.
    if (m_text->toPlainText() != m_shownLines.join(QLatin1Char('\n')))
        return; // typed in: the save merges
    loadDay();
}

void OnThisDayPage::saveDay()
{
    // Only what the user changed is saved: notes another program saved for
    // this day while it was shown stay, and where both changed the same
    // notes the text typed here wins.
    QStringList edited = m_text->toPlainText().split(QLatin1Char('\n'));
    // With no typing, the shown lines are passed as they are, because splitting the joined text
    // does not always give them back. For example, an empty day joins to "" and splits into one
    // empty line, which would count as an edit.
    if (m_text->toPlainText() == m_shownLines.join(QLatin1Char('\n')))
        edited = m_shownLines;
    QStringList now;
    // The shown and the edited lines are both passed, and `now` receives what the file holds after
    // the merge. A non-empty result is the error text, and the box keeps what was typed.
    if (const QString err = SaveOnThisDayEdit(m_folder, m_file, m_shownLines, edited, &now); !err.isEmpty()) {
        m_boxes.show({platform::MessageKind::Error, kTitle, QStringLiteral("The notes could not be saved:\r") + err});
        return;
    }
    // The stamp is taken after the write, so refreshFromDisk does not treat the page's own save as
    // another program's change.
    m_shownStamp = platform::fileStamp(OnThisDayPath(m_folder, m_file));
    // The merged lines are shown, and they may include notes that another program saved meanwhile.
    showLines(now);
    // The note about a missing or damaged file is hidden, since the file has just been written.
    m_note->hide();
}

void OnThisDayPage::restoreDay()
{
    // RestoreOnThisDay brings back the notes as they were before the first save. NoBackup means no
    // such copy exists.
    const RestoreResult r = RestoreOnThisDay(m_folder, m_file);
    switch (r.status) {
    case RestoreStatus::NoBackup:
        m_boxes.show({platform::MessageKind::Error, kTitle, messages::kNoOnThisDayBackup});
        return;
    case RestoreStatus::Failed:
        m_boxes.show({platform::MessageKind::Error, kTitle, r.error});
        return;
    case RestoreStatus::Restored: break;
    }
    // The restored notes become the shown state, which refreshFromDisk and saveDay then compare
    // against.
    m_shownStamp = r.day.stamp;
    showLines(r.day.lines);
    m_note->hide();
}

void OnThisDayPage::openChronicle()
{
    // The setting is read on each press. With no address set, the button does nothing and shows no
    // message.
    const QString& base = m_settings.chronicleAddress;
    if (base.isEmpty())
        return;
    // Only the month and the day go into the address; the year is not used.
    if (const QString problem =
            platform::OpenChecked(platform::SafeExternalUrl(ChronicleAddress(base, m_date.month, m_date.day)), urls);
        !problem.isEmpty())
        m_boxes.show({platform::MessageKind::Warning, kTitle, problem});
}

} // namespace personal
