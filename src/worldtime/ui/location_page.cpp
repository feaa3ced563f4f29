/*
 * The Location page: a region picker and a city picker that read one location record at a time
 * into read-only fields, the zone and daylight-saving pickers showing that record, eight rows of
 * place captions, and the New, Edit, Store and Use commands. A region change refills the city
 * list; a city change reads the record into m_shown and writes both indexes back into the shared
 * state's keys. The commands act on m_shown. Changes to memorised places go through the state's
 * changeMemorised with a callback that works on the stored list. The m_filling flag silences the
 * pickers' signals while the code sets indexes itself, then calls the handlers in a fixed order.
 */
#include "worldtime/ui/location_page.h"
#include "platform/ui/page_font.h"

#include "worldtime/location_files.h"
#include "worldtime/ui/caption_label.h"
#include "worldtime/ui/world_state.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace worldtime {

namespace {

// Builds a read-only line edit with an object name; a width of zero or less leaves the width to
// the layout.
QLineEdit* readOnlyField(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setObjectName(QLatin1String(name));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

} // namespace

// The zone box is filled before showHomeInPickers, because fillPickers selects the zone by index
// from the record and an empty box would leave nothing selected.
LocationPage::LocationPage(WorldState& state, platform::MessageBoxService& boxes, QWidget* parent)
    : QWidget(parent), m_state(state), m_boxes(boxes)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    // A label beside its field names the field for screen readers.
    const auto labelFor = [this](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        return label;
    };
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(4);
    top->setVerticalSpacing(2);
    layout->addLayout(top);
    m_region = new QComboBox(this);
    m_region->setObjectName(QStringLiteral("ContinentCombo"));
    // RegionFromIndex is dereferenced, so every index below kRegionCount must map to a region.
    for (int i = 0; i < kRegionCount; ++i)
        m_region->addItem(RegionCaption(*RegionFromIndex(i)));
    m_city = new QComboBox(this);
    m_city->setObjectName(QStringLiteral("CityCombo"));
    m_city->setMaxVisibleItems(20);
    // The region names are short, the city names long: the region box is as
    // wide as its longest name and the city box takes the rest of the row.
    m_region->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_city->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_city->setMinimumContentsLength(12);
    top->addWidget(labelFor(QStringLiteral("Region:"), m_region), 0, 0);
    top->addWidget(m_region, 0, 1, 1, 2);
    top->addWidget(labelFor(QStringLiteral("City:"), m_city), 0, 3);
    top->addWidget(m_city, 0, 4, 1, 3);
    // Columns 4 to 6 share the stretch, so the city box and the coordinates line widen together.
    for (int column = 4; column <= 6; ++column)
        top->setColumnStretch(column, 1);

    m_country = readOnlyField(this, "Country", 0);
    m_latitude = readOnlyField(this, "Latitude", 52);
    m_ns = readOnlyField(this, "NS", 22);
    m_longitude = readOnlyField(this, "Longitude", 52);
    m_we = readOnlyField(this, "WE", 22);
    m_latitude->setAccessibleName(QStringLiteral("Latitude"));
    m_ns->setAccessibleName(QStringLiteral("North or south"));
    m_longitude->setAccessibleName(QStringLiteral("Longitude"));
    m_we->setAccessibleName(QStringLiteral("East or west"));
    top->addWidget(labelFor(QStringLiteral("Country:"), m_country), 1, 0);
    top->addWidget(m_country, 1, 1, 1, 2);
    auto* coords = new QHBoxLayout;
    coords->addWidget(new QLabel(QStringLiteral("Lat:"), this));
    coords->addWidget(m_latitude);
    coords->addWidget(m_ns);
    coords->addWidget(new QLabel(QStringLiteral("Long:"), this));
    coords->addWidget(m_longitude);
    coords->addWidget(m_we);
    coords->addStretch();
    top->addLayout(coords, 1, 3, 1, 4);

