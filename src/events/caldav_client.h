#pragma once
// The CalDAV conversation with a server: finding an account's calendars
// (RFC 6764 /.well-known/caldav, RFC 4791 current-user-principal and
// calendar-home-set), and reading and writing the events of one calendar
// (RFC 6578 sync-collection, getctag and ETags, calendar-multiget, PUT and
// DELETE with If-Match / If-None-Match). Every request goes through
// platform::DavClient, which keeps the transport's safety rules.

#include "platform/webdav.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace events {

// One <response> of a multistatus answer: the properties that came with
// status 200, by local name.
struct DavEntry {
    QString path;            // the href, decoded ("/alice/work/a b.ics")
    int status = 200;        // the response's own status (404: gone), 200 when none given
    QString etag;
    QString displayName;
    QString colour;          // calendar-color as sent ("#FF0000FF")
    QString ctag;
    QString syncToken;
    QByteArray calendarData;
    QStringList resourceTypes;  // local names: "collection", "calendar", ...
    QStringList components;     // supported-calendar-component-set: "VEVENT", ...
    QString principal;          // current-user-principal href, decoded
    QString home;               // calendar-home-set href, decoded
};

struct Multistatus {
    bool ok = false;            // the text was a multistatus document
    std::vector<DavEntry> entries;
    QString syncToken;          // the top-level sync-token of a sync-collection report
};
[[nodiscard]] Multistatus ParseMultistatus(const QByteArray& xml);

// One calendar of an account.
struct CalDavCalendar {
    QUrl url;
    QString displayName;     // the last part of the address when the server gives none
    QColor colour;           // invalid when the server gives none
    QStringList components;  // empty: the server does not say
    QString ctag;
    QString syncToken;
};

struct CalDavDiscovery {
    QUrl principal;
    QUrl home;
    std::vector<CalDavCalendar> calendars; // those that hold events, by display name
    QString error;                         // "" when the calendars were found
    bool certificateError = false;
    bool authenticationFailed = false;
};

// Finds the calendars of the account at `address` (a server's address, a
// principal's or a calendar home's).
[[nodiscard]] CalDavDiscovery DiscoverCalendars(platform::DavClient& client, const QUrl& address);

// A one-sentence reason for a failed request ("the server refused the user
// name or password", "the server answered 500 ...").
[[nodiscard]] QString DavFailure(const platform::DavResponse& response);

// The calendar collection's ctag and sync-token (PROPFIND, depth 0). Some
// servers work out a sync-token at some cost: `withSyncToken` false asks for
// the ctag alone.
struct CollectionTags {
    QString ctag;
    QString syncToken;
    platform::DavResponse response;
};
[[nodiscard]] CollectionTags ReadCollectionTags(platform::DavClient& client, const QUrl& collection,
                                                bool withSyncToken = true);

// What changed on the server: each item's path and ETag (status 404: gone).
struct CollectionChanges {
    std::vector<DavEntry> items;
    QString syncToken;        // sync-collection: the token to send next time
    bool tokenInvalid = false; // the server no longer knows the token sent: read everything again
    platform::DavResponse response;
};
// RFC 6578: the changes since `token` ("" for every item). `withData`
// asks for each changed item's calendar data in the same answer (a server
// that leaves it out is not wrong: the caller fetches what is missing).
[[nodiscard]] CollectionChanges SyncCollection(platform::DavClient& client, const QUrl& collection,
                                               const QString& token, bool withData = false);
// Every item of the collection with its ETag (PROPFIND, depth 1).
[[nodiscard]] CollectionChanges ListCollection(platform::DavClient& client, const QUrl& collection);
// Every item of the collection with its ETag and calendar data, in one
// answer (calendar-query REPORT).
[[nodiscard]] CollectionChanges QueryCollection(platform::DavClient& client, const QUrl& collection);

// The items' calendar data and ETags (calendar-multiget), in batches.
struct FetchedItems {
    std::vector<DavEntry> items;
    platform::DavResponse response; // the failed one, when one failed
};
[[nodiscard]] FetchedItems FetchItems(platform::DavClient& client, const QUrl& collection,
                                      const QStringList& paths);

// The address of `path` on the collection's server.
[[nodiscard]] QUrl ItemUrl(const QUrl& collection, const QString& path);

// Creates a calendar collection (MKCALENDAR), for tests and new calendars.
[[nodiscard]] platform::DavResponse MakeCalendar(platform::DavClient& client, const QUrl& url,
                                                 const QString& displayName, const QColor& colour = QColor());

} // namespace events
