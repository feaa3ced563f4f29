#include "events/event_schemes.h"

#include "events/event_file.h"
#include "platform/file_lock.h"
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

// Puts the list (the names too when `names`) into one of the two files.
void putList(platform::IniFile& ini, const QString& file, const SchemeList& schemes, bool names)
{
    if (names) {
        for (int n = 1; n <= kMaxSchemes; ++n)
            ini.writeString(QStringLiteral("Events"), QStringLiteral("Scheme Name: %1").arg(n),
                            schemes.names[static_cast<size_t>(n - 1)]);
    }
    ini.writeInteger(choiceSection(file), kCountKey, schemes.count);
    ini.writeInteger(choiceSection(file), kChosenKey, schemes.chosen);
}

// Both settings files, and `others`, changed together: all or none.
QString saveBoth(platform::IniFile& ov600, platform::IniFile& schemesIni,
                 const std::vector<std::pair<QString, QByteArray>>& others = {})
{
    return platform::IniFile::saveTogether({&ov600, &schemesIni}, others);
}


// The list as the two files hold it now, read as the settings are
// (Data\SCHEMES.INI over OV600.INI); `fallback` for what neither holds.
SchemeList storedList(const platform::IniFile& ov600, const platform::IniFile& schemesIni, const SchemeList& fallback)
{
    SchemeList list = fallback;
    for (const auto& [ini, file] : {std::pair{&ov600, kOv600}, std::pair{&schemesIni, kSchemesIni}}) {
        const QString section = choiceSection(file);
        if (ini->contains(section, kCountKey))
            list.count = effectiveSchemeCount(ini->readInteger(section, kCountKey, list.count));
        if (ini->contains(section, kChosenKey))
            list.chosen = effectiveSchemeChosen(ini->readInteger(section, kChosenKey, list.chosen));
        for (int n = 1; n <= kMaxSchemes; ++n) {
            const QString key = QStringLiteral("Scheme Name: %1").arg(n);
            if (ini->contains(QStringLiteral("Events"), key))
                list.names[static_cast<size_t>(n - 1)] = ini->readString(QStringLiteral("Events"), key);
        }
    }
    return list;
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

    // The list is taken again from the files under their locks: another
    // program may have made a scheme since this one read them.
    const QString ov600Path = platform::resolvePath(programFolder, kOv600);
    const QString schemesPath = platform::resolvePath(programFolder, kSchemesIni);
    const platform::FileLock lock(QStringList{ov600Path, schemesPath});
    if (!lock.locked()) {
        result.error = lock.error();
        return result;
    }
    platform::IniFile ov600 = platform::IniFile::load(ov600Path);
    platform::IniFile schemesIni = platform::IniFile::load(schemesPath);
    const SchemeList now = storedList(ov600, schemesIni, schemes);
    result.schemes = now;
    if (now.count >= kMaxSchemes)
        return result;

    SchemeList next = now;
    next.count = now.count + 1;
    next.chosen = next.count;
    QString oneLine = name;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    next.names[static_cast<size_t>(next.count - 1)] = platform::limitField(oneLine);

    EventStore copy = current;
    ResetSeasonNames(copy);
    result.eventPath = SchemeEventPath(programFolder, next.count);
    QByteArray eventBytes;
    for (const QString& line : EventFileLines(copy)) {
        eventBytes += line.toUtf8();
        eventBytes += "\r\n";
    }
    putList(ov600, kOv600, next, true);
    putList(schemesIni, kSchemesIni, next, true);
    // The event file and both settings files change together, so the
    // settings never name a scheme without its file and no file is left
    // without a scheme.
    result.error = saveBoth(ov600, schemesIni, {{result.eventPath, eventBytes}});
    if (!result.error.isEmpty())
        return result;
    result.created = true;
    result.schemes = next;
    return result;
}

QString WriteSchemeChoice(const QString& programFolder, const SchemeList& schemes)
{
    // Only the choice changes: the count is the one the files hold under
    // their locks, so a scheme another program made meanwhile stays listed.
    const QString ov600Path = platform::resolvePath(programFolder, kOv600);
    const QString schemesPath = platform::resolvePath(programFolder, kSchemesIni);
    const platform::FileLock lock(QStringList{ov600Path, schemesPath});
    if (!lock.locked())
        return lock.error();
    platform::IniFile ov600 = platform::IniFile::load(ov600Path);
    platform::IniFile schemesIni = platform::IniFile::load(schemesPath);
    SchemeList next = storedList(ov600, schemesIni, schemes);
    next.chosen = schemes.chosen;
    putList(ov600, kOv600, next, false);
    putList(schemesIni, kSchemesIni, next, false);
    return saveBoth(ov600, schemesIni);
}

QString WriteSchemeList(const QString& programFolder, const SchemeList& schemes)
{
    platform::IniFile ov600 = platform::IniFile::load(platform::resolvePath(programFolder, kOv600));
    platform::IniFile schemesIni = platform::IniFile::load(platform::resolvePath(programFolder, kSchemesIni));
    putList(ov600, kOv600, schemes, true);
    putList(schemesIni, kSchemesIni, schemes, true);
    return saveBoth(ov600, schemesIni);
}

} // namespace events