    m_zone = new QComboBox(this);
    m_zone->setObjectName(QStringLiteral("ZoneCombo"));
    m_zone->setEnabled(false);
    m_zone->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_zone->setMinimumContentsLength(16);
    // The longest entries are wider than the window: such an entry is cut
    // with "..." and the whole of it is the box's tooltip.
    m_zone->setProperty("deliberatelyElided", true);
    // The tooltip follows the current text, so the full entry can be read even when the box shows
    // it cut short.
    connect(m_zone, &QComboBox::currentTextChanged, m_zone, &QWidget::setToolTip);
    // The zone's entries are long ("(+10.00) UTC+10:00 Russia, Australia,
    // ..."): the box takes the whole width of the page.
    top->addWidget(labelFor(QStringLiteral("Zone:"), m_zone), 2, 0);
    top->addWidget(m_zone, 2, 1, 1, 6);
    // Where the place's local time comes from: its zone in the system's zone
    // database, or the rule below.
    m_timeSource = readOnlyField(this, "TimeSource", 0);
    m_timeSource->setToolTip(QStringLiteral("Where this location's local time and daylight saving come from"));
    top->addWidget(labelFor(QStringLiteral("Time from:"), m_timeSource), 3, 0);
    top->addWidget(m_timeSource, 3, 1, 1, 6);

    // Pickers 0 to 2 are the start's day, weekday and month and 3 to 5 the end's; picker i uses
    // lists[i % 3] and sits in row i / 3, column 1 + i % 3.
    const QStringList lists[3] = {DayPickerItems(), WeekdayPickerItems(), MonthPickerItems()};
    const char* names[6] = {"StartDay", "StartWeekday", "StartMonth", "EndDay", "EndWeekday", "EndMonth"};
    // The rule pickers on two lines, the commands beside them.
    auto* rule = new QGridLayout;
    rule->setHorizontalSpacing(3);
    rule->setVerticalSpacing(2);
    rule->addWidget(new QLabel(QStringLiteral("DST starts:"), this), 0, 0);
    rule->addWidget(new QLabel(QStringLiteral("DST ends:"), this), 1, 0);
    for (int i = 0; i < 6; ++i) {
        auto* c = new QComboBox(this);
        c->addItems(lists[i % 3]);
        c->setObjectName(QLatin1String(names[i]));
        static const char* const kParts[3] = {"day", "weekday", "month"};
        c->setAccessibleName((i < 3 ? QStringLiteral("DST starts: ") : QStringLiteral("DST ends: ")) +
                             QLatin1String(kParts[i % 3]));
        c->setEnabled(false);
        m_rule[static_cast<std::size_t>(i)] = c;
        rule->addWidget(c, i / 3, 1 + i % 3);
    }
    m_new = new QPushButton(QStringLiteral("New"), this);
    m_edit = new QPushButton(QStringLiteral("Edit"), this);
    m_store = new QPushButton(QStringLiteral("Store"), this);
    m_use = new QPushButton(QStringLiteral("Use"), this);
    // The buttons form a two-by-two block: at 0 goes to row 0, column 5 (New); 1 to row 0, column
    // 6 (Edit); 2 to row 1, column 5 (Store); 3 to row 1, column 6 (Use). Column 4 stretches as
    // the gap.
    int at = 0;
    for (QPushButton* b : {m_new, m_edit, m_store, m_use}) {
        b->setObjectName(b->text());
        rule->addWidget(b, at / 2, 5 + at % 2);
        ++at;
    }
    rule->setColumnMinimumWidth(4, 12);
    rule->setColumnStretch(4, 1);
    m_store->setToolTip(QStringLiteral("Memorise this location among your eight favourites"));
    m_use->setToolTip(QStringLiteral("Make this location your home location"));
    layout->addLayout(rule);

