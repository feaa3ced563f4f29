#include "app/ui/application_names.h"

#include "version.h"

#include <QGuiApplication>
#include <QLocale>

namespace app {

void NameApplication()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(orvane::kProgramName));
    // The desktop file's id: the Wayland app id and, on X11, the window's
    // application id, by which docks match the window with its launcher.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(orvane::kDesktopFileId));
}

void UseProgramDateNames()
{
    QLocale::setDefault(QLocale::c());
}

} // namespace app
