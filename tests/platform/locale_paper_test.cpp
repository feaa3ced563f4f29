#include "platform/locale_paper.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalePaper, LocaleThenPapersizeFileThenCountry)
{
    struct Case {
        const char* what;
        const char* locale;    // as setlocale reports it; "" when it could not be set
        const char* requested; // as the environment names it
        int width;
        int height;
        const char* papersize;
        const char* expected;
    };
    const Case cases[] = {
        {"German locale", "de_DE.UTF-8", "de_DE.UTF-8", 210, 297, "letter\n", "a4"},
        {"US locale", "en_US.UTF-8", "en_US.UTF-8", 216, 279, "", "letter"},
        {"Canadian locale", "en_CA.UTF-8", "en_CA.UTF-8", 216, 279, "a4", "letter"},
        {"legal paper", "es_MX.UTF-8", "es_MX.UTF-8", 216, 356, "", "legal"},
        {"C locale reads the file", "C", "", 210, 297, "# system paper\n  Letter  \n", "letter"},
        {"C.UTF-8 reads the file", "C.UTF-8", "C.UTF-8", 210, 297, "legal", "legal"},
        {"unknown word in the file", "C", "", 210, 297, "a3\n", "a4"},
        {"locale not installed, US asked", "", "en_US.UTF-8", 0, 0, "", "letter"},
        {"locale not installed, Canada asked", "", "fr_CA", 0, 0, "", "letter"},
        {"locale not installed, file wins", "", "en_US.UTF-8", 0, 0, "a4", "a4"},
        {"an odd paper in the locale", "xx_YY.UTF-8", "xx_YY.UTF-8", 100, 100, "", "a4"},
        {"nothing known", "C", "", 0, 0, "", "a4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::ChoosePaperName(QString::fromLatin1(c.locale), QString::fromLatin1(c.requested), c.width,
                                            c.height, QString::fromLatin1(c.papersize)),
                  QString::fromLatin1(c.expected));
    }
}

TEST(LocalePaper, TheMachinesPaperIsOneOfTheThree)
{
    const QString name = platform::LocalePaperName();
    EXPECT_TRUE(name == "a4" || name == "letter" || name == "legal") << name.toStdString();
}

} // namespace
