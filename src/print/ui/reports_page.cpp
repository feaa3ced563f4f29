/*
 * The Reports tab builds one radio button per report, a sample picture, margin, font and colour
 * settings, and a period group. Pressing a report loads that slot's saved offsets and font into
 * the edits and sets up the month and period lists for it. The starting month and year move the
 * shared selected date `m_selected`, which is sent out through `dateChosen`. Save Margins writes a
 * changed copy of the settings through the layout writer and keeps the change in memory only when
 * the write succeeds. Preview reads the tab's current values into a report input and runs the
 * report into the preview printer.
 */
#include "print/ui/reports_page.h"

#include "platform/image_file.h"

#include "calendar/calendar_arith.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/ui/page_font.h"
#include "platform/ui/shown_picture.h"
#include "print/report_runner.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <memory>

namespace print {

namespace {

// Month names in calendar order; a list index plus one is the month number, so index 0 is January.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

} // namespace

// Builds every widget and shows today's date. No report is pressed here; pressFavourite or a
// button click chooses one.
ReportsPage::ReportsPage(PrintSettings& settings, LayoutWriter saveLayout, ReportPreferences preferences,
                         QString programFolder, TPreviewPrinter& printer, platform::MessageBoxService& boxes,
                         const QDateTime& now, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_saveLayout(std::move(saveLayout)), m_preferences(preferences),
      m_folder(std::move(programFolder)), m_printer(printer), m_boxes(boxes), m_now(now)
{
    setObjectName(QStringLiteral("ReportsPage"));
    platform::setPageFontPoints(*this, platform::kSmallPagePoints);
    // The folder and preferences always come from the page, here and again in setSources.
    m_sources.programFolder = m_folder;
    m_sources.preferences = m_preferences;
    const QDate today = m_now.date();
    // Only the year is clamped; the month and day are today's.
    m_selected = {ClampReportYear(today.year()), today.month(), today.day()};

    // The report buttons.
    auto* reports = new QGroupBox(QStringLiteral("Reports"), this);
    auto* reportsLayout = new QVBoxLayout(reports);
    reportsLayout->setSpacing(1);
    reportsLayout->setContentsMargins(4, 2, 4, 2);
    auto* group = new QButtonGroup(this);
    for (const ReportInfo& r : Reports()) {
        auto* b = new QRadioButton(r.caption, reports);
        b->setObjectName(QStringLiteral("ReportButton%1").arg(r.slot));
        group->addButton(b, r.slot);
        reportsLayout->addWidget(b);
        // Slots are 1-based: slot 1 is stored at index 0. pressReport reads the buttons with the
        // same index.
        m_buttons[static_cast<std::size_t>(r.slot - 1)] = b;
    }
    // idClicked passes the id given to addButton, which is the report's slot.
    connect(group, &QButtonGroup::idClicked, this, [this](int slot) { pressReport(slot); });

    // The sample picture.
    m_sample = new QLabel(this);
    m_sample->setObjectName(QStringLiteral("SamplePicture"));
    m_sample->setAccessibleName(QStringLiteral("Sample of the report"));
    m_sample->setFixedSize(120, 160);
    m_sample->setFrameShape(QFrame::Box);
    m_sample->setAlignment(Qt::AlignCenter);

    // Settings of the chosen report.
    auto* margins = new QGroupBox(QStringLiteral("Settings"), this);
    auto* form = new QGridLayout(margins);
    form->setVerticalSpacing(2);
    form->setContentsMargins(4, 2, 4, 2);
    m_left = new QLineEdit(margins);
    m_left->setObjectName(QStringLiteral("LeftMarginEdit"));
    m_left->setMaximumWidth(60);
    m_top = new QLineEdit(margins);
    m_top->setObjectName(QStringLiteral("TopMarginEdit"));
    m_top->setMaximumWidth(60);
    form->addWidget(new QLabel(QStringLiteral("Left Margin"), margins), 0, 0);
    form->addWidget(m_left, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Top Margin"), margins), 1, 0);
    form->addWidget(m_top, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("(cm)"), margins), 0, 2);
    m_fonts = new QComboBox(margins);
    m_fonts->setObjectName(QStringLiteral("FontList"));
    m_fonts->addItems(QFontDatabase::families());
    // defaultFontIndex searches the list, so this call must follow addItems.
    m_fonts->setCurrentIndex(defaultFontIndex());
    m_fonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fonts->setMinimumContentsLength(12);
    form->addWidget(new QLabel(QStringLiteral("Font"), margins), 2, 0);
    form->addWidget(m_fonts, 2, 1, 1, 2);
    m_fontSample = new QLabel(QStringLiteral("Example Font!"), margins);
    m_fontSample->setObjectName(QStringLiteral("FontSample"));
    m_fontSample->setFixedHeight(24);
    form->addWidget(m_fontSample, 3, 0, 1, 3);
    connect(m_fonts, &QComboBox::currentIndexChanged, this, [this] { showFontSample(); });
    // The colour of the planner's day numbers.
    m_colours = new QComboBox(margins);
    m_colours->setObjectName(QStringLiteral("ColourList"));
    for (const NamedColour& c : ReportColourList())
        m_colours->addItem(QString::fromLatin1(c.name));
    // The names are added in ReportColourList order, so the combo index is also an index into that
    // list; PreviewClick maps it back the same way.
    m_colours->setCurrentIndex(kDefaultReportColour);
    form->addWidget(new QLabel(QStringLiteral("Colour"), margins), 4, 0);
    form->addWidget(m_colours, 4, 1, 1, 2);
    m_saveMargins = new QPushButton(QStringLiteral("Save Margins"), margins);
    m_saveMargins->setObjectName(QStringLiteral("SaveMarginsButton"));
    form->addWidget(m_saveMargins, 5, 0, 1, 3);
    connect(m_saveMargins, &QPushButton::clicked, this, [this] { SaveMarginsClick(); });

    // Period and resolution.
    auto* period = new QGroupBox(QStringLiteral("Period"), this);
    auto* periodForm = new QGridLayout(period);
    periodForm->setVerticalSpacing(2);
    periodForm->setContentsMargins(4, 2, 4, 2);
    m_month = new QComboBox(period);
    m_month->setObjectName(QStringLiteral("StartingMonthList"));
    for (const char* name : kMonths)
        m_month->addItem(QString::fromLatin1(name));
    m_period = new QComboBox(period);
    m_period->setObjectName(QStringLiteral("PeriodList"));
    m_year = new QSpinBox(period);
    m_year->setObjectName(QStringLiteral("YearBox"));
    // The box takes any four digits: a year outside 1753 ... 2100, typed or
    // stepped, is brought into that range (YearChosen).
    m_year->setRange(1, 9999);
    // With tracking off, valueChanged fires only when editing finishes or on a step. Typing "2024"
    // therefore does not pass 2, 20 and 202 through YearChosen, which would clamp each of them.
    m_year->setKeyboardTracking(false);
    m_year->setValue(m_selected.year);
    // The filter turns a right-click on the box into YearRightClick.
    m_year->installEventFilter(this);
    periodForm->addWidget(new QLabel(QStringLiteral("Starting Month"), period), 0, 0);
    periodForm->addWidget(m_month, 0, 1);
    periodForm->addWidget(new QLabel(QStringLiteral("Period (Months)"), period), 1, 0);
    periodForm->addWidget(m_period, 1, 1);
    periodForm->addWidget(new QLabel(QStringLiteral("Year"), period), 2, 0);
    periodForm->addWidget(m_year, 2, 1);
    m_dpi300 = new QRadioButton(QStringLiteral("300 dpi"), period);
    m_dpi300->setObjectName(QStringLiteral("Dpi300Radio"));
    m_dpi360 = new QRadioButton(QStringLiteral("360 dpi"), period);
    m_dpi360->setObjectName(QStringLiteral("Dpi360Radio"));
    auto* dpiRow = new QHBoxLayout;
    dpiRow->addWidget(m_dpi300);
    dpiRow->addWidget(m_dpi360);
    periodForm->addLayout(dpiRow, 3, 0, 1, 2);
    (EffectiveReportDpi(m_settings.dpi) == 360 ? m_dpi360 : m_dpi300)->setChecked(true);
    // Each button writes only when it turns on. The other button's toggled(false) is ignored.
    connect(m_dpi300, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_settings.dpi = 300;
    });
    connect(m_dpi360, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_settings.dpi = 360;
    });
    // activated fires only on a user choice, not on the setCurrentIndex calls in showDate and
    // pressReport, so code-driven changes never move the date. Shift held also presets the period
    // to the months left in the year.
    connect(m_month, &QComboBox::activated, this, [this](int index) {
        StartingMonthChosen(index + 1, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(m_year, &QSpinBox::valueChanged, this, [this](int v) { YearChosen(v); });

    // Preview and help.
    m_preview = new QPushButton(QStringLiteral("Preview Your Calendar Report ..."), this);
    m_preview->setObjectName(QStringLiteral("PreviewButton"));
    QFont bold = m_preview->font();
    bold.setBold(true);
    m_preview->setFont(bold);
    // The returned result is not needed here.
    connect(m_preview, &QPushButton::clicked, this, [this] { (void)PreviewClick(); });
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setFixedWidth(28);
    help->setToolTip(QStringLiteral("Help on reports"));
    help->setAccessibleName(QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(QStringLiteral("HDKReports")); });

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(margins);
    right->addWidget(period);
    right->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_sample);
    middle->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(reports);
    top->addLayout(middle);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_preview, 1);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // Puts the constructor's date into the year box and month list before any report is pressed.
    showDate(m_selected);
    showFontSample();
}

