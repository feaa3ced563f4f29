/*
 * Turns a stored contact filter into the one used at start; any value besides Business and All
 * becomes Personal.
 */
#include "personal/personal_settings.h"

namespace personal {

ContactFilter favouriteContactFilter(ContactFilter stored)
{
    switch (stored) {
    case ContactFilter::Business:
    case ContactFilter::All: return stored;
    case ContactFilter::Personal: break;
    }
    return ContactFilter::Personal;
}

} // namespace personal
