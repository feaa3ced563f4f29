#include "app/ui/application_names.h"

#include "version.h"

#include <QCoreApplication>
#include <QLocale>

namespace app {

void NameApplication()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(orvane::kProgramName));
}

void UseProgramDateNames()
{
    QLocale::setDefault(QLocale::c());
}

} // namespace app
