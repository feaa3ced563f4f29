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
        {"mailto:-oProxyCommand=x@y.z", "may not start with '-'"},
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

TEST(SafeExternalUrl, MailFromDataKeepsOnlySubjectAndBody)
{
    struct Case {
        const char* text;
        const char* opened;
    };
    const Case cases[] = {
        {"mailto:x@y.z?attach=/root/.ssh/id_rsa", "mailto:x@y.z"},
        {"mailto:x@y.z?subject=Hello&attach=/etc/passwd&body=Hi%20there", "mailto:x@y.z?subject=Hello&body=Hi%20there"},
        {"mailto:x@y.z?Subject=Hi&cc=other@y.z&bcc=b@y.z&to=t@y.z", "mailto:x@y.z?Subject=Hi"},
        {"mailto:x@y.z#attach=/etc/passwd", "mailto:x@y.z"},
    };
    for (const Case& c : cases) {
        const platform::ExternalUrl r = SafeExternalUrl(QString::fromLatin1(c.text));
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.refusal.toStdString();
        EXPECT_EQ(r.url.toString(QUrl::FullyEncoded).toStdString(), c.opened) << c.text;
    }
    // An encoded '?' hides a query in the recipient.
    EXPECT_FALSE(SafeExternalUrl(QStringLiteral("mailto:x@y.z%3Fattach=/etc/passwd")).ok());
}

TEST(SafeMailtoAddress, AContactsAddressCarriesNoQuery)
{
    const platform::ExternalUrl plain = platform::SafeMailtoAddress(QStringLiteral("  john@example.com "));
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.url.toString(), QStringLiteral("mailto:john@example.com"));
    for (const char* field : {"x@y.z?attach=/root/.ssh/id_rsa", "x@y.z?subject=Hi", "x@y.z#frag",
                              "x@y.z%3Fattach=/etc/passwd", "-x@y.z", ""}) {
        const platform::ExternalUrl r = platform::SafeMailtoAddress(QString::fromLatin1(field));
        EXPECT_FALSE(r.ok()) << field;
        EXPECT_TRUE(r.url.isEmpty()) << field;
    }
}
