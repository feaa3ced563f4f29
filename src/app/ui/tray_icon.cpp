/*
 * Owns the tray icon, its context menu and the desktop notifications. Each notice first goes to
 * the platform notification service and falls back to a tray balloon when that service is absent
 * or returns id 0. Two markers, m_newsNotice and m_newsBalloonShown, remember whether the last
 * notice was the news one, so only a click on it emits newsClicked. The menu is built even when no
 * tray is available, in which case m_tray stays null and every method checks for it.
 */
#include "app/ui/tray_icon.h"

#include "app/ui/utilities_menu.h"
#include "platform/notifications.h"
#include "version.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace app {

TrayIcon::TrayIcon(tools::DesktopUtilities* utilities, bool trayAvailable, platform::Notifications* notifications,
                   QWidget* parent)
    : QObject(parent), m_notifications(notifications)
{
    if (m_notifications) {
        m_notifications->onClicked = [this](unsigned id) {
            // Id 0 means no news notice is pending; clearing it afterwards makes a second click do
            // nothing.
            if (id == 0 || id != m_newsNotice)
                return;
            m_newsNotice = 0;
            emit newsClicked();
        };
        m_notifications->onAction = [this](unsigned id, const QString& key) { emit noticeAction(id, key); };
    }
    m_menu = new QMenu(parent);
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    if (utilities) {
        m_utilitiesMenu = new UtilitiesMenu(*utilities, parent);
        m_utilitiesMenu->addTo(m_menu);
        m_menu->addSeparator();
    }
    connect(m_menu->addAction(QString::fromLatin1(orvane::kProgramName)), &QAction::triggered, this, &TrayIcon::showRequested);
    connect(m_menu->addAction(QStringLiteral("About Orvane ...")), &QAction::triggered, this,
            &TrayIcon::aboutRequested);
    m_menu->addSeparator();
    m_exit = m_menu->addAction(QStringLiteral("Exit"));
    connect(m_exit, &QAction::triggered, this, &TrayIcon::exitRequested);

    // With no tray, no icon is made; notices can then only go through the notification service.
    if (!trayAvailable)
        return;
    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/NADICON")), this);
    m_tray->setToolTip(m_tip);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] {
        // Balloon clicks count only while the last balloon shown was the news one, because the
        // other balloons clear this flag.
        if (!m_newsBalloonShown)
            return;
        m_newsBalloonShown = false;
        emit newsClicked();
    });
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A single click emits clicked(false) and a double click emits clicked(true); other
        // activations are ignored.
        if (reason == QSystemTrayIcon::Trigger)
            emit clicked(false);
        else if (reason == QSystemTrayIcon::DoubleClick)
            emit clicked(true);
    });
    m_tray->show();
}

void TrayIcon::setIconName(const QString& name)
{
    // The per-second tick calls this with the same name most of the time, so the icon is rebuilt
    // only when the name changes.
    if (name == m_iconName)
        return;
    m_iconName = name;
    if (m_tray)
        m_tray->setIcon(QIcon(QStringLiteral(":/") + m_iconName));
}

void TrayIcon::setToolTip(const QString& tip)
{
    if (tip == m_tip)
        return;
    m_tip = tip;
    if (m_tray)
        m_tray->setToolTip(m_tip);
}

bool TrayIcon::notify(const QString& title, const QString& text)
{
    // When the service accepts the notice (nonzero id), there is no balloon; otherwise the balloon
    // is used for the same 15 seconds.
    if (m_notifications && m_notifications->show({title, text, 15000, false, {}}) != 0)
        return true;
    if (!m_tray)
        return false;
    // Clearing the news marker keeps a click on this balloon from being taken as a click on the
    // news.
    m_newsBalloonShown = false;
    m_tray->showMessage(title, text, QSystemTrayIcon::Information, 15000);
    return true;
}

unsigned TrayIcon::notifyWithActions(const QString& title, const QString& text,
                                     const std::vector<platform::NoticeAction>& actions, bool* shown)
{
    if (m_notifications) {
        platform::Notice notice{title, text, 0, false, {}};
        notice.actions = actions;
        if (const unsigned id = m_notifications->show(notice); id != 0) {
            if (shown)
                *shown = true;
            return id;
        }
    }
    // The fallback balloon cannot carry the actions, so the id 0 is returned and `shown` tells the
    // caller whether anything appeared at all.
    if (shown)
        *shown = m_tray != nullptr;
    if (m_tray) {
        m_newsBalloonShown = false;
        m_tray->showMessage(title, text, QSystemTrayIcon::Information, 15000);
    }
    return 0;
}

void TrayIcon::closeNotice(unsigned id)
{
    if (m_notifications && id != 0)
        m_notifications->close(id);
}

bool TrayIcon::showNews(const QString& title, const QString& text)
{
    if (m_notifications) {
        // The id is kept so that onClicked recognises a click on this notice; 0 means the service
        // declined it, and the balloon is used instead.
        m_newsNotice = m_notifications->show({title, text, 30000, true, {}});
        if (m_newsNotice != 0)
            return true;
    }
    if (!m_tray)
        return false;
    m_newsBalloonShown = true;
    m_tray->showMessage(title, text, QSystemTrayIcon::Information, 30000);
    return true;
}

void TrayIcon::hide()
{
    // The callbacks capture `this`, so they are cleared before the icon goes away.
    if (m_notifications)
        m_notifications->onClicked = nullptr;
    if (m_notifications)
        m_notifications->onAction = nullptr;
    if (m_tray)
        m_tray->hide();
}

} // namespace app
