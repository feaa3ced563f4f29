#include "personal/ui/web_links.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QDesktopServices>
#include <QUrl>

namespace personal {

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString WebAddress(const QString& programFolder, const QString& key)
{
    const platform::IniFile ini =
        platform::IniFile::load(platform::resolvePath(programFolder, QStringLiteral("news.ini")));
    return ini.readString(QStringLiteral("Web"), key);
}

} // namespace personal
