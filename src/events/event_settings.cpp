/*
 * Maps stored scheme numbers onto the ranges the program uses, and names the chosen scheme's event
 * file.
 */
#include "events/event_settings.h"

#include <QtGlobal>

namespace events {

int effectiveSchemeChosen(int schemeChosen)
{
    return schemeChosen >= 1 && schemeChosen <= kMaxSchemes ? schemeChosen : 1;
}

int effectiveSchemeCount(int schemeCount)
{
    return qBound(1, schemeCount, kMaxSchemes);
}

QString schemeFileName(int schemeChosen)
{
    // The number is padded to two digits after the fixed "3": a choice of 7 gives "Scheme307.TXT",
    // and 10 gives "Scheme310.TXT".
    return QStringLiteral("Scheme3%1.TXT").arg(effectiveSchemeChosen(schemeChosen), 2, 10, QLatin1Char('0'));
}

} // namespace events
