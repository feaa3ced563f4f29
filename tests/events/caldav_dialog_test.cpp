// The "Add CalDAV Account" form and the background sync against a real
// Radicale on 127.0.0.1: the account's calendars found and listed with their
// colours, the ticked ones added as synced calendars with the password kept
// only in the secret store, the refusals said in the form, and the
// scheduler's sync in its worker thread recorded with the calendar.

#include "events/caldav_accounts.h"
#include "events/ui/caldav_account_dialog.h"
#include "events/ui/calendars_dialog.h"
#include "platform/clock.h"
#include "platform/secret_store.h"

#include "radicale_server.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

// The program's secrets, held in memory for the test (the desktop's store
// itself is exercised by the command-line test with a real keyring).
class MemoryStore final : public platform::SecretStore {
public:
    explicit MemoryStore(std::map<QString, QString>& secrets) : m_secrets(secrets) {}
    platform::SecretLookup read(const QString& key) override
    {
        const auto it = m_secrets.find(key);
        if (it == m_secrets.end())
            return {platform::SecretLookup::Outcome::Missing, {}, {}};
        return {platform::SecretLookup::Outcome::Found, it->second, {}};
    }
    QString write(const QString& key, const QString& secret) override
    {
        m_secrets[key] = secret;
        return {};
    }
    QString remove(const QString& key) override
    {
        m_secrets.erase(key);
        return {};
    }

private:
    std::map<QString, QString>& m_secrets;
};

RadicaleServer& server()
{
    static RadicaleServer s;
    return s;
}

void fill(events::AddCalDavAccountDialog& form, const QString& address, const QString& password)
{
    form.findChild<QLineEdit*>(QStringLiteral("accountName"))->setText(QStringLiteral("Home"));
    form.findChild<QLineEdit*>(QStringLiteral("serverAddress"))->setText(address);
    form.findChild<QLineEdit*>(QStringLiteral("userName"))->setText(QLatin1String(RadicaleServer::kUser));
    form.findChild<QLineEdit*>(QStringLiteral("password"))->setText(password);
}

bool find(events::AddCalDavAccountDialog& form)
{
    QSignalSpy done(&form, &events::AddCalDavAccountDialog::discovered);
    form.findCalendars();
    if (done.isEmpty() && !done.wait(15000))
        return false;
    return done.takeFirst().at(0).toBool();
}

bool fileHolds(const QString& folder, const QByteArray& text)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

