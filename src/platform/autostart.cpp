/*
 * Builds, reads back, writes and removes desktop-entry files that start the program at log-on or
 * from the menu or desktop. The free functions make the entry text, quoting the program path for
 * the Exec key, and undo that quoting when reading an entry. XdgAutostart keeps one entry in the
 * autostart folder and deletes the earlier-named one when it writes or unregisters. XdgShortcuts
 * writes launchers into the user's applications or desktop folder and looks for an installed entry
 * only in the system folders. Writes go through QSaveFile, so a failed write leaves any earlier
 * file in place.
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

// Characters that force quoting in an Exec argument, and those escaped
// inside the quotes.
bool needsQuotes(const QString& s)
{
    // Any blank or reserved character forces quoting. For example, a path with a space in a folder
    // name needs quotes, while /usr/bin/x does not.
    for (const QChar c : s)
        if (c.isSpace() || QStringLiteral("\"'\\><~|&;$*?#()`=%").contains(c))
            return true;
    // An empty argument is quoted as well, so it still appears as a pair of quotes rather than
    // vanishing from the Exec line.
    return s.isEmpty();
}

QString quoteExecArgument(const QString& arg)
{
    if (!needsQuotes(arg))
        return arg;
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        // Inside the quotes, double quote, backquote, dollar and backslash each get a backslash
        // before them.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    // The desktop entry's string escapes apply on top: a backslash is written twice.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // '%' introduces field codes.
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return out;
}

} // namespace

QString autostartFolder(const QString& xdgConfigHome, const QString& homeDir)
{
    // An empty XDG_CONFIG_HOME falls back to the home's .config. For example, homeDir /home/u
    // gives /home/u/.config/autostart.
    const QString base = xdgConfigHome.isEmpty() ? homeDir + QStringLiteral("/.config") : xdgConfigHome;
    // cleanPath folds the doubled slash left when xdgConfigHome ends in a slash.
    return QDir::cleanPath(base + QStringLiteral("/autostart"));
}

QString autostartFolder()
{
    return autostartFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

QString autostartEntryText(const QString& programPath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=Orvane 2003 desktop almanac\n"
                          "Exec=%2\n"
                          "Icon=orvane\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(QString::fromLatin1(kDesktopEntryName), quoteExecArgument(programPath));
}

QString autostartProgramOf(const QString& entryText)
{
    // Only the first Exec= line counts. Blanks around each line are ignored.
    const QStringList lines = entryText.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QStringLiteral("Exec=")))
            continue;
        QString value = line.mid(5);
        // Undoes the %% doubling first, because quoteExecArgument applied it last.
        value.replace(QStringLiteral("%%"), QStringLiteral("%"));
        // Undo the string escape, then the quoting.
        QString unescaped;
        for (qsizetype i = 0; i < value.size(); ++i) {
            // A pair of backslashes becomes one; a lone backslash is kept as it is.
            if (value[i] == QLatin1Char('\\') && i + 1 < value.size() && value[i + 1] == QLatin1Char('\\'))
                ++i;
            unescaped += value[i];
        }
        if (!unescaped.startsWith(QLatin1Char('"')))
            return unescaped.section(QLatin1Char(' '), 0, 0);
        QString out;
        // For a quoted value, characters are read up to the next unescaped double quote, and a
        // backslash takes the next character literally. For example, "a\$b" yields a$b. A missing
        // closing quote takes the rest of the value.
        for (qsizetype i = 1; i < unescaped.size(); ++i) {
            const QChar c = unescaped[i];
            if (c == QLatin1Char('"'))
                break;
            if (c == QLatin1Char('\\') && i + 1 < unescaped.size())
                out += unescaped[++i];
            else
                out += c;
        }
        return out;
    }
    return {};
}

QString XdgAutostart::entryPath() const
{
    return m_folder + QLatin1Char('/') + QString::fromLatin1(kDesktopId) + QStringLiteral(".desktop");
}

namespace {

QString earlierEntryPath(const QString& folder)
{
    return folder + QLatin1Char('/') + QString::fromLatin1(kEarlierAutostartName) + QStringLiteral(".desktop");
}

} // namespace

bool XdgAutostart::isRegistered() const
{
    // Either name counts, so an entry left by an earlier version still reads as registered.
    return QFile::exists(entryPath()) || QFile::exists(earlierEntryPath(m_folder));
}

bool XdgAutostart::registerProgram(const QString& programPath)
{
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(autostartEntryText(programPath).toUtf8());
    // commit() replaces the file in one step; on failure any old entry stays untouched.
    if (!file.commit())
        return false;
    // One entry only: the earlier version's would start a second copy.
    QFile::remove(earlierEntryPath(m_folder));
    return true;
}

bool XdgAutostart::unregister()
{
    bool ok = true;
    for (const QString& path : {entryPath(), earlierEntryPath(m_folder)})
        ok = (!QFile::exists(path) || QFile::remove(path)) && ok;
    return ok;
}

QString shortcutEntryText(const QString& programPath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvane 2003\n"
                          "Comment=Desktop almanac: calendar, events, sun and moon, world clocks\n"
                          "StartupWMClass=%2\n"
                          "Exec=%1\n"
                          "Icon=orvane\n"
                          "Terminal=false\n"
                          "Categories=Office;Calendar;Utility;\n")
        .arg(quoteExecArgument(programPath), QString::fromLatin1(kDesktopEntryName));
}

XdgShortcuts XdgShortcuts::forUser()
{
    QStringList system;
    // The user's writable folder is left out, so a copy written by createMenuEntry is not mistaken
    // for the installed package's entry.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        if (folder != QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation))
            system << folder;
    return XdgShortcuts(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation),
                        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), system);
}

namespace {

bool writeLauncher(const QString& folder, const QString& programPath)
{
    // An empty folder means there is no such location, and it is refused before any path is built
    // from it.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    QSaveFile file(folder + QLatin1Char('/') + QString::fromLatin1(kDesktopId) + QStringLiteral(".desktop"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(shortcutEntryText(programPath).toUtf8());
    if (!file.commit())
        return false;
    // Desktops start only launchers that are executable.
    QFile::setPermissions(file.fileName(),
                          QFile::permissions(file.fileName()) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

} // namespace

bool XdgShortcuts::menuEntryInstalled() const
{
    for (const QString& folder : m_systemApplications)
        if (QFile::exists(folder + QLatin1Char('/') + QString::fromLatin1(kDesktopId) + QStringLiteral(".desktop")))
            return true;
    return false;
}

bool XdgShortcuts::createMenuEntry(const QString& programPath)
{
    return writeLauncher(m_applications, programPath);
}

bool XdgShortcuts::desktopAvailable() const
{
    // The desktop folder is the user's to make, not ours.
    return !m_desktop.isEmpty() && QFileInfo(m_desktop).isDir();
}

bool XdgShortcuts::createDesktopLauncher(const QString& programPath)
{
    // The check short-circuits, so without a desktop folder nothing is made.
    return desktopAvailable() && writeLauncher(m_desktop, programPath);
}

} // namespace platform
