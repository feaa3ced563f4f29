#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/startup.h"
#include "app/ui/preferences_page.h"
#include "personal/ui/quotation_editor.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/url_opener.h"
#include "tools/ui/desk_clock.h"

#include <QDir>
#include <QImageWriter>

// The window's small tools: the desk clock, the quotation editor's toggle
// and the snapshot of the window.

namespace app {

tools::TForm6* TForm1::deskClock()
{
    if (!m_deskClock) {
        tools::DeskClockServices services;
        services.programFolder = m_ctx.programFolder();
        services.clock = &m_clock;
        services.use24Hour = [this] { return m_ctx.settings().worldtime.clock24Hour; };
        services.messages = m_startup.services().boxes;
        services.colours = m_startup.services().textDialogs;
        // A window of its own (no parent), so it stays when the main window hides.
        m_deskClock = std::make_unique<tools::TForm6>(services);
    }
    return m_deskClock.get();
}

void TForm1::openDeskClockAtStart()
{
    if (m_ctx.settings().tools.deskClockOpened)
        deskClock()->OpenCompact();
}

void TForm1::QuoteButClick()
{
    Settings& s = m_ctx.settings();
    const bool show = !m_quoteEditor->isVisible();
    m_quoteEditor->setVisible(show);
    s.personal.hideQuoteEditor = !show;
    m_prefs->loadFromSettings();
}

QString TForm1::takeSnapshot(bool jpeg)
{
    const QDateTime now = actionMoment();
    const QString name = QStringLiteral("OVSNAP_") + now.toString(QStringLiteral("ddMMyy_HHmmss")) +
                         (jpeg ? QStringLiteral(".JPG") : QStringLiteral(".BMP"));
    const QString folder = platform::resolvePath(m_ctx.programFolder(), QStringLiteral("Snapshots"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    const QImage picture = grab().toImage();
    QImageWriter writer(path, jpeg ? "jpeg" : "bmp");
    if (jpeg)
        writer.setQuality(100);
    if (picture.isNull() || !writer.write(picture)) {
        showProblem(QStringLiteral("The snapshot could not be saved:\r") + QDir::toNativeSeparators(path));
        return {};
    }
    const QString text = (jpeg ? QStringLiteral("Snapshot successfully taken in JPEG format!")
                               : QStringLiteral("Snapshot successfully taken in BITMAP format!")) +
                         QStringLiteral("\r\rImage can be found at the following location: \r") +
                         QDir::toNativeSeparators(m_ctx.programFolder()) + QStringLiteral("Snapshots") +
                         QDir::separator() + name + QStringLiteral("\r\r") +
                         QStringLiteral("Click the OK button below to view the snapshot.");
    if (platform::MessageBoxService* boxes = m_startup.services().boxes) {
        const platform::Message ask{platform::MessageKind::OkCancel, QString::fromLatin1(kProgramTitle), text};
        if (boxes->show(ask) == platform::MessageAnswer::Ok)
            m_desktop.urls.openFile(path);
    }
    return path;
}

} // namespace app
