/*
 * Collects a CalDAV account's name, server address, user and password, asks the server for its
 * calendars on a worker thread, and on "Add" keeps the password in a secret store and adds the
 * account with the ticked calendars. The state that ties these steps together is m_found with
 * m_foundFor: a list is good only for the exact address, user and password it was found with. Both
 * updateState and save compare fieldsKey against it, so editing any of those fields after a search
 * turns "Add" off until "Find Calendars" runs again. m_finding stops a second search while one is
 * running. The order is findCalendars, then the worker, then showFound on the dialog's thread,
 * then save.
 */
#include "events/ui/caldav_account_dialog.h"

#include "platform/secret_store.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace events {

namespace {

const QString kTitle = QStringLiteral("Add CalDAV Account");

// Draws the colour inside a one-pixel black outline, leaving the rest transparent. A calendar
// without a valid colour gets dark cyan. A 13 by 13 outline drawn with a one-pixel pen covers all
// 14 pixels of the image.
QIcon swatchOf(const QColor& colour)
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.setBrush(colour.isValid() ? colour : QColor(Qt::darkCyan));
    painter.drawRect(0, 0, 13, 13);
    return QIcon(p);
}

} // namespace

AddCalDavAccountDialog::AddCalDavAccountDialog(QString programFolder, SecretStoreMaker store, QWidget* parent)
    : QDialog(parent), m_folder(std::move(programFolder)), m_store(std::move(store))
{
    setObjectName(QStringLiteral("AddCalDavAccountDialog"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Gives each edit an object name, an accessible name and a buddy label, so the label's & key
    // moves the focus to that edit.
    auto row = [&](const QString& label, QLineEdit* edit, const char* name, const QString& accessible) {
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(accessible);
        auto* l = new QLabel(label, this);
        l->setBuddy(edit);
        form->addRow(l, edit);
    };
    m_name = new QLineEdit(QStringLiteral("CalDAV"), this);
    row(QStringLiteral("Account &name:"), m_name, "accountName", QStringLiteral("Account name"));
    m_address = new QLineEdit(this);
    m_address->setPlaceholderText(QStringLiteral("https://calendar.example.org/"));
    row(QStringLiteral("Server &address:"), m_address, "serverAddress", QStringLiteral("Server address"));
    m_user = new QLineEdit(this);
    row(QStringLiteral("&User name:"), m_user, "userName", QStringLiteral("User name"));
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    row(QStringLiteral("&Password:"), m_password, "password", QStringLiteral("Password"));
    layout->addLayout(form);
    auto* note = new QLabel(QStringLiteral("The password is kept in the desktop's secret store, never in a file. "
                                           "Plain http:// is used only with this computer."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* findRow = new QHBoxLayout;
    m_find = new QPushButton(QStringLiteral("&Find Calendars"), this);
    m_find->setObjectName(QStringLiteral("findCalendars"));
    m_find->setAccessibleName(QStringLiteral("Find the account's calendars"));
    findRow->addWidget(m_find);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("discoveryStatus"));
    m_status->setWordWrap(true);
    m_status->setAccessibleName(QStringLiteral("Status of the search"));
    findRow->addWidget(m_status, 1);
    layout->addLayout(findRow);

    auto* listLabel = new QLabel(QStringLiteral("The account's &calendars (tick those to keep in sync):"), this);
    layout->addWidget(listLabel);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("accountCalendars"));
    m_list->setAccessibleName(QStringLiteral("The account's calendars"));
    listLabel->setBuddy(m_list);
    m_list->setHeaderLabels({QStringLiteral("Calendar"), QStringLiteral("Address")});
    m_list->setRootIsDecorated(false);
    m_list->setMinimumSize(460, 120);
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Add"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("addAccount"));
    layout->addWidget(m_buttons);

    connect(m_find, &QPushButton::clicked, this, &AddCalDavAccountDialog::findCalendars);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Passing no list for the added names is allowed. On failure the dialog stays open and save's
    // reason is shown in the status line.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        QString message;
        if (save(nullptr, &message))
            accept();
        else
            m_status->setText(message);
    });
    // Any edit to these fields can make the calendars found out of date, so each edit re-checks
    // both buttons.
    for (QLineEdit* e : {m_name, m_address, m_user, m_password})
        connect(e, &QLineEdit::textChanged, this, &AddCalDavAccountDialog::updateState);
    connect(m_list, &QTreeWidget::itemChanged, this, &AddCalDavAccountDialog::updateState);
    updateState();
}

QString AddCalDavAccountDialog::fieldsKey() const
{
    return m_address->text().trimmed() + QLatin1Char('\n') + m_user->text().trimmed() + QLatin1Char('\n') +
           m_password->text();
}

CalDavAccount AddCalDavAccountDialog::account() const
{
    CalDavAccount a;
    a.name = m_name->text().trimmed();
    a.address = m_address->text().trimmed();
    a.user = m_user->text().trimmed();
    return a;
}

QString AddCalDavAccountDialog::statusText() const
{
    return m_status->text();
}

// "Find Calendars" needs an address and a user, though the password may be empty, and needs no
// search to be running. "Add" also needs the list to be current for the fields, at least one tick
// and a non-empty name.
void AddCalDavAccountDialog::updateState()
{
    const bool filled = !m_address->text().trimmed().isEmpty() && !m_user->text().trimmed().isEmpty();
    m_find->setEnabled(filled && !m_finding);
    bool anyOn = false;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        anyOn = anyOn || m_list->topLevelItem(i)->checkState(0) == Qt::Checked;
    // What was found holds only for the fields it was found with.
    const bool current = !m_foundFor.isEmpty() && m_foundFor == fieldsKey();
    m_buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(!m_finding && current && anyOn && !m_name->text().trimmed().isEmpty());
}

