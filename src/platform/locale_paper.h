#pragma once
// The paper size the user's locale asks for, for pages that no printer
// measures (the preview without a printer, PDF files).

#include <QString>

namespace platform {

// "a4", "letter" or "legal": the paper of the locale's LC_PAPER category
// (as LC_ALL, LC_PAPER and LANG name it); for the C locale, or a locale that
// is not installed or names another paper, the first word of
// /etc/papersize; otherwise "letter" in the United States and Canada and
// "a4" everywhere else.
[[nodiscard]] QString LocalePaperName();

// The decision of LocalePaperName from its facts, for testing: `localeName`
// as setlocale reports it (empty when the locale could not be set; then
// `requestedName`, the name the environment asked for, gives the country),
// the locale's paper in millimetres (0 when unknown) and the text of
// /etc/papersize (empty when there is none).
[[nodiscard]] QString ChoosePaperName(const QString& localeName, const QString& requestedName, int widthMm,
                                      int heightMm, const QString& papersizeText);

} // namespace platform
