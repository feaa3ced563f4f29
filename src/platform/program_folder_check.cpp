/*
 * Checks that a folder holds the program's files, then readies its Data folder for changes.
 * PrepareProgramFolder expects a folder that MissingFromProgramFolder has passed.
 */
#include "platform/program_folder_check.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString MissingFromProgramFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QFileInfo info(clean);
    if (!info.exists() || !info.isDir())
        return clean;
    const QString data = QDir::cleanPath(resolvePath(clean, QStringLiteral("Data")));
    // The file-system root is refused even when it holds a Data folder; in both cases the Data
    // path is the one named.
    if (info.canonicalFilePath() == QLatin1String("/") || !QFileInfo(data).isDir())
        return data;
    return {};
}

JournalRepair PrepareProgramFolder(const QString& folder)
{
    // Data is matched in any letter case, so a folder spelt "DATA" on disk is the one used.
    const QString data = resolvePath(folder, QStringLiteral("Data"));
    setChangeJournalFolder(data);
    return completeUnfinishedChanges(data);
}

} // namespace platform
