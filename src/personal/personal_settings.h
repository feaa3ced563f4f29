#pragma once
// What the user chose for the personal data: the star sign, the contact
// filter at start and the quotations. The application reads and writes them
// with its settings files.

#include "personal/contacts.h"

namespace personal {

struct PersonalSettings {
    int starsign = 0;              // 0 Capricorn ... 11 Sagittarius
    QString horoscopeAddress;      // the horoscope site: base address or pattern; empty: none
    // The contact filter at start; a stored number outside 0-2 is kept as it
    // is and counts as Personal (see favouriteContactFilter()).
    ContactFilter favouriteContact = ContactFilter::Personal;
    bool showQuotes = false;       // "Show Quotations"
    bool hideQuoteEditor = false;  // "Hide Quotation Editor"
    QString chronicleAddress;      // the On This Day page's "Chronicle" link: the day's page is added to it
    bool operator==(const PersonalSettings&) const = default;
};

// Business and All as stored; any other value is Personal.
[[nodiscard]] ContactFilter favouriteContactFilter(ContactFilter stored);

} // namespace personal