void ReportsPage::setSources(const ReportSources& sources)
{
    // The caller's programFolder and preferences are overwritten with the page's own.
    m_sources = sources;
    m_sources.programFolder = m_folder;
    m_sources.preferences = m_preferences;
}

void ReportsPage::showDate(const platform::CivilDate& selected)
{
    // The year box's signal is blocked so that YearChosen does not run and emit dateChosen back to
    // the sender. The month list follows the date only when no report is pressed or the report
    // starts at the selected month.
    m_selected = selected;
    {
        const QSignalBlocker block(m_year);
        m_year->setValue(selected.year);
    }
    const ReportInfo* report = ReportOfSlot(m_slot);
    if (!report || report->startingMonth == StartingMonth::Selected)
        m_month->setCurrentIndex(std::clamp(selected.month, 1, 12) - 1);
}

void ReportsPage::pressReport(int slot)
{
    // An unknown slot is ignored and leaves everything as it was.
    const ReportInfo* report = ReportOfSlot(slot);
    if (!report)
        return;
    m_slot = slot;
    {
        QRadioButton* b = m_buttons[static_cast<std::size_t>(slot - 1)];
        const QSignalBlocker block(b);
        b->setChecked(true);
    }

    // The picture is looked up under Backgrounds relative to the program folder.
    const QString picture = platform::resolvePath(m_folder, QStringLiteral("Backgrounds\\") + report->samplePicture);
    const QImage sample = platform::readImageFile(picture);
    // A missing or unreadable picture clears the label and reports the full path through
    // fileMissing.
    if (sample.isNull()) {
        platform::setPictureWhileShown(*m_sample, {});
        emit fileMissing(picture);
    } else {
        // Shown now from the picture just read (when the page is shown);
        // read again at each later showing and dropped when the page is left.
        auto justRead = std::make_shared<QImage>(m_sample->isVisible() ? sample : QImage());
        // The lambda shares justRead, so only the first call can take the image already read.
        // std::exchange leaves it null, and every later call reads the file again.
        platform::setPictureWhileShown(*m_sample, [label = m_sample, picture, justRead] {
            const QImage image =
                justRead->isNull() ? platform::readImageFile(picture) : std::exchange(*justRead, QImage());
            // Scaled to the label size minus 4 pixels each way (116x156 for the 120x160 label),
            // with the aspect kept. A file that fails to read at a later showing gives an empty
            // pixmap.
            return image.isNull() ? QPixmap()
                                  : QPixmap::fromImage(image).scaled(label->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation);
        });
    }

    const TPPreview& saved = m_settings.reports[static_cast<std::size_t>(slot - 1)];
    m_left->setText(saved.XOffset);
    m_top->setText(saved.YOffset);
    // Matches whole names, ignoring case. An unknown font name that is not blank leaves the list
    // on its current font; only a blank name falls back to the default font.
    int font = m_fonts->findText(saved.FontName, Qt::MatchFixedString);
    if (font < 0 && saved.FontName.trimmed().isEmpty())
        font = defaultFontIndex();
    if (font >= 0)
        m_fonts->setCurrentIndex(font);
    showFontSample();

    // JanuaryFixed forces January and locks the list. Selected follows the selected date.
    // Unchanged keeps whatever month is shown.
    switch (report->startingMonth) {
    case StartingMonth::JanuaryFixed:
        m_month->setCurrentIndex(0);
        m_month->setEnabled(false);
        break;
    case StartingMonth::Selected:
        m_month->setCurrentIndex(std::clamp(m_selected.month, 1, 12) - 1);
        m_month->setEnabled(true);
        break;
    case StartingMonth::Unchanged:
        m_month->setEnabled(true);
        break;
    }
    m_period->clear();
    m_period->addItems(report->periods);
    // If the preset is not among the periods, findText gives -1 and the first period is chosen.
    m_period->setCurrentIndex(std::max(0, m_period->findText(report->periodPreset)));
    m_period->setEnabled(report->periodEnabled);

    // Pressing any report makes it the favourite.
    m_settings.favouriteReport = report->favourite;
}

