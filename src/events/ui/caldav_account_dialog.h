#pragma once
// "Add CalDAV Account": the server's address, the user name and the
// password; "Find Calendars" asks the server (in a worker thread, the window
// stays alive) for the account's calendars, listed with their names and
// colours, each ticked on or off. "Add" keeps the password in the desktop's
// secret store (never in a file) and adds the ticked calendars, each kept in
// two-way sync with the server.

#include "events/caldav_accounts.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace events {

class AddCalDavAccountDialog final : public QDialog {
    Q_OBJECT
public:
    AddCalDavAccountDialog(QString programFolder, SecretStoreMaker store, QWidget* parent = nullptr);

    // Asks the server for the account's calendars (in the background);
    // `discovered` is emitted when the answer is in.
    void findCalendars();
    // The calendars found, in the list's order, and whether each is ticked.
    [[nodiscard]] const std::vector<CalDavCalendar>& calendars() const { return m_found; }
    void setCalendarOn(int index, bool on);
    // Keeps the password and adds the account with its ticked calendars.
    // False (with `message`) when nothing was added.
    bool save(QStringList* added, QString* message);
    [[nodiscard]] QString statusText() const;
    // The calendars the last save added.
    [[nodiscard]] const QStringList& addedCalendars() const { return m_added; }

signals:
    void discovered(bool ok);

private:
    [[nodiscard]] CalDavAccount account() const;
    void updateState();
    void showFound(const CalDavDiscovery& found, const QString& forFields);
    [[nodiscard]] QString fieldsKey() const;

    QString m_folder;
    SecretStoreMaker m_store;
    std::vector<CalDavCalendar> m_found;
    QString m_foundFor; // the fields the list was found with
    bool m_finding = false;
    QStringList m_added;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_find = nullptr;
    QLabel* m_status = nullptr;
    QTreeWidget* m_list = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace events
