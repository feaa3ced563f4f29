#include "app/ui/application_names.h"

#include "version.h"

#include <QCoreApplication>

namespace app {

void NameApplication()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(orvane::kProgramName));
}

} // namespace app
