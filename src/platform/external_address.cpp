#include "platform/external_address.h"

#include <QUrlQuery>

namespace platform {

namespace {

// The refused text is echoed back cut to 200 characters, with control characters shown as '?', so
// a long or multi-line address cannot stretch or split the message. The refusal text is never
// empty, so ok() is false.
ExternalUrl Refuse(const QString& text, const QString& why)
{
    QString shown = text.left(200);
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    return {QUrl(), QStringLiteral("This address is not opened:\r") + shown + QStringLiteral("\r\r") + why};
}

} // namespace

ExternalUrl SafeExternalUrl(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Refuse(t, QStringLiteral("The address is empty."));
    // Checked on the raw text before parsing, because the whole text may reach a program as one
    // argument.
    if (t.startsWith(QLatin1Char('-')))
        return Refuse(t, QStringLiteral("An address may not start with '-'."));
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || c.isSpace() || QStringView(u"`\"<>\\^{}|").contains(c))
            return Refuse(t, QStringLiteral("The address holds a character no address may hold."));
    }
    // StrictMode makes QUrl reject malformed input instead of repairing it.
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid())
        return Refuse(t, QStringLiteral("The address is not valid."));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")
        && scheme != QLatin1String("tel"))
        return Refuse(t, QStringLiteral("Only http, https, mailto and tel addresses are opened."));
    // "http:foo" parses but has an empty host, so it is refused here; mailto and tel have no host
    // and skip this check.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())
        return Refuse(t, QStringLiteral("The address names no web site."));
    // Names under ".invalid" are reserved never to exist: such an address is
    // a placeholder for a web site that has not been set.
    if (const QString host = url.host().toLower();
        host == QLatin1String("invalid") || host.endsWith(QLatin1String(".invalid")))
        return Refuse(t, QStringLiteral("No web address has been set for this link yet."));
    // The recipient or number is the URL's path, so a bare "mailto:" is refused here.
    if ((scheme == QLatin1String("mailto") || scheme == QLatin1String("tel")) && url.path().trimmed().isEmpty())
        return Refuse(t, QStringLiteral("The address names no recipient."));
    // The recipient or number may reach the mail program or dialler as an
    // argument of its own.
    if ((scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        && url.path().trimmed().startsWith(QLatin1Char('-')))
        return Refuse(t, QStringLiteral("An address may not start with '-'."));
    if (scheme == QLatin1String("mailto")) {
        // An encoded '?' in the recipient is a query in disguise.
        if (url.path().contains(QLatin1Char('?')))
            return Refuse(t, QStringLiteral("The address holds a character no address may hold."));
        QUrl mail = url;
        mail.setFragment(QString());
        QUrlQuery kept;
        const QUrlQuery query(url);
        for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded))
            if (key.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0
                || key.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0)
                kept.addQueryItem(key, value);
        mail.setQuery(kept.isEmpty() ? QString() : kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
        return {mail, {}};
    }
    return {url, {}};
}

ExternalUrl SafeMailtoAddress(const QString& address)
{
    const QString a = address.trimmed();
    for (const char c : {'?', '#', '%'})
        if (a.contains(QLatin1Char(c)))
            return Refuse(a, QStringLiteral("An e-mail address may not hold '%1'.").arg(QLatin1Char(c)));
    return SafeExternalUrl(QStringLiteral("mailto:") + a);
}

ExternalUrl SafeExternalUrlFromUserInput(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    const bool hasScheme = colon > 0 && (slash < 0 || colon < slash)
                           && !t.left(colon).contains(QLatin1Char('.'));
    // Empty or '-'-led text is checked as typed, so the leading '-' check and the refusal see the
    // user's own text.
    if (hasScheme || t.isEmpty() || t.startsWith(QLatin1Char('-')))
        return SafeExternalUrl(t);
    return SafeExternalUrl(QStringLiteral("http://") + t);
}

ExternalUrl SafeExternalUrl(const QUrl& url)
{
    // An empty QUrl gets the empty-address refusal; any other is re-parsed from its fully encoded
    // form.
    if (url.isEmpty())
        return SafeExternalUrl(QString());
    return SafeExternalUrl(url.toString(QUrl::FullyEncoded));
}

QString NoHandlerText(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // For mailto and tel the path is the recipient or number; other schemes show the whole
    // address.
    if (scheme == QLatin1String("mailto"))
        return QStringLiteral("No e-mail program is set up on this computer to write to\r") + url.path();
    if (scheme == QLatin1String("tel"))
        return QStringLiteral("No telephone dialler is set up on this computer to call\r") + url.path();
    return QStringLiteral("No web browser is set up on this computer to open\r") + url.toString();
}

QString OpenChecked(const ExternalUrl& checked, const std::function<bool(const QUrl&)>& open, const QString& failed)
{
    // A refused address never reaches `open`; an empty result means it was opened.
    if (!checked.ok())
        return checked.refusal;
    if (open(checked.url))
        return {};
    return failed.isEmpty() ? NoHandlerText(checked.url) : failed;
}

} // namespace platform
