// The system's readings: the /proc texts parsed, and this computer read.

#include "platform/system_probes.h"

#include <gtest/gtest.h>

TEST(SystemReadings, ParseProcFiles)
{
    EXPECT_EQ(platform::UptimeMillisecondsOf("350735.47 234388.90\n"), 350735470U);
    EXPECT_EQ(platform::UptimeMillisecondsOf("0.00 0.00"), 0U);
    EXPECT_FALSE(platform::UptimeMillisecondsOf(""));
    EXPECT_FALSE(platform::UptimeMillisecondsOf("-5 3"));
    EXPECT_FALSE(platform::UptimeMillisecondsOf("up 5 days"));

    const QString meminfo = "MemTotal:       16315360 kB\nMemFree:         1201440 kB\n"
                            "MemAvailable:    8011452 kB\nBuffers:          532212 kB\n";
    EXPECT_EQ(platform::MemAvailableBytesOf(meminfo), 8011452ULL * 1024);
    EXPECT_FALSE(platform::MemAvailableBytesOf("MemTotal: 16315360 kB\nMemFree: 1201440 kB\n"));
    EXPECT_FALSE(platform::MemAvailableBytesOf("SwapMemAvailable: 5 kB\n"));
}

TEST(SystemReadings, LinuxProbeReadsThisComputer)
{
    const platform::LinuxSystemProbes probe;
    EXPECT_TRUE(probe.uptimeMilliseconds());
    EXPECT_TRUE(probe.freeMemoryBytes());
}
