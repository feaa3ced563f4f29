/*
 * Keeps the three web addresses of the Internet group in step with the settings. When editing of a
 * field finishes, its text is trimmed and checked by refusalOf. If it is accepted and has changed,
 * it is stored in its settings member, written to the program folder's web-address file and
 * announced by one of two signals. The status label is the group's only feedback, and refusal()
 * returns its text. The constructor ends with loadFromSettings, which needs the fields to exist
 * already.
 */
#include "app/ui/internet_preferences.h"

#include "personal/star_sign.h"
#include "platform/external_address.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace app {

namespace {

// Why `text` cannot serve as the address; empty when it can (or is empty,
// which switches the feature off).
QString refusalOf(const QString& text, bool horoscope)
{
    // An empty address is accepted without the check, since it switches the feature off.
    if (text.isEmpty())
        return {};
    // A horoscope pattern is checked with a sign filled in, as it is opened.
    const QString address = horoscope ? personal::HoroscopeAddress(text, 0) : text;
    // The shared external-address check decides first, and its own refusal text is passed on
    // unchanged.
    const platform::ExternalUrl checked = platform::SafeExternalUrl(address);
    if (!checked.ok())
        return checked.refusal;
    const QString scheme = checked.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("Only a web address (http:// or https://) can be used here.");
    return {};
}

} // namespace

InternetPreferences::InternetPreferences(Settings& settings, QString programFolder, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("InternetPreferences"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each field gets its object name and a cap of 1024 characters.
    auto edit = [this](const char* name, const QString& placeholder) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(placeholder);
        e->setMaxLength(1024);
        return e;
    };
    m_newsFile = edit("NewsFileEdit", QStringLiteral("https://.../news.ini"));
    m_newsletter = edit("NewsletterEdit", QStringLiteral("https://.../news.rtf"));
    m_horoscope = edit("HoroscopeSiteEdit", QStringLiteral("https://.../{sign}"));
    form->addRow(QStringLiteral("News File:"), m_newsFile);
    form->addRow(QStringLiteral("Newsletter:"), m_newsletter);
    form->addRow(QStringLiteral("Horoscope Site:"), m_horoscope);
    layout->addLayout(form);

    auto* help = new QLabel(
        QStringLiteral("With no news file address the news check is off. In the horoscope site's address {sign} "
                       "stands for the sign's name (\"aries\"); an address without it gets the sign's page name "
                       "and \".html\" added."),
        this);
    help->setWordWrap(true);
    layout->addWidget(help);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("InternetStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    layout->addStretch();

    // editingFinished fires on Return or when the field loses focus, so an address is taken
    // without any apply button.
    connect(m_newsFile, &QLineEdit::editingFinished, this,
            [this] { take(m_newsFile, &m_settings.shell.newsFile, false); });
    connect(m_newsletter, &QLineEdit::editingFinished, this,
            [this] { take(m_newsletter, &m_settings.shell.newsletter, false); });
    connect(m_horoscope, &QLineEdit::editingFinished, this,
            [this] { take(m_horoscope, &m_settings.personal.horoscopeAddress, true); });
    loadFromSettings();
}

// setText does not raise editingFinished, so loading neither checks, writes nor signals; any old
// status is cleared.
void InternetPreferences::loadFromSettings()
{
    m_newsFile->setText(m_settings.shell.newsFile);
    m_newsletter->setText(m_settings.shell.newsletter);
    m_horoscope->setText(m_settings.personal.horoscopeAddress);
    m_status->clear();
}

// This also holds a "Not saved: ..." message after a failed write, so non-empty means refused or
// not stored.
QString InternetPreferences::refusal() const
{
    return m_status->text();
}

void InternetPreferences::take(QLineEdit* edit, QString* member, bool horoscope)
{
    const QString text = edit->text().trimmed();
    // A refused address leaves both the setting and the field's text as they are; only the status
    // says why.
    if (const QString why = refusalOf(text, horoscope); !why.isEmpty()) {
        m_status->setText(QStringLiteral("Not taken: ") + why);
        return;
    }
    m_status->clear();
    if (*member == text)
        return;
    *member = text;
    // A failed write still keeps the new value in memory and still emits the signal; only the
    // status reports it.
    if (const QString problem = writeWebAddresses(m_folder, m_settings); !problem.isEmpty())
        m_status->setText(QStringLiteral("Not saved: ") + problem);
    if (horoscope)
        emit horoscopeSiteChanged();
    else
        emit newsAddressesChanged();
}

} // namespace app
