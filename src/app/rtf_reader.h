#pragma once
// A reader of the rich text (RTF) the newsletter comes in.

#include <QByteArray>
#include <QString>

namespace app {

// The newsletter's rich text as HTML for a text view: paragraphs, line
// breaks, tabs, bold, italic, underline, font sizes, hex and Unicode
// escapes; font, colour and style tables, pictures and other destinations
// are skipped. Any bytes give some text; nothing is thrown.
[[nodiscard]] QString RtfToHtml(const QByteArray& rtf);

} // namespace app