    // The eight places: caption and coordinates; zone, distance and
    // sunrise; date, time and difference from the home.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(2);
    rows->setVerticalSpacing(1);
    QFont small = font();
    small = platform::smallerFont(small, 1.5, 6.5);
    const char* rowNames[3] = {"City", "Location", "Time"};
    // Each of the eight rows has three labels, and a click on any of them emits placeClicked with
    // the row's index.
    for (int i = 0; i < 8; ++i) {
        for (int c = 0; c < 3; ++c) {
            auto* l = new CaptionLabel(this);
            l->setObjectName(QLatin1String(rowNames[c]) + QString::number(i + 1));
            l->setFont(small);
            l->setContentsMargins(3, 0, 3, 0);
            l->setCursor(Qt::PointingHandCursor);
            connect(l, &CaptionLabel::clicked, this, [this, i] { emit placeClicked(i); });
            l->setKeyboardActivated(c == 0); // the city: Tab stops once per place
            m_rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = l;
            rows->addWidget(l, i, c);
        }
    }
    rows->setColumnStretch(0, 3);
    rows->setColumnStretch(1, 4);
    rows->setColumnStretch(2, 3);
    layout->addLayout(rows);
    layout->addStretch();

    m_menu = new QMenu(this);
    m_replace = new ReplaceFavouriteDialog(this);

    // When the code sets these indexes itself it raises m_filling and calls the handler
    // afterwards, so each change is handled exactly once.
    connect(m_region, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            RegionComboChange();
    });
    connect(m_city, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            CityComboChange();
    });
    connect(m_new, &QPushButton::clicked, this, &LocationPage::New);
    connect(m_edit, &QPushButton::clicked, this, &LocationPage::Edit);
    connect(m_store, &QPushButton::clicked, this, &LocationPage::Store);
    connect(m_use, &QPushButton::clicked, this, &LocationPage::Use);
    connect(m_replace, &ReplaceFavouriteDialog::replaceChosen, this, &LocationPage::OriginalStore);
    // The zone list is compared by size only. After a reload the box has lost its selection, so
    // the shown record's zone is selected again.
    connect(&m_state, &WorldState::refreshed, this, [this] {
        if (m_zone->count() != m_state.zones().size()) {
            m_zone->clear();
            m_zone->addItems(m_state.zones());
            if (m_shown)
                fillPickers(*m_shown);
        }
        refreshRows();
        rebuildMenu();
    });

    m_zone->addItems(m_state.zones());
    showHomeInPickers();
    refreshRows();
    rebuildMenu();
}

// The title comes second in the message box's fields even though it is the last parameter here.
void LocationPage::message(platform::MessageKind kind, const QString& text, const QString& title)
{
    m_boxes.show({kind, title, text});
}

int LocationPage::region() const
{
    return m_region->currentIndex();
}

int LocationPage::city() const
{
    return m_city->currentIndex();
}

void LocationPage::showHomeInPickers()
{
    setPickers(m_state.keys().continent, m_state.keys().locationCode);
}

// An invalid region index falls back to Memorised. RegionComboChange runs even when the region
// does not change, so the city list is always read again and its first item shown. The city is
// then set only when it is in range and is not that first item. For example,
// setPickers(UserDefined, 3) reloads the list, shows record 0, then selects and reads record 3. An
// out-of-range city leaves record 0.
void LocationPage::setPickers(int regionIndex, int cityIndex)
{
    if (!RegionFromIndex(regionIndex))
        regionIndex = static_cast<int>(Region::Memorised);
    m_filling = true;
    m_region->setCurrentIndex(regionIndex);
    m_filling = false;
    RegionComboChange();
    if (cityIndex >= 0 && cityIndex < m_city->count() && cityIndex != m_city->currentIndex()) {
        m_filling = true;
        m_city->setCurrentIndex(cityIndex);
        m_filling = false;
        CityComboChange();
    }
}

// Selects the first city, or -1 on an empty list, and stores the region in the keys. It then reads
// the record through CityComboChange, which narrows Edit and Store again by whether a record was
// read.
void LocationPage::RegionComboChange()
{
    const Region r = RegionFromIndex(m_region->currentIndex()).value_or(Region::Memorised);
    m_filling = true;
    m_city->clear();
    m_city->addItems(ListCities(m_state.programFolder(), r));
    m_city->setCurrentIndex(m_city->count() > 0 ? 0 : -1);
    m_filling = false;
    m_edit->setEnabled(r == Region::UserDefined);
    m_store->setEnabled(r != Region::Memorised);
    LocationKeys keys = m_state.keys();
    keys.continent = static_cast<int>(r);
    m_state.setKeys(keys);
    CityComboChange();
}

