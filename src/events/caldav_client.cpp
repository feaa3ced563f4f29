/*
 * Speaks WebDAV and CalDAV to a server through the DavClient it is given: each function builds an
 * XML body for PROPFIND, REPORT or MKCALENDAR, sends it, and reads the 207 multistatus answer with
 * ParseMultistatus into DavEntry records. DiscoverCalendars goes from an address to the user's
 * principal, then the calendar home, then the home's calendars that can hold events.
 * ReadCollectionTags, SyncCollection, ListCollection, QueryCollection and FetchItems read one
 * collection's tags, changes or events, and DavFailure turns a failed response into a sentence.
 * The functions keep no state between calls, and each one leaves the raw response to its caller so
 * it can judge failures.
 */
#include "events/caldav_client.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace events {

namespace {

// Keeps only the path, percent-decoded, so an absolute href loses its scheme and host; for example
// "/cal/my%20work/" becomes "/cal/my work/".
QString decodedPath(const QString& href)
{
    const QUrl url(href.trimmed());
    return url.path(QUrl::FullyDecoded);
}

// Gives 0 when the line has fewer than two words or the second is not a number, and 0 lies outside
// 200..299, so such a propstat counts as failed.
int statusOf(const QString& line)
{
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// toHtmlEscaped turns <, >, & and " into entities, so a sync token, path or display name cannot
// break the XML it is put into.
QByteArray xmlEscape(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// A `method` request of `url` at `depth` whose XML body (after the XML
// declaration) is `xml`.
platform::DavResponse xmlRequest(platform::DavClient& client, const QByteArray& method, const QUrl& url,
                                 const QByteArray& depth, const QByteArray& xml)
{
    platform::DavRequest r;
    r.method = method;
    r.url = url;
    r.contentType = "application/xml; charset=utf-8";
    // Depth is the only header set here; the caller chooses "0" for the resource itself or "1" for
    // it and its children.
    r.headers = {{"Depth", depth}};
    r.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + xml;
    return client.send(r);
}

platform::DavResponse propfind(platform::DavClient& client, const QUrl& url, const QByteArray& depth,
                               const QByteArray& props)
{
    // The D, C, CS and A prefixes are declared on the root, so `props` can use any of them without
    // declaring its own namespaces.
    return xmlRequest(client, "PROPFIND", url, depth,
                      "<D:propfind xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\" "
                      "xmlns:CS=\"http://calendarserver.org/ns/\" xmlns:A=\"http://apple.com/ns/ical/\"><D:prop>" +
                          props + "</D:prop></D:propfind>");
}

platform::DavResponse report(platform::DavClient& client, const QUrl& collection, const QByteArray& depth,
                             const QByteArray& xml)
{
    return xmlRequest(client, "REPORT", collection, depth, xml);
}

QUrl withPath(const QUrl& base, const QString& path)
{
    // Keeps the scheme, host and port of `base` but clears user info, query and fragment, so a
    // path taken from a server answer becomes a full address without credentials.
    QUrl u = base;
    u.setUserInfo({});
    u.setQuery(QString());
    u.setFragment(QString());
    u.setPath(path);
    return u;
}

QString asFolder(QString path)
{
    // For example "/cal/home" becomes "/cal/home/"; collection addresses and the comparison in
    // isItemOf rely on the trailing slash.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

// Matches elements by local name only, so any namespace prefix the server uses works. A stack of
// open element names gives each element's parent. Each propstat's values are gathered apart and
// merged into the response only when that propstat's status is 2xx, so properties reported under
// 404 are dropped.
Multistatus ParseMultistatus(const QByteArray& xml)
{
    Multistatus out;
    QXmlStreamReader reader(xml);
    QStringList stack;
    DavEntry entry;
    DavEntry propstat;  // what the current propstat holds
    // A propstat without a status of its own counts as found.
    int propstatStatus = 200;
    QString text;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.name().toString();
            const QString parent = stack.isEmpty() ? QString() : stack.back();
            // ok is set only when multistatus is the root element.
            if (name == QLatin1String("multistatus") && stack.isEmpty())
                out.ok = true;
            if (name == QLatin1String("response"))
                entry = DavEntry();
            else if (name == QLatin1String("propstat")) {
                propstat = DavEntry();
                propstatStatus = 200;
            } else if (parent == QLatin1String("resourcetype"))
                propstat.resourceTypes << name;
            else if (name == QLatin1String("comp") && parent == QLatin1String("supported-calendar-component-set"))
                propstat.components << reader.attributes().value(QLatin1String("name")).toString().toUpper();
            stack << name;
            // text holds only the characters since the last tag, so a leaf element's end sees just
            // its own content.
            text.clear();
        } else if (token == QXmlStreamReader::Characters) {
            text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (stack.isEmpty())
                break;
            const QString name = stack.takeLast();
            const QString parent = stack.isEmpty() ? QString() : stack.back();
            if (name == QLatin1String("href")) {
                if (parent == QLatin1String("response"))
                    entry.path = decodedPath(text);
                else if (parent == QLatin1String("current-user-principal"))
                    propstat.principal = decodedPath(text);
                else if (parent == QLatin1String("calendar-home-set") && propstat.home.isEmpty())
                    propstat.home = decodedPath(text);
            } else if (name == QLatin1String("status")) {
                if (parent == QLatin1String("response"))
                    entry.status = statusOf(text);
                else if (parent == QLatin1String("propstat"))
                    propstatStatus = statusOf(text);
            } else if (parent == QLatin1String("prop")) {
                if (name == QLatin1String("getetag"))
                    propstat.etag = text.trimmed();
                else if (name == QLatin1String("displayname"))
                    propstat.displayName = text.trimmed();
                else if (name == QLatin1String("calendar-color"))
                    propstat.colour = text.trimmed();
                else if (name == QLatin1String("getctag"))
                    propstat.ctag = text.trimmed();
                else if (name == QLatin1String("sync-token"))
                    propstat.syncToken = text.trimmed();
                else if (name == QLatin1String("calendar-data"))
                    propstat.calendarData = text.toUtf8();
            } else if (name == QLatin1String("sync-token") && parent == QLatin1String("multistatus")) {
                // The report-wide token of a sync-collection answer is a child of multistatus
                // itself, apart from any sync-token property.
                out.syncToken = text.trimmed();
            } else if (name == QLatin1String("propstat") && propstatStatus >= 200 && propstatStatus < 300) {
                // Only non-empty values are copied, so a later propstat cannot blank out what an
                // earlier one gave. For example, with getetag under 200 and displayname under 404,
                // the entry gets the etag only.
                auto take = [](auto& to, const auto& from) {
                    if (!from.isEmpty())
                        to = from;
                };
                take(entry.etag, propstat.etag);
                take(entry.displayName, propstat.displayName);
                take(entry.colour, propstat.colour);
                take(entry.ctag, propstat.ctag);
                take(entry.syncToken, propstat.syncToken);
                take(entry.calendarData, propstat.calendarData);
                take(entry.principal, propstat.principal);
                take(entry.home, propstat.home);
                // Resource types and components are appended, not replaced.
                entry.resourceTypes += propstat.resourceTypes;
                entry.components += propstat.components;
            } else if (name == QLatin1String("response")) {
                // The entry is pushed when its response ends and reset when the next response
                // starts.
                out.entries.push_back(entry);
            }
            text.clear();
        }
    }
    // A parse error clears ok even after multistatus was seen; entries read before the error stay
    // in `entries`.
    if (reader.hasError())
        out.ok = false;
    return out;
}

QString DavFailure(const platform::DavResponse& response)
{
    // A transport error takes precedence over any status; the final sentence covers a 2xx answer
    // whose body could not be used.
    if (!response.error.isEmpty())
        return response.error;
    if (response.status == 401)
        return QStringLiteral("the server refused the user name or password");
    if (response.status == 403)
        return QStringLiteral("the server does not allow this (403 Forbidden)");
    if (response.status == 404)
        return QStringLiteral("the server has nothing at %1").arg(response.url.toString(QUrl::RemoveUserInfo));
    if (response.status < 200 || response.status >= 300)
        return QStringLiteral("the server answered %1").arg(response.status);
    return QStringLiteral("the server's answer could not be read");
}

namespace {

// url is the address the response reports; later hrefs are resolved against it.
struct Found {
    QUrl url;
    platform::DavResponse response;
    DavEntry entry;
};

// PROPFIND depth 0 at `url` for the principal and the calendar home.
Found askPrincipal(platform::DavClient& client, const QUrl& url)
{
    // When the answer is not 207, entry stays empty. Otherwise the last response naming a
    // principal, a home or the calendar type wins.
    Found f;
    f.response = propfind(client, url, "0", "<D:current-user-principal/><C:calendar-home-set/><D:resourcetype/>");
    f.url = f.response.url;
    if (f.response.status == 207) {
        const Multistatus m = ParseMultistatus(f.response.body);
        for (const DavEntry& e : m.entries)
            if (!e.principal.isEmpty() || !e.home.isEmpty() || e.resourceTypes.contains(QLatin1String("calendar")))
                f.entry = e;
    }
    return f;
}

} // namespace

CalDavDiscovery DiscoverCalendars(platform::DavClient& client, const QUrl& address)
{
    CalDavDiscovery out;
    if (const QString refusal = platform::DavAddressRefusal(address); !refusal.isEmpty()) {
        out.error = refusal;
        return out;
    }
    // Copies the error text, the certificate flag and whether the server answered 401, and returns
    // out so callers can write `return fail(r)`.
    auto fail = [&out](const platform::DavResponse& r) {
        out.error = DavFailure(r);
        out.certificateError = r.certificateError;
        out.authenticationFailed = r.status == 401;
        return out;
    };
    // RFC 6764: a bare server address is asked at /.well-known/caldav first;
    // a deeper address is asked itself first.
    QList<QUrl> tries;
    const QUrl wellKnown = withPath(address, QStringLiteral("/.well-known/caldav"));
    if (address.path().isEmpty() || address.path() == QLatin1String("/"))
        tries << wellKnown << withPath(address, QStringLiteral("/"));
    else
        tries << address << wellKnown;
    Found found;
    for (const QUrl& url : tries) {
        found = askPrincipal(client, url);
        // A transport error or a 401 ends discovery at once instead of trying the next address.
        if (!found.response.error.isEmpty() || found.response.status == 401)
            return fail(found.response);
        if (!found.entry.principal.isEmpty() || !found.entry.home.isEmpty())
            break;
    }
    // No address named a user. If the last answer was not 207, that failure is reported; otherwise
    // the server answered but named nobody.
    if (found.entry.principal.isEmpty() && found.entry.home.isEmpty()) {
        if (found.response.status != 207)
            return fail(found.response);
        out.error = QStringLiteral("the server names no calendar user there; is this a CalDAV address?");
        return out;
    }
    QString home = found.entry.home;
    if (!found.entry.principal.isEmpty()) {
        // The principal's href is resolved against the address that answered, not the one the user
        // gave.
        out.principal = withPath(found.url, found.entry.principal);
        if (home.isEmpty()) {
            // When the first answer named a principal but no home, the principal itself is asked
            // for its calendar home.
            const platform::DavResponse r = propfind(client, out.principal, "0", "<C:calendar-home-set/>");
            if (r.status != 207)
                return fail(r);
            for (const DavEntry& e : ParseMultistatus(r.body).entries)
                if (!e.home.isEmpty())
                    home = e.home;
        }
    }
    if (home.isEmpty()) {
        out.error = QStringLiteral("the server names no calendar home for this user");
        return out;
    }
    // The home is made a folder so that the depth-1 PROPFIND lists its children.
    out.home = withPath(found.url, asFolder(home));
    const platform::DavResponse r =
        propfind(client, out.home, "1",
                 "<D:resourcetype/><D:displayname/><A:calendar-color/><C:supported-calendar-component-set/>"
                 "<CS:getctag/><D:sync-token/>");
    if (r.status != 207)
        return fail(r);
    const Multistatus m = ParseMultistatus(r.body);
    if (!m.ok) {
        out.error = QStringLiteral("the server's list of calendars could not be read");
        return out;
    }
    for (const DavEntry& e : m.entries) {
        // The home's own entry and any other non-calendar children are skipped here.
        if (!e.resourceTypes.contains(QLatin1String("calendar")))
            continue;
        // A calendar that lists its components without VEVENT is skipped; one that lists none is
        // kept.
        if (!e.components.isEmpty() && !e.components.contains(QLatin1String("VEVENT")))
            continue;
        CalDavCalendar c;
        c.url = withPath(out.home, asFolder(e.path));
        // A calendar without a name of its own is called by the last part of
        // its address (some servers give the whole path as its name).
        const QStringList parts = e.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        c.displayName = e.displayName;
        // For example, path "/cal/u/work/" gives parts cal, u, work, so an empty name or
        // "cal/u/work" becomes "work".
        if (c.displayName.isEmpty() || c.displayName == parts.join(QLatin1Char('/')))
            c.displayName = parts.isEmpty() ? e.path : parts.back();
        // calendar-color is #RRGGBB or #RRGGBBAA.
        QString colour = e.colour;
        // For example "#3A87ADFF" becomes "#3A87AD"; seven-character values pass unchanged.
        if (colour.size() == 9 && colour.startsWith(QLatin1Char('#')))
            colour = colour.left(7);
        c.colour = QColor(colour);
        c.components = e.components;
        c.ctag = e.ctag;
        c.syncToken = e.syncToken;
        out.calendars.push_back(c);
    }
    // The calendars are sorted by display name in the user's locale order.
    std::sort(out.calendars.begin(), out.calendars.end(), [](const CalDavCalendar& a, const CalDavCalendar& b) {
        return a.displayName.localeAwareCompare(b.displayName) < 0;
    });
    return out;
}

CollectionTags ReadCollectionTags(platform::DavClient& client, const QUrl& collection, bool withSyncToken)
{
    CollectionTags out;
    // Asks the collection only (depth 0). The ctag and token come from any entry that has them,
    // and both stay empty when the answer is not 207.
    out.response = propfind(client, collection, "0",
                            withSyncToken ? QByteArray("<CS:getctag/><D:sync-token/>") : QByteArray("<CS:getctag/>"));
    if (out.response.status == 207)
        for (const DavEntry& e : ParseMultistatus(out.response.body).entries) {
            if (!e.ctag.isEmpty())
                out.ctag = e.ctag;
            if (!e.syncToken.isEmpty())
                out.syncToken = e.syncToken;
        }
    return out;
}

namespace {

bool isItemOf(const DavEntry& e, const QUrl& collection)
{
    // Excludes the collection's own entry, compared with a trailing slash on both sides so
    // "/cal/work" matches "/cal/work/", and any sub-collection.
    const QString own = asFolder(collection.path(QUrl::FullyDecoded));
    return asFolder(e.path) != own && !e.resourceTypes.contains(QLatin1String("collection"));
}

// The events of `collection` that a multistatus answer found (status 200),
// into `out`; `unreadable` is the error when the answer cannot be read.
void takeFoundItems(CollectionChanges& out, const QUrl& collection, const QString& unreadable)
{
    // A non-207 response is left as it is for the caller to report.
    if (out.response.status != 207)
        return;
    const Multistatus m = ParseMultistatus(out.response.body);
    if (!m.ok) {
        out.response.error = unreadable;
        return;
    }
    // Only entries whose own status reads 200 are kept.
    for (const DavEntry& e : m.entries)
        if (isItemOf(e, collection) && e.status == 200)
            out.items.push_back(e);
}

} // namespace

CollectionChanges SyncCollection(platform::DavClient& client, const QUrl& collection, const QString& token,
                                 bool withData)
{
    CollectionChanges out;
    // RFC 6578 defines the report at depth 0 only.
    const QByteArray data = withData ? QByteArray("<C:calendar-data/>") : QByteArray();
    // An empty token asks for the whole collection; sync-level 1 keeps the report to the
    // collection's direct members.
    out.response = report(client, collection, "0",
                          "<D:sync-collection xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                          "<D:sync-token>" +
                              xmlEscape(token) + "</D:sync-token><D:sync-level>1</D:sync-level><D:prop><D:getetag/>" +
                              data + "</D:prop></D:sync-collection>");
    // When a non-empty token is answered with 400, 403, 409 or 412, the token is marked as no
    // longer accepted and no items are returned.
    if (out.response.error.isEmpty() && !token.isEmpty() &&
        (out.response.status == 403 || out.response.status == 409 || out.response.status == 400 ||
         out.response.status == 412)) {
        out.tokenInvalid = true;
        return out;
    }
    if (out.response.status != 207)
        return out;
    const Multistatus m = ParseMultistatus(out.response.body);
    if (!m.ok) {
        out.response.error = QStringLiteral("the server's list of changes could not be read");
        return out;
    }
    out.syncToken = m.syncToken;
    // Unlike takeFoundItems, entries are not filtered by status here, so removed events reported
    // with 404 also reach the caller.
    for (const DavEntry& e : m.entries)
        if (isItemOf(e, collection))
            out.items.push_back(e);
    return out;
}

CollectionChanges ListCollection(platform::DavClient& client, const QUrl& collection)
{
    CollectionChanges out;
    // Lists the members' etags at depth 1; resourcetype is asked so isItemOf can drop
    // sub-collections.
    out.response = propfind(client, collection, "1", "<D:getetag/><D:resourcetype/>");
    takeFoundItems(out, collection, QStringLiteral("the server's list of events could not be read"));
    return out;
}

CollectionChanges QueryCollection(platform::DavClient& client, const QUrl& collection)
{
    CollectionChanges out;
    // Filtering on VCALENDAR alone matches every calendar object, so each event comes with its
    // data.
    out.response = report(client, collection, "1",
                          "<C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:prop>"
                          "<D:getetag/><C:calendar-data/></D:prop><C:filter><C:comp-filter name=\"VCALENDAR\"/>"
                          "</C:filter></C:calendar-query>");
    takeFoundItems(out, collection, QStringLiteral("the server's events could not be read"));
    return out;
}

QUrl ItemUrl(const QUrl& collection, const QString& path)
{
    return withPath(collection, path);
}

FetchedItems FetchItems(platform::DavClient& client, const QUrl& collection, const QStringList& paths)
{
    FetchedItems out;
    constexpr int kBatch = 200;
    // Sends at most 200 hrefs per multiget; for example 450 paths take three requests of 200, 200
    // and 50. With no paths, nothing is sent and out.response stays default.
    for (qsizetype start = 0; start < paths.size(); start += kBatch) {
        QByteArray hrefs;
        for (qsizetype i = start; i < std::min(paths.size(), start + kBatch); ++i)
            hrefs += "<D:href>" + xmlEscape(ItemUrl(collection, paths[i]).path(QUrl::FullyEncoded)) + "</D:href>";
        platform::DavResponse response =
            report(client, collection, "1",
                   "<C:calendar-multiget xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:prop>"
                   "<D:getetag/><C:calendar-data/></D:prop>" +
                       hrefs + "</C:calendar-multiget>");
        // A failed batch returns at once with an error text; items from earlier batches are kept
        // in out.items.
        if (response.status != 207) {
            out.response = response;
            if (out.response.error.isEmpty())
                out.response.error = DavFailure(response);
            return out;
        }
        const Multistatus m = ParseMultistatus(response.body);
        if (!m.ok) {
            out.response = response;
            out.response.error = QStringLiteral("the server's events could not be read");
            return out;
        }
        for (const DavEntry& e : m.entries)
            out.items.push_back(e);
        // After the last batch, out.response is that batch's response.
        out.response = response;
    }
    return out;
}

platform::DavResponse MakeCalendar(platform::DavClient& client, const QUrl& url, const QString& displayName,
                                   const QColor& colour)
{
    // For example, a colour named "#3a87ad" is sent as "#3A87ADFF" with full alpha; an invalid
    // colour leaves the property out.
    const QByteArray colourProp =
        colour.isValid() ? "<A:calendar-color xmlns:A=\"http://apple.com/ns/ical/\">" + colour.name().toUpper().toUtf8() +
                               "FF</A:calendar-color>"
                         : QByteArray();
    platform::DavRequest r;
    r.method = "MKCALENDAR";
    r.url = url;
    r.contentType = "application/xml; charset=utf-8";
    // The new calendar is limited to VEVENT components and named with the escaped display name.
    r.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<C:mkcalendar xmlns:D=\"DAV:\" "
             "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop><D:displayname>" +
             xmlEscape(displayName) +
             "</D:displayname>" + colourProp + "<C:supported-calendar-component-set><C:comp name=\"VEVENT\"/>"
             "</C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>";
    return client.send(r);
}

} // namespace events
