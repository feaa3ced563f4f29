#pragma once
// Texts from the user's files and from servers (event names, calendar
// summaries, contacts, notes) are shown as they are written, never read as
// formatting: a "<b>", a link or an "<img src=...>" in them is shown as those
// characters. The program has no formatted labels or tips of its own, so the
// rule holds for all of them.

class QApplication;

namespace platform {

// Installs, once, a filter on the application that makes every label plain
// text when it is first shown and shows every tooltip (a widget's own, or an
// item view's item's) as plain text.
void ShowAllTextsPlain(QApplication& application);

} // namespace platform
