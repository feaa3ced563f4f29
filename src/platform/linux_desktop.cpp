/*
 * Implements desktop-session services through D-Bus and helper programs. The screen saver is
 * inhibited through the session bus, and the returned cookie is kept for the release. Power
 * actions go to logind on the system bus. Desktop icons are switched through whichever settings
 * tools are found. Files and addresses open through QDesktopServices, after an xdg-mime check that
 * some handler exists. Notices go to the Notifications service, and a listener object created on
 * the first notice forwards ActionInvoked signals to the owner's onClicked and onAction callbacks.
 */
#include "platform/linux_desktop.h"

#include "version.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace platform {

bool SessionScreenSaver::setInhibited(bool inhibited)
{
    // A new proxy is built on each call. When the service is absent, isValid() fails and both
    // inhibiting and releasing report false.
    QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
    if (!saver.isValid())
        return false;
    if (inhibited) {
        const QDBusReply<uint> reply =
            saver.call(QStringLiteral("Inhibit"), QString::fromLatin1(orvane::kProgramName), QStringLiteral("Prevent Screen Saver"));
        if (!reply.isValid())
            return false;
        // Inhibit's cookie is the only handle UnInhibit accepts, so it is kept until the release.
        m_cookie = reply.value();
        return true;
    }
    // A zero cookie means nothing is held, so releasing succeeds without a call.
    if (m_cookie == 0)
        return true;
    const QDBusMessage reply = saver.call(QStringLiteral("UnInhibit"), m_cookie);
    // The cookie is cleared whatever the reply, so a failed release is not retried with the same
    // cookie.
    m_cookie = 0;
    return reply.type() != QDBusMessage::ErrorMessage;
}

bool SessionScreenSaver::activate()
{
    // True only when the tool is found and started. The process is detached and its outcome is not
    // awaited.
    const QString tool = m_processes.findProgram(QStringLiteral("xdg-screensaver"));
    return !tool.isEmpty() && m_processes.startDetached(tool, {QStringLiteral("activate")});
}

bool LogindPower::request(PowerAction action)
{
    QDBusInterface login(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (!login.isValid())
        return false;
    const QString method = action == PowerAction::Reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff");
    // Success means only that logind answered without an error.
    const QDBusMessage reply = login.call(method, true); // interactive: logind may ask for authorisation
    return reply.type() != QDBusMessage::ErrorMessage;
}

void SessionDesktopIcons::setHidden(bool hidden)
{
    // The settings of both desktops are tried, each only when its tool is found. The commands are
    // detached, and nothing reports whether either of them worked.
    const QString gsettings = m_processes.findProgram(QStringLiteral("gsettings"));
    if (!gsettings.isEmpty())
        m_processes.startDetached(gsettings, {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                                              QStringLiteral("show-desktop-icons"),
                                              hidden ? QStringLiteral("false") : QStringLiteral("true")});
    const QString xfconf = m_processes.findProgram(QStringLiteral("xfconf-query"));
    if (!xfconf.isEmpty())
        m_processes.startDetached(xfconf, {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                                           QStringLiteral("/desktop-icons/style"), QStringLiteral("-s"),
                                           hidden ? QStringLiteral("0") : QStringLiteral("2")});
}

bool DesktopUrlOpener::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopUrlOpener::handlerExists(const QUrl& url)
{
    const QString xdgMime = m_processes.findProgram(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true; // cannot tell: xdg-open decides
    const QString scheme = url.scheme().toLower();
    // Asks for the default handler of the URL's scheme and waits up to 3000 ms. A nullopt result
    // counts as a handler, as does any non-blank answer. Only a blank answer goes on, so a blank
    // answer for "mailto" ends in false.
    const std::optional<QByteArray> handler = m_processes.readOutput(
        xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme},
        3000);
    if (!handler || !handler->trimmed().isEmpty())
        return true;
    // xdg-open falls back to $BROWSER and the usual browsers for web pages.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!qEnvironmentVariableIsEmpty("BROWSER"))
            return true;
        for (const char* browser : {"x-www-browser", "sensible-browser", "firefox", "firefox-esr", "chromium",
                                    "google-chrome", "epiphany", "konqueror", "falkon", "www-browser"})
            if (!m_processes.findProgram(QString::fromLatin1(browser)).isEmpty())
                return true;
    }
    return false;
}

bool DesktopUrlOpener::openAddress(const QUrl& url)
{
    // A missing handler returns false before QDesktopServices is asked.
    return handlerExists(url) && QDesktopServices::openUrl(url);
}

