// The lenient reader of the calendar list files, and what a day may take
// from the list, apart from the subscribed calendars' own code (libical) so
// that the programs that show a day without them do not link it.

#include "events/subscriptions.h"

#include "platform/program_folder.h"
#include "platform/text_file.h"

#include <QSet>

namespace events {

std::vector<QHash<QString, QString>> ReadListSections(const QString& text, bool* anyText)
{
    std::vector<QHash<QString, QString>> sections;
    bool seen = false;
    for (const QString& raw : platform::splitLines(text)) {
        const QString line = raw.trimmed();
        seen = seen || (!line.isEmpty() && !line.startsWith(QLatin1Char(';')));
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.emplace_back();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || sections.empty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (!sections.back().contains(key))
            sections.back().insert(key, line.mid(eq + 1).trimmed());
    }
    if (anyText)
        *anyText = seen;
    return sections;
}

bool CalendarsMayAddLines(const QString& programFolder)
{
    const platform::ReadResult read =
        platform::readTextFile(platform::resolvePath(programFolder, kCalendarsFile), 4 * 1024 * 1024);
    if (!read.ok)
        return read.exists; // there but unreadable: the calendars' own code says why
    bool text = false;
    const std::vector<QHash<QString, QString>> sections = ReadListSections(read.text, &text);
    if (sections.empty())
        return text;
    QSet<QString> names;
    for (const QHash<QString, QString>& s : sections) {
        const QString name = s.value(QStringLiteral("name")).toLower();
        if (name.isEmpty() || s.value(QStringLiteral("source")).isEmpty() || names.contains(name))
            return true; // an entry passed over, which the calendars' own code reports
        names.insert(name);
        if (s.value(QStringLiteral("on"), QStringLiteral("1")) != QLatin1String("0"))
            return true;
    }
    return false;
}

} // namespace events
