#pragma once

#include "cli_common.h"

#include <vector>

namespace cli {

// onthisday [YYYY-MM-DD]: the day file's path and its lines.
int runOnThisDay(Context& ctx);
// diary YYYY-MM-DD [--week] [--set TEXT]: the note of the day or its week.
int runDiary(Context& ctx);
// contacts [--filter personal|business|all]: the list with record numbers.
int runContacts(Context& ctx);
// contact-add --surname S ...: adds a contact.
int runContactAdd(Context& ctx);
// contact-edit N --field VALUE ...: changes the given fields of contact N.
int runContactEdit(Context& ctx);
// contact-delete N: deletes contact N.
int runContactDelete(Context& ctx);
// contacts-export: writes DIAGNOSTICS\CONTACTS.TXT.
int runContactsExport(Context& ctx);
// quote [--random|--index N|--author A|--type T]: one quotation.
int runQuote(Context& ctx);
int runQuoteAdd(Context& ctx);
// starsign YYYY-MM-DD: the star sign of a date.
int runStarSign(Context& ctx);
// convert FAMILY VALUE UNIT [--precision N]: every output of a converter.
int runConvert(Context& ctx);

// The options of contact-add and contact-edit: one per field, and --type.
[[nodiscard]] std::vector<OptionSpec> contactFieldOptions();

} // namespace cli
