#include "events/event_schemes.h"

#include "events/event_file.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

namespace events {

namespace {

const QString kOv600 = QStringLiteral("OV600.INI");
const QString kSchemesIni = QStringLiteral("Data\\SCHEMES.INI");
const QString kCountKey = QStringLiteral("Scheme Count: ");
const QString kChosenKey = QStringLiteral("Scheme Chosen: ");

// The section holding count and choice in each file.
QString choiceSection(const QString& file)
{
    return file == kOv600 ? QStringLiteral("Settings") : QStringLiteral("Location");
}

QString writeFiles(const QString& programFolder, const SchemeList& schemes, bool names)
{
    QStringList problems;
    for (const QString& file : {kOv600, kSchemesIni}) {
        platform::IniFile ini = platform::IniFile::load(platform::resolvePath(programFolder, file));
        if (names) {
            for (int n = 1; n <= kMaxSchemes; ++n)
                ini.writeString(QStringLiteral("Events"), QStringLiteral("Scheme Name: %1").arg(n),
                                schemes.names[static_cast<size_t>(n - 1)]);
        }
        ini.writeInteger(choiceSection(file), kCountKey, schemes.count);
        ini.writeInteger(choiceSection(file), kChosenKey, schemes.chosen);
        const QString error = ini.save();
        if (!error.isEmpty())
            problems << error;
    }
    return problems.join(QLatin1Char('\n'));
}

} // namespace

SchemeList SchemeListOf(const EventSettings& settings)
{
    SchemeList list;
    list.names = settings.schemeNames;
    list.count = effectiveSchemeCount(settings.schemeCount);
    list.chosen = effectiveSchemeChosen(settings.schemeChosen);
    return list;
}

QString SchemeEventPath(const QString& programFolder, int scheme)
{
    return platform::resolvePath(programFolder, EventFileName(scheme));
}

QStringList SchemeChooserItems(const SchemeList& schemes)
{
    QStringList items;
    for (int n = 1; n <= schemes.count && n <= kMaxSchemes; ++n)
        items << schemes.names[static_cast<size_t>(n - 1)];
    return items;
}

QString EventsTabTitle(const SchemeList& schemes)
{
    const int chosen = schemes.chosen >= 1 && schemes.chosen <= kMaxSchemes ? schemes.chosen : 1;
    return QStringLiteral("Scheme: ") + schemes.names[static_cast<size_t>(chosen - 1)];
}

NewSchemeResult NewEventScheme(const QString& programFolder, const SchemeList& schemes, const EventStore& current,
                               const QString& name)
{
    NewSchemeResult result;
    result.schemes = schemes;
    if (schemes.count >= kMaxSchemes)
        return result;

    SchemeList next = schemes;
    next.count = schemes.count + 1;
    next.chosen = next.count;
    QString oneLine = name;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    next.names[static_cast<size_t>(next.count - 1)] = platform::limitField(oneLine);

    EventStore copy = current;
    ResetSeasonNames(copy);
    result.eventPath = SchemeEventPath(programFolder, next.count);
    result.error = WriteEventFile(result.eventPath, copy);
    if (!result.error.isEmpty())
        return result;
    result.error = WriteSchemeList(programFolder, next);
    if (!result.error.isEmpty())
        return result;
    result.created = true;
    result.schemes = next;
    return result;
}

QString WriteSchemeChoice(const QString& programFolder, const SchemeList& schemes)
{
    return writeFiles(programFolder, schemes, false);
}

QString WriteSchemeList(const QString& programFolder, const SchemeList& schemes)
{
    return writeFiles(programFolder, schemes, true);
}

} // namespace events
