/*
 * Holds the dialog that adds or edits a user-defined location, and the dialog that picks which
 * favourite row to replace. LocationEditorDialog lays out city, country, coordinates, a time-zone
 * line, a zone-database combo and six rule pickers. startAdd or startEdit must run before it is
 * used, because they set the mode, fill the time-zone lines and read the zone index. In Add mode,
 * editing the coordinates presets the nearest shipped place's zone until the user picks one, and
 * matchZoneLine moves the time-zone line to one agreeing with the chosen zone. save checks the
 * input, rewrites the user-defined list under its file lock, stores the zone choice and emits
 * saved. ReplaceFavouriteDialog lists offered rows, keeps the home row unchoosable and emits the
 * chosen row on Replace.
 */
#include "worldtime/ui/location_editor_dialog.h"

#include "platform/file_lock.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "worldtime/location_files.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace worldtime {

namespace {

// A flat button whose text reads like a link: navy, at the left. Drawn here
// rather than through a style sheet, which would keep a style-sheet style
// alive with the dialog.
class QuickFillButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The style draws the bevel as usual. Only the text is drawn with a copy of the palette whose
    // ButtonText is navy, left-aligned with its mnemonic, so the widget's own palette is never
    // changed.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        p.drawControl(QStyle::CE_PushButtonBevel, option);
        QPalette navyText = palette();
        navyText.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
        style()->drawItemText(&p, style()->subElementRect(QStyle::SE_PushButtonContents, &option, this),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, navyText, isEnabled(), text(),
                              QPalette::ButtonText);
    }
};

// Returns English ordinals, for example 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 22nd, 101st
// and 111th.
QString ordinal(int n)
{
    // Endings 11 to 13 keep "th" whatever their last digit, so 112 gives 112th rather than 112nd.
    const int lastTwo = n % 100;
    QString suffix = QStringLiteral("th");
    if (lastTwo < 11 || lastTwo > 13) {
        if (n % 10 == 1)
            suffix = QStringLiteral("st");
        else if (n % 10 == 2)
            suffix = QStringLiteral("nd");
        else if (n % 10 == 3)
            suffix = QStringLiteral("rd");
    }
    return QString::number(n) + suffix;
}

} // namespace

// Item positions are the day indexes that the rules store: 0 is "Last", n is the nth day for 1 to
// 31, and 32 is "N/A", 33 items in all.
QStringList DayPickerItems()
{
    QStringList items{QStringLiteral("Last")};
    for (int n = 1; n <= 31; ++n)
        items << ordinal(n);
    items << QStringLiteral("N/A");
    return items;
}

// Monday is index 0 and Sunday 6; "N/A" at 7 is last, as in the other lists, which the code
// setting count() - 1 relies on.
QStringList WeekdayPickerItems()
{
    return {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
            QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
            QStringLiteral("Sunday"), QStringLiteral("N/A")};
}

// January is index 0 and December 11, with "N/A" at 12.
QStringList MonthPickerItems()
{
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
            QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
            QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
            QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December"),
            QStringLiteral("N/A")};
}