// A refused address is reported without starting a thread. discovered(false) is still emitted, so
// a caller waiting for an answer always gets one.
void AddCalDavAccountDialog::findCalendars()
{
    if (m_finding)
        return;
    const CalDavAccount a = account();
    const QUrl url = QUrl::fromUserInput(a.address);
    if (const QString refusal = platform::DavAddressRefusal(url); !refusal.isEmpty()) {
        m_status->setText(refusal);
        emit discovered(false);
        return;
    }
    m_finding = true;
    m_status->setText(QStringLiteral("Looking for the calendars..."));
    updateState();
    // The password and key are taken when the search starts. Edits made during the search then
    // leave the result out of date, and "Add" stays off.
    const QString password = m_password->text();
    const QString key = fieldsKey();
    // The worker writes the result and the finished handler reads it only after the thread has
    // ended. The shared pointer keeps the result alive for whichever of the two runs last.
    auto result = std::make_shared<CalDavDiscovery>();
    // The server is asked in a thread of its own; the answer comes back
    // through the thread's end, which the dialog hears only while it lives.
    QThread* worker = QThread::create([a, url, password, result] {
        const std::unique_ptr<platform::DavClient> client = ClientForAccount(a, password);
        *result = DiscoverCalendars(*client, url);
    });
    // The thread object deletes itself once it is done.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With `this` as the context, this handler runs on the dialog's thread. It is dropped if the
    // dialog is destroyed first.
    connect(worker, &QThread::finished, this, [this, result, key] { showFound(*result, key); });
    worker->start();
}

// The list and its key are cleared before anything else, so an error or an empty answer leaves
// nothing that "Add" could save.
void AddCalDavAccountDialog::showFound(const CalDavDiscovery& found, const QString& forFields)
{
    m_finding = false;
    m_list->clear();
    m_found.clear();
    m_foundFor.clear();
    if (!found.error.isEmpty()) {
        m_status->setText(found.certificateError
                              ? QStringLiteral("Not connected: %1. The address was not trusted.").arg(found.error)
                              : QStringLiteral("No calendars: %1.").arg(found.error));
    } else if (found.calendars.empty()) {
        m_status->setText(QStringLiteral("The server lists no calendars of events for this user."));
    } else {
        m_found = found.calendars;
        m_foundFor = forFields;
        // Blocking signals stops itemChanged from running updateState once for each item added.
        // The single call at the end checks the whole list.
        const QSignalBlocker quiet(m_list);
        for (const CalDavCalendar& c : m_found) {
            auto* item = new QTreeWidgetItem(m_list);
            item->setText(0, c.displayName);
            item->setIcon(0, swatchOf(c.colour));
            item->setText(1, c.url.toString(QUrl::RemoveUserInfo));
            // Every calendar found starts ticked. Removing the user info keeps any credentials out
            // of the shown address.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
        }
        m_list->resizeColumnToContents(0);
        m_status->setText(found.calendars.size() == 1
                              ? QStringLiteral("1 calendar found.")
                              : QStringLiteral("%1 calendars found.").arg(found.calendars.size()));
    }
    updateState();
    emit discovered(found.error.isEmpty() && !found.calendars.empty());
}

// A bad index is ignored, because topLevelItem then returns null. A real change fires itemChanged,
// which re-runs updateState.
void AddCalDavAccountDialog::setCalendarOn(int index, bool on)
{
    if (QTreeWidgetItem* item = m_list->topLevelItem(index))
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// The checks run in order: list current, a tick, a unique name, a secret store, the password
// written, then the account added. Each failing step returns its reason in `message` and adds
// nothing.
bool AddCalDavAccountDialog::save(QStringList* added, QString* message)
{
    if (m_foundFor.isEmpty() || m_foundFor != fieldsKey()) {
        *message = QStringLiteral("Find the account's calendars first.");
        return false;
    }
    std::vector<CalDavCalendar> chosen;
    // Bounded by both the list and m_found, so row i is always matched with m_found[i].
    for (int i = 0; i < m_list->topLevelItemCount() && i < static_cast<int>(m_found.size()); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            chosen.push_back(m_found[static_cast<size_t>(i)]);
    if (chosen.empty()) {
        *message = QStringLiteral("Tick at least one calendar.");
        return false;
    }
    CalDavAccount a = account();
    // The address is stored in the form QUrl::fromUserInput makes of it, the same form the search
    // used.
    a.address = QUrl::fromUserInput(a.address).toString();
    if (FindCalDavAccount(ReadCalDavAccounts(m_folder), a.name)) {
        *message = QStringLiteral("There is already an account named \"%1\".").arg(a.name);
        return false;
    }
    const std::unique_ptr<platform::SecretStore> secrets = m_store ? m_store() : nullptr;
    if (!secrets) {
        *message = QStringLiteral("No secret store is available to keep the password.");
        return false;
    }
    ForgetAccountPassword(a); // a password of the same key read before is not used again
    if (const QString error = secrets->write(CalDavSecretKey(a), m_password->text()); !error.isEmpty()) {
        *message = QStringLiteral("The password could not be kept in the desktop's secret store (%1), and it is "
                                  "never written to a file. The account was not added.")
                       .arg(error);
        return false;
    }
    QStringList names;
    if (!AddCalDavAccount(m_folder, a, chosen, &names, message)) {
        (void)secrets->remove(CalDavSecretKey(a));
        return false;
    }
    if (added)
        *added = names;
    m_added = names;
    return true;
}

} // namespace events