namespace {

const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
// A service that takes longer than this is treated as absent: the tick must
// not stall behind a hung notification daemon.
constexpr int kNotifyCallTimeoutMs = 2000;

// The service uses the same name for its interface, so one constant serves as both.
QDBusMessage notificationsCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath, kNotificationsService, method);
}

} // namespace

// Receives the service's ActionInvoked signal (a Qt object, as QtDBus
// delivers signals to slots).
class NotificationsListener final : public QObject {
    Q_OBJECT
public:
    explicit NotificationsListener(SessionNotifications& owner) : m_owner(owner)
    {
        // The SLOT() signature must match the signal's D-Bus arguments, a uint and a string, for
        // QtDBus to deliver it.
        QDBusConnection::sessionBus().connect(kNotificationsService, kNotificationsPath, kNotificationsService,
                                              QStringLiteral("ActionInvoked"), this,
                                              SLOT(actionInvoked(uint, QString)));
    }

    // Whether the service shows markup in a notice's text; asked once.
    bool bodyMarkup() { return capabilities().contains(QStringLiteral("body-markup")); }
    // Whether the service shows buttons on a notice; asked once.
    bool actions() { return capabilities().contains(QStringLiteral("actions")); }

public slots:
    void actionInvoked(uint id, const QString& key)
    {
        // "default" is the key show() adds for a clickable notice, so it stands for a click on the
        // notice itself; any other key goes to onAction. Callbacks that are not set are skipped.
        if (key == QLatin1String("default")) {
            if (m_owner.onClicked)
                m_owner.onClicked(id);
        } else if (m_owner.onAction) {
            m_owner.onAction(id, key);
        }
    }

private:
    QStringList capabilities()
    {
        // Only a successful reply is cached. A failed or timed-out query returns an empty list and
        // is asked again on the next call, so both capabilities read false meanwhile.
        if (!m_capabilities) {
            const QDBusMessage reply = QDBusConnection::sessionBus().call(
                notificationsCall(QStringLiteral("GetCapabilities")), QDBus::Block, kNotifyCallTimeoutMs);
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return {};
            m_capabilities = reply.arguments().constFirst().toStringList();
        }
        return *m_capabilities;
    }

    SessionNotifications& m_owner;
    std::optional<QStringList> m_capabilities;
};

SessionNotifications::SessionNotifications() = default;

SessionNotifications::~SessionNotifications()
{
    // The listener holds a reference to this object, so it is deleted here, together with its
    // owner.
    delete m_listener;
}

unsigned SessionNotifications::show(const Notice& notice)
{
    // Zero means no notice was shown, and close() treats zero as nothing to close.
    if (!QDBusConnection::sessionBus().isConnected())
        return 0;
    // Created on first use, so no signal connection or capability query happens until a notice is
    // shown.
    if (!m_listener)
        m_listener = new NotificationsListener(*this);
    // The program's texts break lines with "\r".
    QString body = notice.text;
    // Escaping happens before the line-break conversion, and only when the service renders markup,
    // so '<' and '&' show as text. Then "a\r\nb\rc" becomes "a\nb\nc".
    if (m_listener->bodyMarkup())
        body = body.toHtmlEscaped();
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList actions;
    // The default action is added whatever the service supports, labelled with the notice's title.
    if (notice.clickable)
        actions << QStringLiteral("default") << notice.title;
    // Extra buttons are sent only to services that show actions, as alternating keys and labels.
    if (!notice.actions.empty() && m_listener->actions())
        for (const NoticeAction& a : notice.actions)
            actions << a.key << a.label;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(orvane::kDesktopFileId));
    QDBusMessage call = notificationsCall(QStringLiteral("Notify"));
    // The arguments follow Notify's order: application name, the id to replace (0 asks for a new
    // notice), icon, summary, body, actions, hints and the expiry time in milliseconds.
    call << QString::fromLatin1(orvane::kProgramName) << uint(0) << QStringLiteral("orvane") << notice.title << body
         << actions << hints << qint32(notice.timeoutMs);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kNotifyCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    // The service's id for the notice. close() takes it, and the callbacks receive it.
    return reply.arguments().constFirst().toUInt();
}

void SessionNotifications::close(unsigned id)
{
    // A zero id comes from a failed show() and is ignored.
    if (id == 0 || !QDBusConnection::sessionBus().isConnected())
        return;
    QDBusMessage call = notificationsCall(QStringLiteral("CloseNotification"));
    call << uint(id);
    // Blocks for at most kNotifyCallTimeoutMs, and the reply is not examined.
    QDBusConnection::sessionBus().call(call, QDBus::Block, kNotifyCallTimeoutMs);
}

} // namespace platform

#include "linux_desktop.moc"