LocationEditorDialog::LocationEditorDialog(QString programFolder, platform::MessageBoxService& boxes, QWidget* parent)
    : QDialog(parent), m_folder(std::move(programFolder)), m_boxes(boxes)
{
    setWindowTitle(QStringLiteral("Add A New User Defined Location"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    layout->addLayout(form);

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    m_city = new QLineEdit(this);
    m_country = new QLineEdit(this);
    m_city->setMaxLength(kEditorFieldLength);
    m_country->setMaxLength(kEditorFieldLength);
    m_latitude = new QLineEdit(this);
    m_longitude = new QLineEdit(this);
    m_ns = new QComboBox(this);
    // Index 1 means south here and east below. presetZone negates the number for index 1, since
    // NearestShippedZone takes north and west as positive.
    m_ns->addItems({QStringLiteral("N"), QStringLiteral("S")});
    m_we = new QComboBox(this);
    m_we->addItems({QStringLiteral("W"), QStringLiteral("E")});
    m_zone = new QComboBox(this);
    m_zone->setMaximumWidth(420);
    named(m_city, "City");
    named(m_country, "Country");
    named(m_latitude, "Latitude");
    named(m_longitude, "Longitude");
    named(m_ns, "NS");
    named(m_we, "WE");
    named(m_zone, "TimeZone");

    // What a screen reader calls each field.
    for (const auto& [field, name] : {std::pair<QWidget*, const char*>{m_city, "City"}, {m_country, "Country"},
                                      {m_latitude, "Latitude"}, {m_ns, "North or south"},
                                      {m_longitude, "Longitude"}, {m_we, "West or east"}, {m_zone, "Time Zone"}})
        field->setAccessibleName(QLatin1String(name));

    form->addWidget(new QLabel(QStringLiteral("City:"), this), 0, 0);
    form->addWidget(m_city, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Country:"), this), 0, 2);
    form->addWidget(m_country, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Latitude:"), this), 1, 0);
    auto* lat = new QHBoxLayout;
    lat->addWidget(m_latitude);
    lat->addWidget(m_ns);
    form->addLayout(lat, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Longitude:"), this), 1, 2);
    auto* lon = new QHBoxLayout;
    lon->addWidget(m_longitude);
    lon->addWidget(m_we);
    form->addLayout(lon, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Time Zone:"), this), 2, 0);
    form->addWidget(m_zone, 2, 1, 1, 3);

    // The zone of the system's zone database: typing part of a name lists
    // the zones holding it.
    m_zoneId = new QComboBox(this);
    // The combo is editable but NoInsert, so typed text never joins the list; zoneId reads the
    // current text, which lets an unlisted name reach save and its check.
    m_zoneId->setEditable(true);
    m_zoneId->setInsertPolicy(QComboBox::NoInsert);
    // "None" sits at index 0, which setZoneId selects for an empty identifier.
    m_zoneId->addItem(kNoZone);
    m_zoneId->addItems(SystemZoneIds());
    m_zoneId->setMaximumWidth(420);
    m_zoneId->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_zoneId->completer()->setFilterMode(Qt::MatchContains);
    m_zoneId->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_zoneId->setToolTip(QStringLiteral("The zone whose local time and daylight saving this location follows, for "
                                        "any date; None keeps the daylight-saving rule below"));
    named(m_zoneId, "ZoneId");
    m_zoneId->setAccessibleName(QStringLiteral("Zone database"));
    form->addWidget(new QLabel(QStringLiteral("Zone database:"), this), 3, 0);
    form->addWidget(m_zoneId, 3, 1, 1, 3);
    // A zone picked from the list or its search, or typed, is the user's:
    // the coordinates preset no other over it.
    connect(m_zoneId, &QComboBox::activated, this, [this] {
        m_zoneChosen = true;
        matchZoneLine();
    });
    connect(m_zoneId->completer(), qOverload<const QString&>(&QCompleter::activated), this, [this] {
        m_zoneChosen = true;
        matchZoneLine();
    });
    connect(m_zoneId->lineEdit(), &QLineEdit::textEdited, this, [this] { m_zoneChosen = true; });
    // Finishing a coordinate or changing a hemisphere asks for a preset; presetZone ignores the
    // request once a zone has been chosen or in Edit mode.
    connect(m_latitude, &QLineEdit::editingFinished, this, &LocationEditorDialog::presetZone);
    connect(m_longitude, &QLineEdit::editingFinished, this, &LocationEditorDialog::presetZone);
    connect(m_ns, &QComboBox::activated, this, &LocationEditorDialog::presetZone);
    connect(m_we, &QComboBox::activated, this, &LocationEditorDialog::presetZone);

    m_noRule = new QRadioButton(QStringLiteral("No Daylight Saving Time"), this);
    m_rule = new QRadioButton(QStringLiteral("Daylight Saving As Per Rule"), this);
    named(m_noRule, "NoRule");
    named(m_rule, "Rule");
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_noRule);
    radios->addWidget(m_rule);
    layout->addLayout(radios);

    auto* rules = new QGridLayout;
    const char* pickerNames[6] = {"StartDay", "StartWeekday", "StartMonth", "EndDay", "EndWeekday", "EndMonth"};
    const QStringList lists[3] = {DayPickerItems(), WeekdayPickerItems(), MonthPickerItems()};
    rules->addWidget(new QLabel(QStringLiteral("Starts:"), this), 0, 0);
    rules->addWidget(new QLabel(QStringLiteral("Ends:"), this), 1, 0);
    for (int i = 0; i < 6; ++i) {
        m_pickers[static_cast<std::size_t>(i)] = new QComboBox(this);
        m_pickers[static_cast<std::size_t>(i)]->addItems(lists[i % 3]);
        named(m_pickers[static_cast<std::size_t>(i)], pickerNames[i]);
        // Gives names such as "Starts: weekday" or "Ends: month"; i % 3 picks the part and i < 3
        // picks start or end.
        static const char* const kParts[3] = {"day", "weekday", "month"};
        m_pickers[static_cast<std::size_t>(i)]->setAccessibleName(
            (i < 3 ? QStringLiteral("Starts: ") : QStringLiteral("Ends: ")) + QLatin1String(kParts[i % 3]));
        // Pickers 0–2 fill the Starts row and 3–5 the Ends row, in the columns day, weekday,
        // month.
        rules->addWidget(m_pickers[static_cast<std::size_t>(i)], i / 3, 1 + i % 3);
    }
    layout->addLayout(rules);

    // The quick-fill captions: each sets the whole rule.
    struct Quick {
        const char* text;
        std::array<int, 6> rule;
        const char* name;
    };
    // Each Begins and Ends caption of a pair fills the same whole six-value rule, not only its
    // half.
    const Quick quick[6] = {
        {"UK/EC DST Begins: Last Sunday in March", kRuleUkEc, "UkBegins"},
        {"UK/EC DST Ends: Last Sunday in October", kRuleUkEc, "UkEnds"},
        {"US/CAN DST Begins: 1st Sunday in April", kRuleUsCan, "UsBegins"},
        {"US/CAN DST Ends: Last Sunday in October", kRuleUsCan, "UsEnds"},
        {"Aus DST Begins: Last Sunday in October", kRuleAus, "AusBegins"},
        {"Aus DST Ends: Last Sunday in March", kRuleAus, "AusEnds"},
    };
    auto* quickGrid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* b = new QuickFillButton(QString::fromLatin1(quick[i].text), this);
        b->setFlat(true);
        b->setObjectName(QLatin1String(quick[i].name));
        // The rule is copied into the lambda because the quick array is local to the constructor.
        const std::array<int, 6> rule = quick[i].rule;
        connect(b, &QPushButton::clicked, this, [this, rule] { quickFill(rule); });
        quickGrid->addWidget(b, i / 2, i % 2);
    }
    layout->addLayout(quickGrid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    saveButton->setObjectName(QStringLiteral("Save"));
    cancelButton->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Choosing "No Daylight Saving Time" disables the pickers; choosing the rule enables them.
    connect(m_noRule, &QRadioButton::toggled, this, [this](bool on) { setRuleEnabled(!on); });
    m_noRule->setChecked(true);
    // Called directly as well, so the pickers start disabled even if the radio button was already
    // checked and no toggled signal came.
    setRuleEnabled(false);
    for (QComboBox* p : m_pickers)
        p->setCurrentIndex(p->count() - 1); // "N/A"
}

void LocationEditorDialog::setRuleEnabled(bool on)
{
    for (QComboBox* p : m_pickers)
        p->setEnabled(on);
}

void LocationEditorDialog::quickFill(const std::array<int, 6>& rule)
{
    // With no rule chosen, the pickers are disabled and a quick fill does nothing.
    if (!m_rule->isChecked())
        return;
    // rule[i] is a list position for picker i: start day, weekday and month, then end day, weekday
    // and month.
    for (std::size_t i = 0; i < 6; ++i)
        m_pickers[i]->setCurrentIndex(rule[i]);
}

QString LocationEditorDialog::zoneId() const
{
    const QString text = m_zoneId->currentText().trimmed();
    // Spaces around the text are dropped, and the "None" item reads as an empty identifier.
    return text == kNoZone ? QString() : text;
}

void LocationEditorDialog::setZoneId(const QString& id)
{
    // A name the system lists under another (Europe/Kiev for Europe/Kyiv)
    // shows as the listed one.
    const QString listed = LoadableZoneId(id);
    // An empty id selects "None". Otherwise the combo is searched for the exact, case-sensitive
    // listed name, or for id itself when LoadableZoneId finds none.
    const int at = id.isEmpty() ? 0
                                : m_zoneId->findText(listed.isEmpty() ? id : listed,
                                                     Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at >= 0)
        m_zoneId->setCurrentIndex(at);
    else
        m_zoneId->setEditText(id); // a zone this system lacks: Save says so
}

// Presets the zone of the nearest shipped place, but only while adding and before the user has
// chosen a zone.
void LocationEditorDialog::presetZone()
{
    if (m_mode != Mode::Add || m_zoneChosen)
        return;
    bool latOk = false;
    bool lonOk = false;
    const double lat = m_latitude->text().trimmed().toDouble(&latOk);
    const double lon = m_longitude->text().trimmed().toDouble(&lonOk);
    // The fields hold magnitudes, latitude 0–90 and longitude 0–180, with the sign taken from the
    // combos: 33.9 S and 151.2 E go in as -33.9 and -151.2.
    if (!latOk || !lonOk || lat < 0 || lat > 90 || lon < 0 || lon > 180 || m_ns->currentIndex() < 0
        || m_we->currentIndex() < 0)
        return;
    const QString nearest = NearestShippedZone(m_folder, m_zoneIndex, m_ns->currentIndex() == 1 ? -lat : lat,
                                               m_we->currentIndex() == 1 ? -lon : lon);
    // An empty result selects "None".
    setZoneId(nearest);
    matchZoneLine();
}

void LocationEditorDialog::matchZoneLine()
{
    // Leaves the line as it is when the zone is invalid or the current line already agrees.
    // Otherwise it takes the first line in list order that agrees, and if none does the line stays
    // unchanged.
    const PlaceZone zone(zoneId());
    if (!zone.valid() || (m_zone->currentIndex() >= 0 && zone.agreesWith(ZoneOffset(m_zone->currentText()))))
        return;
    for (int i = 0; i < m_zone->count(); ++i) {
        if (zone.agreesWith(ZoneOffset(m_zone->itemText(i)))) {
            m_zone->setCurrentIndex(i);
            return;
        }
    }
}

void LocationEditorDialog::clearFields()
{
    m_city->clear();
    m_country->clear();
    m_latitude->clear();
    m_longitude->clear();
}

void LocationEditorDialog::startAdd(const QStringList& zones)
{
    m_mode = Mode::Add;
    setWindowTitle(QStringLiteral("Add A New User Defined Location"));
    m_zone->clear();
    m_zone->addItems(zones);
    clearFields();
    m_city->setReadOnly(false);
    // The default line is index 15, or the last one when fewer than 16 are given; an empty list
    // gives -1, no selection.
    m_zone->setCurrentIndex(std::min(15, static_cast<int>(zones.size()) - 1));
    m_ns->setCurrentIndex(0);
    m_we->setCurrentIndex(0);
    // The index is read again at each start, so zone files changed since the last start are used.
    m_zoneIndex = ZoneIndex::Read(m_folder);
    m_zoneChosen = false;
    setZoneId(QString());
}

void LocationEditorDialog::startEdit(const QStringList& zones, const LocationRecord& record)
{
    m_mode = Mode::Edit;
    setWindowTitle(QStringLiteral("Edit User Defined Location"));
    m_zone->clear();
    m_zone->addItems(zones);
    setInput(EditorInputFor(record));
    m_city->setReadOnly(true);
    // The zone stored for the place; nothing is preset over it.
    m_zoneIndex = ZoneIndex::Read(m_folder);
    // Marked as chosen, so edits to the coordinates cannot replace the stored zone.
    m_zoneChosen = true;
    // A place without a stored zone gets "" and shows "None".
    setZoneId(m_zoneIndex.zoneIdOf(record));
}

EditorInput LocationEditorDialog::input() const
{
    EditorInput in;
    in.city = m_city->text();
    in.country = m_country->text();
    in.latitude = m_latitude->text();
    in.longitude = m_longitude->text();
    in.northSouth = m_ns->currentIndex();
    in.westEast = m_we->currentIndex();
    in.zoneIndex = m_zone->currentIndex();
    // The pickers are read even without a rule; CheckEditor and BuildRecord get ruleSelected to
    // tell the cases apart.
    in.ruleSelected = m_rule->isChecked();
    for (std::size_t i = 0; i < 6; ++i)
        in.rule[i] = m_pickers[i]->currentIndex();
    return in;
}

void LocationEditorDialog::setInput(const EditorInput& in)
{
    m_city->setText(in.city.left(kEditorFieldLength));
    m_country->setText(in.country.left(kEditorFieldLength));
    m_latitude->setText(in.latitude);
    m_longitude->setText(in.longitude);
    m_ns->setCurrentIndex(in.northSouth);
    m_we->setCurrentIndex(in.westEast);
    m_zone->setCurrentIndex(in.zoneIndex);
    (in.ruleSelected ? m_rule : m_noRule)->setChecked(true);
    for (std::size_t i = 0; i < 6; ++i)
        m_pickers[i]->setCurrentIndex(in.ruleSelected ? in.rule[i] : m_pickers[i]->count() - 1);
}

bool LocationEditorDialog::save()
{
    const EditorInput in = input();
    const EditorCheck check = CheckEditor(in);
    // Checks run in order: the editor's refusal first, then whether the zone exists, then whether
    // it agrees with the time-zone line, and last the no-rule question. Any failure returns false
    // with the dialog left open.
    if (check.outcome == EditorCheck::Outcome::Refused) {
        m_boxes.show({platform::MessageKind::Warning, QString(), check.message});
        return false;
    }

    // The zone must be one the system has, and its standard time the time
    // zone line's: a place whose record and zone disagree keeps its rule.
    const QString zone = zoneId();
    if (!zone.isEmpty()) {
        const PlaceZone placeZone(zone);
        if (!placeZone.valid()) {
            m_boxes.show({platform::MessageKind::Warning, QString(),
                          QStringLiteral("The zone \"%1\" is not in this computer's zone database!\r"
                                         "Please choose a zone from the list, or None.").arg(zone)});
            return false;
        }
        if (!placeZone.agreesWith(ZoneOffset(m_zone->currentText()))) {
            m_boxes.show({platform::MessageKind::Warning, QString(),
                          QStringLiteral("The standard time of the zone %1 differs from the chosen time zone!\r"
                                         "Please choose a matching time zone, or None.").arg(zone)});
            return false;
        }
    }

    // With a zone the place's daylight saving comes from it: the question
    // about a place without a rule is for places without a zone.
    if (check.outcome == EditorCheck::Outcome::AskNoRule && zone.isEmpty()
        && m_boxes.show({platform::MessageKind::Question, check.title, check.message}) != platform::MessageAnswer::Yes)
        return false;

    LocationRecord record = BuildRecord(in);
    // The path points to the user-defined region file inside the program folder.
    const QString path = platform::resolvePath(m_folder, RegionFileName(Region::UserDefined));
    // The list is read and written under its lock, so a location another
    // program added meanwhile stays in it.
    const platform::FileLock lock(path);
    if (!lock.locked()) {
        m_boxes.show({platform::MessageKind::Error, QString(), lock.error()});
        return false;
    }
    const LocationFile file = ReadLocationFile(path, RecordLines(Region::UserDefined));
    // An error on a file that does not exist lets the save go on and write a new list.
    if (!file.error.isEmpty() && file.exists) {
        // An unreadable list is not overwritten: the user's locations stay.
        m_boxes.show({platform::MessageKind::Error, QString(), file.error});
        return false;
    }
    std::vector<LocationRecord> records;
    if (m_mode == Mode::Add) {
        records = AddUserDefined(file.records, record);
    } else {
        // No value means the record being edited is no longer in the list.
        std::optional<std::vector<LocationRecord>> edited = EditUserDefined(file.records, record);
        if (!edited) {
            m_boxes.show({platform::MessageKind::Warning, QString(),
                          QStringLiteral("The location to amend is no longer in your User-Defined locations!")});
            return false;
        }
        records = std::move(*edited);
    }
    // Records that did not read as places are left out of the new list; the
    // file as it was is kept first.
    QString err = file.damaged > 0 ? platform::keepCopy(path) : QString();
    if (err.isEmpty())
        err = WriteLocationFile(path, records);
    if (!err.isEmpty()) {
        m_boxes.show({platform::MessageKind::Error, QString(), err});
        return false;
    }
    // The record takes the Slot of the saved record with its city. If several share that city the
    // last wins, and if none does the Slot stays as BuildRecord set it.
    for (const LocationRecord& r : records)
        if (r.City == record.City)
            record.Slot = r.Slot;
    // The place is saved by now; a zone that cannot be stored leaves it on
    // its rule, which the message says.
    const QString zoneError = StoreUserZone(m_folder, record, zone);
    if (!zoneError.isEmpty())
        m_boxes.show({platform::MessageKind::Error, QString(),
                      QStringLiteral("The location is saved, but its zone could not be stored: it keeps its "
                                     "daylight-saving rule.\r") + zoneError});
    // The fields are cleared and the dialog accepted before saved is emitted, so listeners see it
    // already closed.
    clearFields();
    accept();
    emit saved(record, m_mode);
    return true;
}

ReplaceFavouriteDialog::ReplaceFavouriteDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Replace Favourite"));
    auto* layout = new QVBoxLayout(this);
    auto* instruction = new QLabel(QStringLiteral("Please click on the location you\nwant to change and then click 'Replace'."), this);
    instruction->setAlignment(Qt::AlignCenter);
    layout->addWidget(instruction);
    m_rows = new QListWidget(this);
    m_rows->setObjectName(QStringLiteral("Rows"));
    // Rows are never selected: m_chosen and paintRows mark the choice by colour instead.
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    m_rows->setMinimumSize(330, 290);
    layout->addWidget(m_rows);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* replace = new QPushButton(QStringLiteral("Replace"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    replace->setObjectName(QStringLiteral("Replace"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(replace);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_rows, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_rows->row(item)); });
    connect(replace, &QPushButton::clicked, this, [this] {
        // With no choice, -1, Replace does nothing and the dialog stays open.
        const int row = m_chosen;
        if (row < 0)
            return;
        // The dialog is accepted before replaceChosen is emitted.
        accept();
        emit replaceChosen(row);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ReplaceFavouriteDialog::offer(const StoreOffer& offer)
{
    m_rows->clear();
    m_home = offer.homeRow;
    for (int i = 0; i < offer.rows.size(); ++i) {
        auto* item = new QListWidgetItem(offer.rows.at(i), m_rows);
        // The home row is shown but cannot be enabled or selected; choose refuses it as well.
        if (i == m_home)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    // An empty offer leaves no choice; otherwise the offer's first choice is marked as given.
    m_chosen = offer.rows.isEmpty() ? -1 : offer.firstChoice;
    paintRows();
}

void ReplaceFavouriteDialog::choose(int row)
{
    // Clicks outside the rows or on the home row leave the choice as it was.
    if (row < 0 || row >= m_rows->count() || row == m_home)
        return;
    m_chosen = row;
    paintRows();
}

void ReplaceFavouriteDialog::paintRows()
{
    for (int i = 0; i < m_rows->count(); ++i) {
        QListWidgetItem* item = m_rows->item(i);
        const bool chosen = i == m_chosen;
        // The chosen row is white on navy, the home row grey on white, and the others black on
        // white.
        item->setBackground(chosen ? QColor(0, 0, 128) : QColor(Qt::white));
        item->setForeground(chosen ? QColor(Qt::white) : (i == m_home ? QColor(Qt::gray) : QColor(Qt::black)));
    }
}

} // namespace worldtime