void ReportsPage::pressFavourite()
{
    if (const ReportInfo* report = ReportOfFavourite(m_settings.favouriteReport)) {
        pressReport(report->slot);
        return;
    }
    // No favourite yet (the shipped settings have none): the first report is
    // shown, so that the tab never opens with an empty picture, empty offsets
    // and a preview button that does nothing. It becomes the favourite only
    // when the user presses a report.
    const int kept = m_settings.favouriteReport;
    pressReport(1);
    // Restores the favourite that pressReport(1) overwrote.
    m_settings.favouriteReport = kept;
}

// Tries Arial, Arial's default family, then two common substitutes; the first one found in the
// list wins. Otherwise it returns the first item, or -1 when the list is empty.
int ReportsPage::defaultFontIndex() const
{
    // A slot without a font prints in Arial, or the family standing in for it.
    for (const QString& family : {QStringLiteral("Arial"), QFont(QStringLiteral("Arial")).defaultFamily(),
                                  QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
        const int index = m_fonts->findText(family, Qt::MatchFixedString);
        if (index >= 0)
            return index;
    }
    return m_fonts->count() > 0 ? 0 : -1;
}

void ReportsPage::showFontSample()
{
    // Shows the chosen family at the page's 11-point design size.
    QFont f(m_fonts->currentText());
    f.setPointSizeF(platform::designPoints(11));
    m_fontSample->setFont(f);
    m_fontSample->setText(QStringLiteral("Example Font!"));
}

void ReportsPage::moveTo(int year, int month)
{
    // The day is clamped to the new month's length. For example, 31 January moved to February 2023
    // gives DaysInMonth 28, so the day becomes 28. max(1, …) keeps the day at 1 or above.
    const int day = std::min(m_selected.day, calendar::DaysInMonth(year, month));
    m_selected = {year, month, std::max(1, day)};
    emit dateChosen(m_selected);
}

void ReportsPage::StartingMonthChosen(int month, bool shift)
{
    // Out-of-range months are ignored.
    if (month < 1 || month > 12)
        return;
    m_month->setCurrentIndex(month - 1);
    if (shift) {
        // With Shift, September (9) looks for the period "4", which covers September to December.
        // The period is left unchanged if the list has no such entry.
        const int index = m_period->findText(QString::number(13 - month));
        if (index >= 0)
            m_period->setCurrentIndex(index);
    }
    moveTo(m_selected.year, month);
}

void ReportsPage::YearChosen(int year)
{
    // An out-of-range value is rewritten in the box with signals blocked, so YearChosen does not
    // run a second time. The date moves to the clamped year and keeps its month.
    const int clamped = ClampReportYear(year);
    if (clamped != year) {
        const QSignalBlocker block(m_year);
        m_year->setValue(clamped);
    }
    moveTo(clamped, m_selected.month);
}

void ReportsPage::YearRightClick()
{
    // Resets to today as the constructor does. It sets m_selected directly rather than through
    // moveTo, so the day is today's, not one clamped from the old date.
    const QDate today = m_now.date();
    const int year = ClampReportYear(today.year());
    {
        const QSignalBlocker block(m_year);
        m_year->setValue(year);
    }
    m_selected = {year, today.month(), today.day()};
    if (const ReportInfo* report = ReportOfSlot(m_slot); !report || report->startingMonth == StartingMonth::Selected)
        m_month->setCurrentIndex(today.month() - 1);
    emit dateChosen(m_selected);
}

bool ReportsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The context menu is swallowed so that a right-click only resets the year.
    if (watched == m_year) {
        if (event->type() == QEvent::ContextMenu)
            return true;
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            YearRightClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportsPage::SaveMarginsClick()
{
    // Nothing is saved until a report has been pressed.
    if (m_slot < 1)
        return;
    // The edits are rewritten with the normalised offsets, so the user sees what is stored.
    const QString left = SavedOffsetText(m_left->text());
    const QString top = SavedOffsetText(m_top->text());
    m_left->setText(left);
    m_top->setText(top);
    const QString font = m_fonts->currentText();
    // The slot changes in memory only once it is stored.
    PrintSettings changed = m_settings;
    SaveMargins(changed, m_slot, left, top, font);
    // The writer returns error text, and an empty string means success. Without a writer the save
    // always fails with a fixed message. On failure m_settings is untouched.
    const QString error = m_saveLayout ? m_saveLayout(changed, m_slot)
                                       : QStringLiteral("The report settings cannot be saved here.");
    if (!error.isEmpty()) {
        m_boxes.show({platform::MessageKind::Error, QStringLiteral("Save Margins"), error});
        return;
    }
    // Only the reports are taken from the changed copy.
    m_settings.reports = changed.reports;
}

bool ReportsPage::PreviewClick()
{
    const ReportInfo* report = ReportOfSlot(m_slot);
    if (!report)
        return false;
    // A report draws from the tab's values as they are now, not the saved ones.
    ReportInput in;
    CalendarReportInput& cal = in.calendar;
    // The DPI goes through EffectiveReportDpi, as for the radio buttons.
    cal.dpi = EffectiveReportDpi(m_settings.dpi);
    cal.sundayFirst = m_preferences.calendar->weekStartsSunday;
    // An empty font name prints in Arial.
    cal.fontFamily = m_fonts->currentText().isEmpty() ? QStringLiteral("Arial") : m_fonts->currentText();
    cal.left = OffsetUnits(m_left->text());
    cal.top = OffsetUnits(m_top->text());
    cal.year = ClampReportYear(m_selected.year);
    cal.month = m_month->currentIndex() + 1;
    bool ok = false;
    // A period that is not a number gives 12 months; a number is clamped to 1..12.
    const int months = m_period->currentText().toInt(&ok);
    in.plannerMonths = ok ? std::clamp(months, 1, 12) : 12;
    const auto colours = ReportColourList();
    const int colour = m_colours->currentIndex();
    // An out-of-range colour index leaves plannerColour at ReportInput's default.
    if (colour >= 0 && colour < static_cast<int>(colours.size()))
        in.plannerColour = colours[static_cast<std::size_t>(colour)].colour;

    const QDateTime& clock = m_now;
    // Milliseconds are always 0.
    const platform::DateTimeParts nowParts{clock.date().year(), clock.date().month(), clock.date().day(),
                                           clock.time().hour(), clock.time().minute(), clock.time().second(), 0};
    (void)GatherReportInput(in, *report, m_selected.day, nowParts, m_sources);

    // The caption becomes the printer's title before any page is drawn.
    m_printer.Title = report->caption;
    try {
        // If RunReport returns false, the result is false even when pages were drawn.
        if (!RunReport(m_printer, *report, in))
            return false;
    } catch (const std::exception&) {
        // The pages drawn before the failure were kept and previewed.
    }
    // After a normal run or a caught exception, the result is true only when the printer holds at
    // least one page.
    return m_printer.PageCount() > 0;
}

} // namespace print