// A city index of -1 or a failed read leaves m_shown empty, blanks the fields and fills the
// pickers from an empty record. In that case locationCode is stored as 0.
void LocationPage::CityComboChange()
{
    const Region r = RegionFromIndex(m_region->currentIndex()).value_or(Region::Memorised);
    const int index = m_city->currentIndex();
    m_shown = index >= 0 ? ReadLocation(m_state.programFolder(), r, index) : std::nullopt;
    LocationKeys keys = m_state.keys();
    keys.locationCode = std::max(0, index);
    m_state.setKeys(keys);
    if (m_shown) {
        fillPickers(*m_shown);
    } else {
        for (QLineEdit* e : {m_country, m_latitude, m_ns, m_longitude, m_we})
            e->clear();
        fillPickers(LocationRecord{});
    }
    const bool any = m_shown.has_value();
    m_store->setEnabled(any && r != Region::Memorised);
    m_use->setEnabled(any);
    m_edit->setEnabled(any && r == Region::UserDefined);
}

// Without a city the time source is blank; otherwise it shows the id of the system zone found for
// the record, or "rule" when none is found.
void LocationPage::fillPickers(const LocationRecord& r)
{
    m_country->setText(r.Country);
    m_latitude->setText(r.Latitude);
    m_ns->setText(r.NS);
    m_longitude->setText(r.Longitude);
    m_we->setText(r.WE);
    if (r.City.isEmpty()) {
        m_timeSource->clear();
    } else {
        const PlaceZone zone =
            ZoneOfRecord(m_state.zoneIndex(), r, ToNumeric(r, m_state.zones()).utcOffsetHours);
        m_timeSource->setText(zone.valid() ? zone.id() : QStringLiteral("rule"));
    }
    // TimeZone is one-based: "16" selects item 15. Zero or a value past the list leaves the box
    // with no selection.
    const int zone = FieldInteger(r.TimeZone) - 1;
    m_zone->setCurrentIndex(zone >= 0 && zone < m_zone->count() ? zone : -1);
    const DSTRule rule = RuleOf(r);
    // Months are one-based in the rule and zero-based in the list, so month 1 selects "January" at
    // item 0 and month 0 becomes -1, which shows "N/A".
    const int values[6] = {rule.startDay, rule.startWeekday, rule.startMonth - 1,
                           rule.endDay, rule.endWeekday, rule.endMonth - 1};
    for (std::size_t i = 0; i < 6; ++i) {
        QComboBox* c = m_rule[i];
        const int v = values[i];
        // "N/A" (the last item) without a rule or for a value outside the list.
        c->setCurrentIndex(rule.present && v >= 0 && v < c->count() ? v : c->count() - 1);
    }
}

// Rows past the number of views are hidden. Each shown row gets the day-state look, with the
// selected place highlighted.
void LocationPage::refreshRows()
{
    const std::vector<WorldPlaceView>& views = m_state.views();
    const int selected = m_state.selected();
    for (int i = 0; i < 8; ++i) {
        const auto& row = m_rows[static_cast<std::size_t>(i)];
        if (i >= static_cast<int>(views.size())) {
            for (CaptionLabel* l : row)
                l->hide();
            continue;
        }
        const WorldPlaceView& v = views[static_cast<std::size_t>(i)];
        row[0]->setText(v.caption + QLatin1Char('\n') + v.coordinates);
        row[1]->setText(v.zoneCaption + QLatin1Char('\n') + v.sunrise);
        row[2]->setText(v.date + QStringLiteral(", ") + v.time + QLatin1Char('\n') + v.difference);
        for (CaptionLabel* l : row) {
            ApplyCaptionLook(*l, v.dayState, i == selected, v.inDst);
            l->show();
        }
    }
}

// Each label holds two lines, so the result has six lines; an index outside 0 to 7 gives an empty
// string.
QString LocationPage::rowText(int index) const
{
    if (index < 0 || index >= 8)
        return {};
    const auto& row = m_rows[static_cast<std::size_t>(index)];
    return row[0]->text() + QLatin1Char('\n') + row[1]->text() + QLatin1Char('\n') + row[2]->text();
}

