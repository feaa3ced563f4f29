/*
 * Finds zone-name links in the database's source text, located through TZDIR or the default
 * directory, and looks names up in zone.tab. Each file is read at most once per run and kept in a
 * function-local static.
 */
#include "platform/zone_links.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFile>

namespace platform {

namespace {

// tzdata.zi is about 100 kB; anything far larger is not the database's text.
constexpr qint64 kMaxSourceBytes = 8LL * 1024 * 1024;

} // namespace

QString ZoneDatabaseSourcePath()
{
    const QString dir = qEnvironmentVariable("TZDIR");
    return QDir(dir.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : dir).filePath(QStringLiteral("tzdata.zi"));
}

QHash<QString, QString> ParseZoneLinks(const QString& text)
{
    QHash<QString, QString> links;
    for (const QString& line : splitLines(text)) {
        if (!line.startsWith(QLatin1String("L ")))
            continue;
        // Fields are split on spaces: "L America/New_York US/Eastern" maps US/Eastern to
        // America/New_York; a later line for the same alias replaces the earlier one.
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() >= 3)
            links.insert(f.at(2), f.at(1));
    }
    return links;
}

const QHash<QString, QString>& SystemZoneLinks()
{
    // Built on the first call only, as C++ does for a local static; when readTextFile does not
    // report ok, the map stays empty for the rest of the run.
    static const QHash<QString, QString> links = [] {
        const ReadResult r = readTextFile(ZoneDatabaseSourcePath(), kMaxSourceBytes);
        return r.ok ? ParseZoneLinks(r.text) : QHash<QString, QString>();
    }();
    return links;
}

bool ZoneTableLists(const QByteArray& id)
{
    // The files and the order the time-zone reader looks for them in.
    static const QByteArray table = [] {
        for (const char* path : {"/usr/share/zoneinfo/zone.tab", "/usr/lib/zoneinfo/zone.tab"}) {
            QFile file(QString::fromLatin1(path));
            // Only the first path that exists is used: if it cannot be opened or is over 8 MB, the
            // table stays empty and the second path is not tried.
            if (file.exists())
                return file.open(QIODevice::ReadOnly) && file.size() <= kMaxSourceBytes ? file.readAll() : QByteArray();
        }
        return QByteArray();
    }();
    if (id.isEmpty())
        return false;
    // Rows: country code, coordinates, zone name, optional comment, split by
    // tabs; lines that start with '#' are comments.
    qsizetype start = 0;
    while (start < table.size()) {
        qsizetype end = table.indexOf('\n', start);
        if (end < 0)
            end = table.size();
        QByteArrayView line(table.constData() + start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.front() == '#')
            continue;
        const qsizetype first = line.indexOf('\t');
        const qsizetype second = first < 0 ? -1 : line.indexOf('\t', first + 1);
        if (second < 0)
            continue;
        // The comment column is optional, so with no third tab the zone name runs to the end of
        // the line.
        qsizetype third = line.indexOf('\t', second + 1);
        if (third < 0)
            third = line.size();
        if (line.sliced(second + 1, third - second - 1) == id)
            return true;
    }
    return false;
}

} // namespace platform
