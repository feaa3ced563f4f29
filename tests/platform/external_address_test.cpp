#include "platform/external_address.h"

#include <gtest/gtest.h>

using platform::SafeExternalUrl;

TEST(SafeExternalUrl, OpensWebMailAndPhoneAddresses)
{
    for (const char* text : {"https://orvane.example.org/news/", "http://example.com/a?b=1&c=2#x",
                             "  HTTPS://Example.com  ", "mailto:john@example.com", "tel:+441234567890"}) {
        const platform::ExternalUrl r = SafeExternalUrl(QString::fromLatin1(text));
        EXPECT_TRUE(r.ok()) << text << ": " << r.refusal.toStdString();
        EXPECT_TRUE(r.url.isValid()) << text;
    }
    // A number with blanks, as the contacts page builds it, is encoded, not refused.
    EXPECT_TRUE(SafeExternalUrl(QUrl(QStringLiteral("tel:01234 567890"))).ok());
}

TEST(SafeExternalUrl, RefusesHostileValuesWithAReason)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "Only http, https, mailto and tel"},
        {"javascript:alert(1)", "Only http, https, mailto and tel"},
        {"JavaScript:alert(document.cookie)", "Only http, https, mailto and tel"},
        {"smb://server/share", "Only http, https, mailto and tel"},
        {"/etc/passwd", "Only http, https, mailto and tel"},
        {"https://example.com/`reboot`", "character no address may hold"},
        {"https://example.com/a|sh", "character no address may hold"},
        {"http://example.com/$(id)\"", "character no address may hold"},
        {"https://example.com/\nrm -rf ~", "character no address may hold"},
        {"mailto:a@b.com; rm -rf ~", "character no address may hold"},
        {"-oProxyCommand=touch /tmp/x", "may not start with '-'"},
        {"--help", "may not start with '-'"},
        {"http:///nohost", "names no web site"},
        {"https://orvane.invalid/updates/", "No web address has been set"},
        {"mailto:", "names no recipient"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        const platform::ExternalUrl r = SafeExternalUrl(QString::fromLatin1(c.text));
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_TRUE(r.url.isEmpty()) << c.text;
        EXPECT_TRUE(r.refusal.startsWith(QStringLiteral("This address is not opened:\r"))) << c.text;
        EXPECT_TRUE(r.refusal.contains(QLatin1String(c.reason))) << c.text << ": " << r.refusal.toStdString();
        EXPECT_FALSE(r.refusal.contains(QLatin1Char('\n'))) << c.text;
    }
    EXPECT_FALSE(SafeExternalUrl(QUrl::fromLocalFile(QStringLiteral("/etc/passwd"))).ok());
    EXPECT_FALSE(SafeExternalUrl(QUrl()).ok());
}
