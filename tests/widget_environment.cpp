// One QApplication for the whole test run, offscreen, in the design font.

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace {

class GuiEnvironment final : public testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
        // The font the pages are laid out for, whatever fontconfig's default
        // family is here; the fit test's real desktops bring their own.
        if (qEnvironmentVariableIsEmpty("ORVANE_FIT_DESKTOP"))
            QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }
};

[[maybe_unused]] testing::Environment* const kGui = testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
