/*
 * Fixed texts of the personal pages' message boxes for contacts, On This Day and quotations, each
 * a constant or a function that builds one; kNoInternet is brought in from the platform layer so
 * that it can be used under this namespace too.
 */
#pragma once
// The words of the personal pages' messages, exactly as the user sees them
// ("\r" is a line break on screen).

#include "platform/external_address.h"
#include "version.h"

#include <QString>

namespace personal::messages {

inline const QString kMaxContacts = QStringLiteral("Maximum of 150 Contacts reached!");
inline const QString kDeleteContactTitle = QStringLiteral("Delete Contact");
inline const QString kDeleteContactQuestion = QStringLiteral("Delete Contact?");
using platform::kNoInternet;

// After the contacts export.
[[nodiscard]] inline QString ContactsExported(const QString& path)
{
    // The program's name leads the text; each "\r" starts a new screen line, so the path stands
    // alone on its own line and an empty line comes before the closing instruction.
    return QString::fromLatin1(orvane::kProgramName)
           + QStringLiteral(" Contacts successfully saved!\r\rData can be found in the following location: \r")
           + path + QStringLiteral("\r") + QStringLiteral("\r")
           + QStringLiteral("Click the OK button below to view the Contacts file.");
}

inline const QString kNoOnThisDayBackup = QStringLiteral("No On This Day record to restore!");

inline const QString kOnlyQuotation = QStringLiteral("You cannot delete the only remaining quotation");
inline const QString kDeleteQuotation = QStringLiteral("Are you sure you want to delete this quotation?");
inline const QString kSearchAuthorTitle = QStringLiteral("Search Quotations By Author");
inline const QString kSearchAuthorPrompt = QStringLiteral("Please enter your author name.");
inline const QString kSearchTypeTitle = QStringLiteral("Search Quotations By Type");
inline const QString kSearchTypePrompt = QStringLiteral("Please enter the type name.");
inline const QString kQuoteNotFound = QStringLiteral("Record not found in database!");

} // namespace personal::messages
