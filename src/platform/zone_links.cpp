#include "platform/zone_links.h"

#include "platform/text_file.h"

#include <QDir>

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
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() >= 3)
            links.insert(f.at(2), f.at(1));
    }
    return links;
}

const QHash<QString, QString>& SystemZoneLinks()
{
    static const QHash<QString, QString> links = [] {
        const ReadResult r = readTextFile(ZoneDatabaseSourcePath(), kMaxSourceBytes);
        return r.ok ? ParseZoneLinks(r.text) : QHash<QString, QString>();
    }();
    return links;
}

} // namespace platform