TEST(CalDavAccountForm, FindsTheCalendarsAndAddsTheTickedOnes)
{
    if (!server().running())
        GTEST_SKIP() << server().why().toStdString();
    platform::DavClient maker;
    maker.setCredentials(QLatin1String(RadicaleServer::kUser), QLatin1String(RadicaleServer::kPassword));
    ASSERT_EQ(events::MakeCalendar(maker, server().url(QStringLiteral("/alice/family/")), QStringLiteral("Family"),
                                   QColor(QStringLiteral("#008000")))
                  .status,
              201);
    ASSERT_EQ(events::MakeCalendar(maker, server().url(QStringLiteral("/alice/work/")), QStringLiteral("Work")).status,
              201);
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home/");
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("Data")));
    std::map<QString, QString> secrets;
    const events::SecretStoreMaker store = [&secrets] { return std::make_unique<MemoryStore>(secrets); };

    events::AddCalDavAccountDialog form(home, store);
    QPushButton* add = form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);

    // Refusals are said in the form, and nothing can be added.
    fill(form, QStringLiteral("http://calendar.example.org/"), QStringLiteral("x"));
    EXPECT_FALSE(find(form));
    EXPECT_NE(form.statusText().indexOf(QStringLiteral("https://")), -1) << form.statusText().toStdString();
    fill(form, server().url().toString(), QStringLiteral("wrong"));
    EXPECT_FALSE(find(form));
    EXPECT_NE(form.statusText().indexOf(QStringLiteral("refused the user name or password")), -1)
        << form.statusText().toStdString();
    EXPECT_FALSE(add->isEnabled());

    fill(form, server().url().toString(), QLatin1String(RadicaleServer::kPassword));
    ASSERT_TRUE(find(form)) << form.statusText().toStdString();
    ASSERT_EQ(form.calendars().size(), 2u);
    EXPECT_EQ(form.calendars()[0].displayName, QStringLiteral("Family"));
    EXPECT_EQ(form.calendars()[0].colour, QColor(QStringLiteral("#008000")));
    EXPECT_TRUE(add->isEnabled());
    if (const QString shots = qEnvironmentVariable("ORVANE_SHOT_DIR"); !shots.isEmpty()) {
        form.show();
        form.grab().save(shots + QStringLiteral("/add-caldav-account.png"));
    }
    form.setCalendarOn(1, false);
    // A changed field asks for the calendars again before anything is added.
    form.findChild<QLineEdit*>(QStringLiteral("userName"))->setText(QStringLiteral("bob"));
    EXPECT_FALSE(add->isEnabled());
    form.findChild<QLineEdit*>(QStringLiteral("userName"))->setText(QLatin1String(RadicaleServer::kUser));

    QStringList added;
    QString message;
    ASSERT_TRUE(form.save(&added, &message)) << message.toStdString();
    EXPECT_EQ(added, QStringList{QStringLiteral("Home/Family")});
    const events::SubscriptionList list = events::SubscriptionList::Read(home);
    const events::Subscription* family = list.find(QStringLiteral("Home/Family"));
    ASSERT_NE(family, nullptr);
    EXPECT_TRUE(family->writable);
    EXPECT_EQ(family->account, QStringLiteral("Home"));
    EXPECT_EQ(family->remote, server().url(QStringLiteral("/alice/family/")).toString());
    EXPECT_EQ(family->colour, QColor(QStringLiteral("#008000")));
    EXPECT_EQ(list.find(QStringLiteral("Home/Work")), nullptr);
    EXPECT_EQ(secrets.size(), 1u);
    EXPECT_FALSE(fileHolds(home, RadicaleServer::kPassword));

    // "Sync Now" in the Calendars dialog asks for the selected calendar's
    // sync; the scheduler syncs it in its worker and records it.
    const platform::FixedClock clock(QDateTime(QDate(2027, 3, 10), QTime(8, 0), Qt::UTC));
    events::SubscriptionRefresher refresher(home, clock);
    events::CalendarsDialog calendars(home, refresher, nullptr, nullptr);
    events::CalDavScheduler scheduler(home, store, [&clock] { return clock.now(); });
    QObject::connect(&calendars, &events::CalendarsDialog::syncRequested, &scheduler,
                     &events::CalDavScheduler::syncNow);
    QSignalSpy finished(&scheduler, &events::CalDavScheduler::syncFinished);
    calendars.select(QStringLiteral("Home/Family"));
    calendars.findChild<QPushButton*>(QStringLiteral("syncNow"))->click();
    ASSERT_TRUE(finished.wait(15000));
    const events::SyncOutcome outcome = finished.at(0).at(1).value<events::SyncOutcome>();
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    const events::SubscriptionList after = events::SubscriptionList::Read(home);
    const events::Subscription* synced = after.find(QStringLiteral("Home/Family"));
    ASSERT_NE(synced, nullptr);
    EXPECT_EQ(synced->lastRefresh, clock.now());
    EXPECT_EQ(synced->lastError, QString());
    if (const QString shots = qEnvironmentVariable("ORVANE_SHOT_DIR"); !shots.isEmpty()) {
        calendars.reload();
        calendars.show();
        calendars.grab().save(shots + QStringLiteral("/calendars-dialog.png"));
    }

    // An event saved into the calendar's folder is sent without being asked.
    scheduler.setSettleMs(50);
    QFile event(synced->source + QStringLiteral("/picnic.ics"));
    ASSERT_TRUE(event.open(QIODevice::WriteOnly));
    event.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:picnic\r\n"
                "DTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270601\r\nSUMMARY:Picnic\r\nEND:VEVENT\r\n"
                "END:VCALENDAR\r\n");
    event.close();
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.last().at(1).value<events::SyncOutcome>().uploaded, 1);

    // The secret store is asked once per process: later syncs use the
    // password found; one the server refuses is asked for again.
    const std::vector<events::CalDavAccount> accounts = events::ReadCalDavAccounts(home);
    const events::CalDavAccount* account = events::FindCalDavAccount(accounts, QStringLiteral("Home"));
    ASSERT_NE(account, nullptr);
    const QString key = events::CalDavSecretKey(*account);
    const auto syncFamily = [&] {
        return events::SyncCalendar(home, QStringLiteral("Home/Family"), store, clock.now());
    };
    secrets.erase(key);
    EXPECT_TRUE(syncFamily().ok);
    events::ForgetAccountPassword(*account); // as a new process would start
    secrets[key] = QStringLiteral("wrong");
    const events::SyncOutcome refused = syncFamily();
    EXPECT_TRUE(refused.authenticationFailed) << refused.error.toStdString();
    secrets[key] = QLatin1String(RadicaleServer::kPassword);
    const events::SyncOutcome again = syncFamily();
    EXPECT_TRUE(again.ok) << again.error.toStdString();
}