// Gives one checkable action per place, with the home ticked; each action carries its index into
// choosePlace.
void LocationPage::rebuildMenu()
{
    m_menu->clear();
    const std::vector<WorldPlace>& places = m_state.places();
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        QAction* a = m_menu->addAction(places[static_cast<std::size_t>(i)].caption);
        a->setCheckable(true);
        a->setChecked(places[static_cast<std::size_t>(i)].home);
        connect(a, &QAction::triggered, this, [this, i] { choosePlace(i); });
    }
}

// The index is checked against the memorised list. The place is shown under Memorised and made the
// home; placeChosen is emitted only when Use succeeds.
void LocationPage::choosePlace(int index)
{
    if (index < 0 || index >= static_cast<int>(m_state.memorised().size()))
        return;
    setPickers(static_cast<int>(Region::Memorised), index);
    const bool used = Use();
    rebuildMenu();
    if (used)
        emit placeChosen(m_state.selected());
}

// The editor is created on first use and then kept.
void LocationPage::New()
{
    editor()->startAdd(m_state.zones());
    m_editor->show();
    m_editor->raise();
}

// A non-empty refusal from EditRefusal means the record may not be edited; it is shown as
// information instead of opening the editor.
void LocationPage::Edit()
{
    if (!m_shown)
        return;
    const Region r = RegionFromIndex(region()).value_or(Region::Memorised);
    const QString refusal = EditRefusal(r, *m_shown, m_state.memorised());
    if (!refusal.isEmpty()) {
        message(platform::MessageKind::Information, refusal);
        return;
    }
    editor()->startEdit(m_state.zones(), *m_shown);
    m_editor->show();
    m_editor->raise();
}

// Without a refusal the replace window is filled and shown; its replaceChosen signal leads on to
// OriginalStore.
void LocationPage::Store()
{
    if (!m_shown)
        return;
    const StoreOffer offer = OfferStore(*m_shown, m_state.memorised(), m_state.zones());
    if (!offer.refusal.isEmpty()) {
        message(platform::MessageKind::Information, offer.refusal);
        return;
    }
    m_replace->offer(offer);
    m_replace->show();
    m_replace->raise();
}

void LocationPage::OriginalStore(int row)
{
    if (!m_shown)
        return;
    // The row names a place of the list as shown; the change is made on the
    // list as stored, where another program may have moved or replaced it.
    const std::vector<LocationRecord>& shownList = m_state.memorised();
    if (row < 0 || row >= static_cast<int>(shownList.size()))
        return;
    // The callback captures these copies by reference. It looks for the replaced record by
    // equality, so a favourite shown at row 2 but stored at index 5 is replaced at index 5.
    const LocationRecord replaced = shownList[static_cast<std::size_t>(row)];
    const LocationRecord shown = *m_shown;
    QString err;
    const MemorisedChange change = m_state.changeMemorised(
        [&](std::vector<LocationRecord> stored, LocationKeys keys) {
            const auto at = std::find(stored.begin(), stored.end(), replaced);
            if (at == stored.end()) {
                MemorisedChange gone;
                gone.refused = true;
                gone.message = QStringLiteral("The favourite to replace is no longer in your memorised locations!");
                return gone;
            }
            const int index = static_cast<int>(at - stored.begin());
            return worldtime::OriginalStore(shown, std::move(stored), index, keys);
        },
        &err);
    // An error from changeMemorised is reported before the callback's own result is looked at.
    if (!err.isEmpty()) {
        message(platform::MessageKind::Error, err);
        return;
    }
    // A refusal with no message ends silently.
    if (change.refused) {
        if (!change.message.isEmpty())
            message(platform::MessageKind::Information, change.message);
        return;
    }
    // Under Memorised the list is read again, with the same city kept selected so the stored
    // change shows.
    if (region() == static_cast<int>(Region::Memorised))
        reloadRegionKeepingCity(m_shown->City);
    emit m_state.homeChanged();
    // Making the stored place the home is only offered; Use runs only on Yes.
    if (m_boxes.show({platform::MessageKind::Question, QString(),
                      QStringLiteral("Do you wish to use this place as your home location?")})
        == platform::MessageAnswer::Yes)
        Use();
}

