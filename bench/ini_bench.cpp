// Settings files at start-up: one OV600.INI loaded and parsed, its keys
// looked up, and the whole Settings read from a folder of five files.

#include "app/settings.h"
#include "platform/ini_file.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A program folder holding OV600.INI (about 150 lines, every section in
// use), OV2002.INI, OV2003.INI (with the fourteen report slots),
// Data\SCHEMES.INI and OV2003UP.INI, as after some years of use.
class SettingsFolder {
public:
    SettingsFolder()
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("Data"));
        app::Settings s;
        s.worldtime.clock24Hour = true;
        s.calendar.wallpapersBy = 2;
        s.events.schemeCount = 10;
        s.events.schemeChosen = 4;
        s.shell.timesOvUsed = 812;
        s.calendar.picturesFolder = QStringLiteral("Seasons_Nature_02");
        s.events.eventsImage = QStringLiteral("/home/user/.local/share/Orvane/Backgrounds/Seashore.JPG");
        s.calendar.statisticsDate = QDate(2003, 12, 1);
        s.alarm.note = QStringLiteral("Your Orvane alarm call is ready!");
        (void)app::saveSettings(folder(), s);

        platform::IniFile ov600 = platform::IniFile::load(ov600Path());
        ov600.writeString(QStringLiteral("MSINFO"), QStringLiteral("MSInfo Path "), QStringLiteral("/usr/bin/hardinfo"));
        for (int n = 1; n <= app::kAppearanceSlotCount; ++n) {
            const QString k = QString::number(n);
            ov600.writeString(QStringLiteral("Fonts"), QStringLiteral("Font Name: ") + k, QStringLiteral("DejaVu Sans"));
            ov600.writeInteger(QStringLiteral("Fonts"), QStringLiteral("Font Size: ") + k, 9 + n % 5);
        }
        for (int n = 1; n <= app::kAppearanceSlotCount; ++n) {
            const QString k = QString::number(n);
            ov600.writeInteger(QStringLiteral("Colours"), QStringLiteral("Top Text: ") + k, 0xFFFFFF);
            ov600.writeInteger(QStringLiteral("Colours"), QStringLiteral("Top Back: ") + k, 0x800000);
            ov600.writeInteger(QStringLiteral("Colours"), QStringLiteral("Bottom Text: ") + k, 0x00FFFF);
            ov600.writeInteger(QStringLiteral("Colours"), QStringLiteral("Bottom Back: ") + k, -16777201);
        }
        for (int n = 1; n <= events::kMaxSchemes; ++n)
            ov600.writeString(QStringLiteral("Events"), QStringLiteral("Scheme Name: ") + QString::number(n),
                              QStringLiteral("Scheme number ") + QString::number(n));
        (void)ov600.save();

        platform::IniFile ov2003 = platform::IniFile::load(m_dir.filePath(QStringLiteral("OV2003.INI")));
        for (int n = 1; n <= print::kReportSlots; ++n) {
            const QString k = QString::number(n);
            ov2003.writeString(QStringLiteral("Print Preview"), QStringLiteral("X Offset ") + k + QStringLiteral(": "), QStringLiteral("1.00"));
            ov2003.writeString(QStringLiteral("Print Preview"), QStringLiteral("Y Offset ") + k + QStringLiteral(": "), QStringLiteral("1.50"));
            ov2003.writeString(QStringLiteral("Print Preview"), QStringLiteral("FontName ") + k + QStringLiteral(": "), QStringLiteral("DejaVu Serif"));
            ov2003.writeInteger(QStringLiteral("Print Preview"), QStringLiteral("Font Bit ") + k + QStringLiteral(": "), 0);
        }
        ov2003.writeInteger(QStringLiteral("Print Preview"), QStringLiteral("DPI: "), 300);
        (void)ov2003.save();

        platform::IniFile up = platform::IniFile::load(m_dir.filePath(QStringLiteral("OV2003UP.INI")));
        up.writeBool(QStringLiteral("Upgrade"), QStringLiteral("Copy Data: "), false);
        (void)up.save();
    }

    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString ov600Path() const { return m_dir.filePath(QStringLiteral("OV600.INI")); }

private:
    QTemporaryDir m_dir;
};

const SettingsFolder& settingsFolder()
{
    static const SettingsFolder folder;
    return folder;
}

} // namespace

static void BM_IniLoadOv600(benchmark::State& state)
{
    const QString path = settingsFolder().ov600Path();
    qsizetype lines = 0;
    for (auto _ : state) {
        const platform::IniFile ini = platform::IniFile::load(path);
        lines = ini.lines().size();
        benchmark::DoNotOptimize(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("Times OV Used: "), 0));
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_IniLoadOv600)->Unit(benchmark::kMicrosecond);

static void BM_IniReadSettingsSection(benchmark::State& state)
{
    const platform::IniFile ini = platform::IniFile::load(settingsFolder().ov600Path());
    const QStringList keys = {
        QStringLiteral("Distance Type: "), QStringLiteral("Twilight Type: "), QStringLiteral("24 Hour Clock: "),
        QStringLiteral("Wallpapers By: "), QStringLiteral("Location Code: "), QStringLiteral("Continent: "),
        QStringLiteral("Daylight Type: "), QStringLiteral("Mem Location: "), QStringLiteral("Mem Continent: "),
        QStringLiteral("Sunday Monday: "), QStringLiteral("Page Index: "), QStringLiteral("Scheme Count: "),
        QStringLiteral("Scheme Chosen: "), QStringLiteral("System Clock: "), QStringLiteral("Always On Top: "),
        QStringLiteral("Hide Icons: "), QStringLiteral("Hide Title Bar: "), QStringLiteral("Run At Startup: "),
        QStringLiteral("Times OV Used: "), QStringLiteral("Show At Startup: "), QStringLiteral("Disable Sundial: "),
        QStringLiteral("One Click: "), QStringLiteral("Auto Centre: ")};
    const QString section = QStringLiteral("Settings");
    for (auto _ : state) {
        for (const QString& key : keys)
            benchmark::DoNotOptimize(ini.readInteger(section, key, 0));
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}
BENCHMARK(BM_IniReadSettingsSection)->Unit(benchmark::kMicrosecond);

static void BM_ReadAllSettings(benchmark::State& state)
{
    const QString folder = settingsFolder().folder();
    for (auto _ : state) {
        app::Settings s;
        benchmark::DoNotOptimize(app::readSettings(folder, s));
        benchmark::DoNotOptimize(s.shell.timesOvUsed);
    }
}
BENCHMARK(BM_ReadAllSettings)->Unit(benchmark::kMicrosecond);
