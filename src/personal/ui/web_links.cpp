/*
 * Looks up link addresses by loading news.ini from the program folder on every call; nothing is
 * kept between lookups.
 */
#include "personal/ui/web_links.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace personal {

QString WebAddress(const QString& programFolder, const QString& key)
{
    const platform::IniFile ini =
        platform::IniFile::load(platform::resolvePath(programFolder, QStringLiteral("news.ini")));
    return ini.readString(QStringLiteral("Web"), key);
}

} // namespace personal
