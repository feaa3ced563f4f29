// The Preferences page's web addresses: what is taken, what is refused and
// why, and that a taken address is in its settings file at once.

#include "app/news_check.h"
#include "app/settings.h"
#include "app/ui/internet_preferences.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void enter(app::InternetPreferences& group, const char* field, const QString& text)
{
    auto* edit = group.findChild<QLineEdit*>(QString::fromLatin1(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->setText(text);
    emit edit->editingFinished();
}

TEST(InternetPreferences, TakesCheckedWebAddressesAndWritesThemAtOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    app::Settings settings;
    (void)app::readSettings(folder, settings);
    app::InternetPreferences group(settings, folder);
    QSignalSpy news(&group, &app::InternetPreferences::newsAddressesChanged);
    QSignalSpy horoscope(&group, &app::InternetPreferences::horoscopeSiteChanged);

    enter(group, "NewsFileEdit", " https://news.example.org/news.ini ");
    enter(group, "HoroscopeSiteEdit", "https://stars.example.org/{sign}/today");
    EXPECT_EQ(group.refusal(), "");
    EXPECT_EQ(news.size(), 1);
    EXPECT_EQ(horoscope.size(), 1);
    EXPECT_EQ(settings.shell.newsFile, "https://news.example.org/news.ini");

    // Read back as at the next start.
    app::Settings reread;
    (void)app::readSettings(folder, reread);
    EXPECT_EQ(reread.shell.newsFile, "https://news.example.org/news.ini");
    EXPECT_EQ(reread.personal.horoscopeAddress, "https://stars.example.org/{sign}/today");
    EXPECT_TRUE(app::NewsAddressesOf(folder).configured());

    // Addresses the address check refuses are not taken, and the group says why.
    const char* const refused[] = {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c",
                                   "https://x.example.org/a b", "-oProxyCommand=x"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        enter(group, "NewsletterEdit", QString::fromLatin1(text));
        EXPECT_FALSE(group.refusal().isEmpty());
        EXPECT_EQ(settings.shell.newsletter, "");
    }
    EXPECT_EQ(news.size(), 1);

    // An empty field switches the feature off again.
    enter(group, "NewsFileEdit", "");
    EXPECT_EQ(group.refusal(), "");
    EXPECT_EQ(settings.shell.newsFile, "");
    EXPECT_FALSE(app::NewsAddressesOf(folder).configured());
}

} // namespace
