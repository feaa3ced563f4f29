#include "app/ui/main_window.h"

#include "app/app_context.h"
#include "app/file_operations.h"
#include "app/news_check.h"
#include "app/startup.h"
#include "app/ui/calendar_page.h"
#include "app/ui/help_buttons.h"
#include "app/ui/info_pages.h"
#include "app/ui/tray_icon.h"
#include "astro/ui/astronomy_view.h"
#include "personal/ui/horoscope_panel.h"
#include "personal/ui/quotation_editor.h"
#include "personal/ui/tips_window.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"

#include <QPushButton>
#include <QUrl>
#include <QTimer>

// The Help page's extras: the personal tools (tips, horoscope, the quotation
// editor) and the support buttons (backup, restore, news, close-down).

namespace app {

void TForm1::addPersonalTools()
{
    platform::MessageBoxService& boxes = *m_startup.services().boxes;
    // "Handy Tips": the tips window, made on the first press.
    auto* tips = new QPushButton(QStringLiteral("Handy Tips"), m_help);
    tips->setObjectName(QStringLiteral("HandyTips"));
    connect(tips, &QPushButton::clicked, this, [this] {
        if (!m_tips)
            m_tips = new personal::TipsWindow(m_ctx.programFolder(), nullptr, this);
        m_tips->show();
        m_tips->raise();
    });
    m_help->addPersonalTool(tips);
    auto* horoscope = new personal::HoroscopePanel(m_ctx.programFolder(), boxes, m_help);
    horoscope->setSign(m_ctx.settings().personal.starsign);
    horoscope->urls = &m_desktop.urls;
    horoscope->siteAddress = &m_ctx.settings().personal.horoscopeAddress;
    connect(horoscope, &personal::HoroscopePanel::signChosen, this,
            [this](int sign) { m_ctx.settings().personal.starsign = sign; });
    m_help->addPersonalTool(horoscope);

    // The quotation editor, a small window of its own shown by "Q".
    m_quoteEditor = new personal::QuotationEditor(m_ctx.quotes(), boxes, nullptr, this);
    m_quoteEditor->textDialogs = m_startup.services().textDialogs;
    m_quoteEditor->setWindowFlag(Qt::Tool);
    m_quoteEditor->setWindowTitle(QStringLiteral("Quotations"));
    connect(m_quoteEditor, &personal::QuotationEditor::headerQuotationChanged, this,
            [this](const QString& quotation, const QString& author) {
                if (m_ctx.settings().personal.showQuotes)
                    m_calendar->showQuotation(author, quotation);
            });
    m_quoteEditor->start();
}

void TForm1::addSupportButtons()
{
    if (!m_fileOperations || !m_news)
        return;
    m_support = new HelpSupportButtons(*m_fileOperations, *m_news, m_ctx.settings(),
                                       *m_startup.services().boxes, m_startup.services().registry,
                                       m_ctx.programFolder(), actionMoment(), m_help);
    m_support->urls = &m_desktop.urls;
    m_support->processes = &m_desktop.processes;
    m_help->addSupportButton(m_support);
    connect(m_support, &HelpSupportButtons::backupLabelChanged, m_help, &HelpPage::setBackupLabel);
    connect(m_support, &HelpSupportButtons::closeDownRequested, this, [this](int code) {
        if (m_timer1)
            m_timer1->stop();
        m_startup.prepareExit();
        stopWith(code);
    });
    connect(m_support, &HelpSupportButtons::raiseRequested, this, [this] {
        Details1Click();
        raise();
    });
    connect(m_news.get(), &NewsCheck::balloon, this, [this](const QString& title, const QString& text) {
        // Where neither the notification service nor a tray can carry the
        // notice, the Help page with the newsletter is brought forward.
        if (!m_tray || !m_tray->showNews(title, text)) {
            m_pages->setCurrentIndex(kHelpPage);
            Details1Click();
        }
    });
    connect(m_news.get(), &NewsCheck::newsletterReady, this, [this](const QString& html) {
        page(kHelpPage);
        m_help->showNewsletter(html);
    });
    // A check fetches the news file anew: its "Latest" may name a new
    // version, and its "Web" addresses are the ones the link buttons open.
    connect(m_news.get(), &NewsCheck::finished, this, [this] {
        readWebAddresses(m_ctx.programFolder(), m_ctx.settings());
        if (m_astroView)
            m_astroView->setWebAddresses(QUrl(m_ctx.settings().astro.skyAddress),
                                         QUrl(m_ctx.settings().astro.nasaAddress));
        showNewVersion();
    });
}

void TForm1::showNewVersion()
{
    if (m_about)
        m_about->setNewVersionLine(NewVersionText(ReadProgramNews(m_ctx.programFolder())));
}

void TForm1::openHelp(const QString& topic)
{
    m_pages->setCurrentIndex(kHelpPage);
    page(kHelpPage);
    m_help->showTopic(topic);
}

void TForm1::openHelpForCurrentPage()
{
    openHelp(HelpTopicOf(m_pages->currentIndex()));
}

void TForm1::runAutomaticBackup()
{
    // The backup is one of the Help page's support buttons.
    page(kHelpPage);
    if (m_support)
        m_support->runAutomaticBackup();
}

} // namespace app
