/*
 * Shows a label, the scheme box and a "New Event Scheme" button in one row, and keeps the box
 * matching the scheme list in the settings. Picking an item, taking up a choice made elsewhere, or
 * creating a scheme each point the book at that scheme's event file and then read it through
 * `readChosen`. Reading emits `schemeChanged`, or `eventFileMissing` when the file is gone. `load`
 * must run after the settings change, since it rebuilds the box from them.
 */
#include "events/ui/scheme_chooser.h"

#include "events/event_book.h"
#include "events/event_schemes.h"
#include "platform/message_box.h"
#include "platform/text_dialogs.h"
#include "version.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace events {

namespace {
const QString kTitle = QString::fromLatin1(orvane::kProgramName);
}

SchemeChooser::SchemeChooser(EventBook& book, EventSettings& settings, QString programFolder,
                             platform::MessageBoxService* boxes, QWidget* parent)
    : QWidget(parent), m_book(book), m_settings(settings), m_folder(std::move(programFolder)), m_boxes(boxes)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Event Scheme:"), this);
    layout->addWidget(label);
    m_box = new QComboBox(this);
    label->setBuddy(m_box);
    m_box->setObjectName(QStringLiteral("SchemeBox"));
    m_box->setMinimumContentsLength(14);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->addWidget(m_box, 1);
    m_newButton = new QPushButton(QStringLiteral("New Event Scheme"), this);
    m_newButton->setObjectName(QStringLiteral("NewSchemeButton"));
    layout->addWidget(m_newButton);

    connect(m_box, &QComboBox::activated, this, &SchemeChooser::SchemeBoxChange);
    connect(m_newButton, &QPushButton::clicked, this, &SchemeChooser::NewSchemeButtonClick);
    load();
}

void SchemeChooser::load()
{
    const SchemeList schemes = SchemeListOf(m_settings);
    // Blocks the box's signals so clearing and refilling it emits nothing.
    const QSignalBlocker quiet(m_box);
    m_box->clear();
    m_box->addItems(SchemeChooserItems(schemes));
    // Scheme numbers start at 1 and box positions at 0: chosen 3 of 3 items selects position 2. A
    // choice past the item count gives -1, and so does chosen 0, leaving nothing selected.
    m_box->setCurrentIndex(schemes.chosen <= m_box->count() ? schemes.chosen - 1 : -1);
}

void SchemeChooser::takeUpChoice()
{
    load();
    const QString path = SchemeEventPath(m_folder, SchemeListOf(m_settings).chosen);
    // Nothing is read again when the book already uses this file. A missing file is skipped
    // silently here, with no `eventFileMissing`.
    if (path == m_book.eventFile() || !QFileInfo::exists(path))
        return;
    m_book.setEventFile(path);
    readChosen();
}

void SchemeChooser::SchemeBoxChange(int index)
{
    const SchemeList schemes = SchemeListOf(m_settings);
    // Positions beyond the settings' scheme count are ignored.
    if (index < 0 || index >= schemes.count)
        return;
    const int chosen = index + 1;
    const QString path = SchemeEventPath(m_folder, chosen);
    if (!QFileInfo::exists(path)) {
        // Back to the scheme in use until the window has stopped.
        load();
        emit eventFileMissing(path);
        return;
    }
    // The settings change only once the file is known to exist, so a missing file leaves the old
    // choice in place.
    m_settings.schemeChosen = chosen;
    m_book.setEventFile(path);
    readChosen();
}

void SchemeChooser::NewSchemeButtonClick()
{
    const SchemeList schemes = SchemeListOf(m_settings);
    // At `kMaxSchemes` no name is asked for.
    if (schemes.count >= kMaxSchemes)
        return;
    const std::optional<QString> name =
        textDialogs ? textDialogs->askText(QStringLiteral("New Event Scheme"), QStringLiteral("Scheme Name"),
                          QStringLiteral("My Scheme Name"))
                : std::nullopt;
    if (!name)
        return;
    const NewSchemeResult made = NewEventScheme(m_folder, schemes, m_book.store(), *name);
    // A failure with an empty error text ends without a message.
    if (!made.created) {
        if (!made.error.isEmpty())
            warn(QStringLiteral("The new event scheme could not be saved:\r") + made.error);
        return;
    }
    // The new list goes into the settings before `load`, because `load` reads it from there.
    m_settings.schemeNames = made.schemes.names;
    m_settings.schemeCount = made.schemes.count;
    m_settings.schemeChosen = made.schemes.chosen;
    load();
    m_book.setEventFile(made.eventPath);
    readChosen();
}

void SchemeChooser::readChosen()
{
    const ReadEventsResult read = m_book.ReadEvents();
    // A missing file stops here without `schemeChanged`. An unreadable one is warned about and
    // still ends in `schemeChanged`.
    if (read.status == ReadStatus::FileMissing) {
        emit eventFileMissing(read.path);
        return;
    }
    if (read.status == ReadStatus::Unreadable)
        warn(QStringLiteral("The event file could not be read:\r") + read.path + QStringLiteral("\r") +
             read.file.error);
    emit schemeChanged();
}

void SchemeChooser::warn(const QString& text)
{
    // Without a message box service, warnings are dropped.
    if (m_boxes)
        m_boxes->show({platform::MessageKind::Warning, kTitle, text});
}

} // namespace events