// UseLocation decides on the stored list whether and how the shown record becomes the home.
// Returns true only when that change was applied.
bool LocationPage::Use()
{
    if (!m_shown)
        return false;
    const LocationRecord shown = *m_shown;
    QString err;
    const MemorisedChange change = m_state.changeMemorised(
        [&](std::vector<LocationRecord> stored, LocationKeys keys) { return UseLocation(shown, std::move(stored), keys); },
        &err);
    if (!err.isEmpty()) {
        message(platform::MessageKind::Error, err);
        return false;
    }
    if (change.refused) {
        message(platform::MessageKind::Information, change.message);
        return false;
    }
    if (region() == static_cast<int>(Region::Memorised))
        reloadRegionKeepingCity(m_shown->City);
    rebuildMenu();
    message(platform::MessageKind::Information, change.message);

    const int home = m_state.selected();
    // With no selected home the system offset is used, so the difference is zero and no question
    // is asked.
    const double homeOffset =
        home >= 0 ? m_state.places()[static_cast<std::size_t>(home)].numeric.utcOffsetHours : m_systemOffset;
    // The offsets are doubles, so any gap above 1e-9 counts as a mismatch. The settings program
    // starts only on Yes and when processes is set.
    if (std::fabs(homeOffset - m_systemOffset) > 1e-9
        && m_boxes.show({platform::MessageKind::Question, QStringLiteral("Windows Time Zone Difference"),
                         QStringLiteral("Your Windows time zone does not match your selected home time zone!\r"
                                        "Do you wish to change the Windows time zone?")})
               == platform::MessageAnswer::Yes
        && processes)
        // Desktops without the settings program simply show nothing.
        processes->startDetached(QStringLiteral("gnome-control-center"), {QStringLiteral("datetime")});
    emit m_state.homeChanged();
    return true;
}

// Reads the region's list again, then selects the city whose text matches exactly, case included.
// A match at 0 is already selected; no match leaves the first city.
void LocationPage::reloadRegionKeepingCity(QString cityName)
{
    setPickers(region(), 0);
    const int at = m_city->findText(cityName, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at > 0)
        setPickers(region(), at);
}

// The saved signal is connected once, when the editor is first created.
LocationEditorDialog* LocationPage::editor()
{
    if (!m_editor) {
        m_editor = new LocationEditorDialog(m_state.programFolder(), m_boxes, this);
        connect(m_editor, &LocationEditorDialog::saved, this, &LocationPage::editorSaved);
    }
    return m_editor;
}

void LocationPage::editorSaved(const LocationRecord& record, LocationEditorDialog::Mode mode)
{
    // The zone index is refreshed first, so the record read again below finds the zone the editor
    // just stored.
    m_state.refreshZoneIndex(); // the zone the editor stored
    // Under User Defined the list is read again to pick up the added or changed city; any other
    // region only reads its current city again.
    if (region() == static_cast<int>(Region::UserDefined))
        reloadRegionKeepingCity(record.City);
    else
        CityComboChange();
    if (mode == LocationEditorDialog::Mode::Edit) {
        message(platform::MessageKind::Information, QStringLiteral("Location amended in your User-Defined locations!"));
        return;
    }
    // After an add, Yes switches to User Defined, selects the new city and runs Store, which
    // either opens the replace window or shows why it cannot.
    if (m_boxes.show({platform::MessageKind::Question, QString(),
                      QStringLiteral("Do you wish to add this location to your favourites?")})
        == platform::MessageAnswer::Yes) {
        setPickers(static_cast<int>(Region::UserDefined), 0);
        const int at = m_city->findText(record.City, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (at > 0)
            setPickers(static_cast<int>(Region::UserDefined), at);
        Store();
        return;
    }
    message(platform::MessageKind::Information,
            QStringLiteral("New location added to your User Defined list!\rSelect User Defined Location as your "
                           "Continent to access it.\rYour new city will then appear in the Location list for you "
                           "to use."));
}

} // namespace worldtime
