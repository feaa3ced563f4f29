#pragma once
// The event-scheme controls of the Event Editor page: the chooser
// (`SchemeBox`, one item per scheme in number order, the chosen one
// selected) and "New Event Scheme".
//
// Picking a scheme (`SchemeBoxChange`) makes it the chosen scheme in the
// settings in memory (the Preferences "Apply" stores it) and reads its
// event file into the book. "New Event Scheme" (`NewSchemeButtonClick`)
// asks for a name, writes the new scheme's file with the current events
// and both settings files, and switches to it.
//
// The window connects `eventFileMissing` to its missing-file stop.

#include "events/event_settings.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace platform {
class MessageBoxService;
class TextDialogs;
} // namespace platform

namespace events {

class EventBook;

class SchemeChooser final : public QWidget {
    Q_OBJECT
public:
    SchemeChooser(EventBook& book, EventSettings& settings, QString programFolder,
                  platform::MessageBoxService* boxes, QWidget* parent = nullptr);

    // Fills the chooser from the settings' names, count and choice.
    void load();
    // The scheme choice of the settings changed (another program chose
    // another scheme): the box shows it, and the book reads that scheme's
    // events when their file is there.
    void takeUpChoice();

    // `SchemeBoxChange` for chooser position `index` (0-based).
    void SchemeBoxChange(int index);
    // `NewSchemeButtonClick`.
    void NewSchemeButtonClick();

    [[nodiscard]] QComboBox* box() const { return m_box; }

    // Asks for the new scheme's name; none: nothing is asked.
    platform::TextDialogs* textDialogs = nullptr;

signals:
    // The book now holds another scheme's events.
    void schemeChanged();
    // The chosen scheme's event file is missing: the program's missing-file
    // stop. The chooser and the book stay on the scheme before.
    void eventFileMissing(const QString& path);

private:
    void warn(const QString& text);
    void readChosen();

    EventBook& m_book;
    EventSettings& m_settings;
    QString m_folder;
    platform::MessageBoxService* m_boxes = nullptr;
    QComboBox* m_box = nullptr;
    QPushButton* m_newButton = nullptr;
};

} // namespace events
