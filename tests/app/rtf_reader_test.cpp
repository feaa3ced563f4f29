// The newsletter's RTF read into HTML: the subset it is written in, the
// destinations left out, and truncated input.

#include "app/rtf_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfReader, CommonSubset)
{
    const struct {
        const char* rtf;
        const char* contains;
    } cases[] = {
        {"{\\rtf1 a\\tab b}", "a\tb"},
        {"{\\rtf1 \\u8364?5}", "\u20AC5"},
        {"{\\rtf1 {\\*\\generator Writer;}x\\{y\\}}", ">x{y}<"},
        {"{\\rtf1 {\\i it}\\ul under\\ulnone}", "font-style:italic;font-size:12pt;\">it"},
        {"{\\rtf1 1 < 2 & 3}", "1 &lt; 2 &amp; 3"},
        {"{\\rtf1 {\\colortbl;\\red255\\green0\\blue0;}{\\pict 0a0b}ok", ">ok<"},
    };
    for (const auto& c : cases) {
        const QString html = app::RtfToHtml(c.rtf);
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.contains))) << c.rtf << " -> " << html.toStdString();
    }
    EXPECT_FALSE(app::RtfToHtml("{\\rtf1 {\\pict 0a0b}ok}").contains("0a0b"));
    // Truncated input never reads past its end.
    EXPECT_NO_THROW((void)app::RtfToHtml("{\\rtf1 \\'e"));
    EXPECT_NO_THROW((void)app::RtfToHtml("\\"));
}

} // namespace
