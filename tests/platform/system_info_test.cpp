#include "platform/system_info.h"

#include <gtest/gtest.h>

using platform::ProcessorOf;
using platform::SystemNameOf;

TEST(SystemInfo, SystemNameFromOsRelease)
{
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nVERSION='39 (Workstation Edition)'\n", "Fedora 39 (Workstation Edition)"},
        {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
        {"# comment\nID=arch\n", "Linux"},
        {"", "Linux"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemNameOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

TEST(SystemInfo, ProcessorFromCpuinfo)
{
    const QString two = "processor\t: 0\nmodel name\t: Intel(R) Xeon(R)  CPU @ 2.20GHz\n\n"
                        "processor\t: 1\nmodel name\t: Intel(R) Xeon(R)  CPU @ 2.20GHz\n";
    EXPECT_EQ(ProcessorOf(two), "Intel(R) Xeon(R) CPU @ 2.20GHz, 2 processors");
    EXPECT_EQ(ProcessorOf("processor : 0\nModel : Raspberry Pi 4 Model B\n"), "Raspberry Pi 4 Model B");
    EXPECT_EQ(ProcessorOf("garbage without colons"), "");
}
