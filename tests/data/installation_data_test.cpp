// The installation data: the factory copy of the program folder holds every
// file the program guards as required or loads at start-up, in the sizes
// and colours the program relies on; the Moon masks draw true phases; the
// sounds, the font, the help and the built-in resources are usable.

#include "app/resources/app_resources.h"
#include "astro/moon_image.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const QString kFactory = QStringLiteral(ORVANE_FACTORY_TREE);

QString factoryPath(const QString& name)
{
    return platform::resolvePath(kFactory, name);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "data_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);   // lives until the process ends
}

QStringList monthNames()
{
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
            QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
            QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
            QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

QStringList categoryPictures()
{
    return {QStringLiteral("Backgrounds\\00 - Anniversary.bmp"), QStringLiteral("Backgrounds\\01 - Astronomy.bmp"),
            QStringLiteral("Backgrounds\\02 - Birthday.bmp"), QStringLiteral("Backgrounds\\03 - Calculated.bmp"),
            QStringLiteral("Backgrounds\\04 - Cinema.bmp"), QStringLiteral("Backgrounds\\05 - Coffee.bmp"),
            QStringLiteral("Backgrounds\\06 - Concert.bmp"), QStringLiteral("Backgrounds\\07 - Date.bmp"),
            QStringLiteral("Backgrounds\\08 - Day Out.bmp"), QStringLiteral("Backgrounds\\09 - Doctors.bmp"),
            QStringLiteral("Backgrounds\\10 - Drinks.bmp"), QStringLiteral("Backgrounds\\11 - Fixed Event.bmp"),
            QStringLiteral("Backgrounds\\12 - Meal.bmp"), QStringLiteral("Backgrounds\\13 - Meeting.bmp"),
            QStringLiteral("Backgrounds\\14 - Public Holiday.bmp"), QStringLiteral("Backgrounds\\15 - Religious.bmp"),
            QStringLiteral("Backgrounds\\16 - Sports.bmp"), QStringLiteral("Backgrounds\\17 - Travel.bmp"),
            QStringLiteral("Backgrounds\\18 - Vacation.bmp"), QStringLiteral("Backgrounds\\19 - Wedding.bmp")};
}

// Every picture, spelled as the program spells it, with its size.
struct Picture {
    QString name;
    int width, height;
};

std::vector<Picture> pictures()
{
    std::vector<Picture> list;
    for (const QString& name : categoryPictures())
        list.push_back({name, 16, 16});                       // list icons
    for (const char* name : {"Moons\\Leftmoon.bmp", "Moons\\Rightmoon.bmp", "Moons\\dark_blue_moon.bmp",
                             "Moons\\dark_blue_moon_dark.bmp"})
        list.push_back({QLatin1String(name), 103, 103});      // the live Moon's pictures and masks
    for (const char* name : {"MOON1", "MOON2", "MOON3", "MOON4", "MOON5", "MOON1b", "MOON2b", "MOON4b"})
        list.push_back({QStringLiteral("Backgrounds\\%1.BMP").arg(QLatin1String(name)), 32, 32});
    for (const char* name : {"NM3", "FQ3", "FM3", "LQ3"})     // 43 units: a phase label's height above it
        list.push_back({QStringLiteral("Backgrounds\\%1.BMP").arg(QLatin1String(name)), 43, 43});
    list.push_back({QStringLiteral("Backgrounds\\World Map 2.bmp"), 567, 407});
    for (const char* name : {"Lunar Surface.JPG", "Mars.JPG", "Seashore.JPG", "OV 2001 About.JPG"})
        list.push_back({QStringLiteral("Backgrounds\\%1").arg(QLatin1String(name)), 570, 406});
    for (const char* n : {"01", "03", "04", "05", "06", "10", "11", "13", "16"})
        list.push_back({QStringLiteral("Backgrounds\\Type-%1.bmp").arg(QLatin1String(n)), 150, 212});
    for (int set = 1; set <= 3; ++set) {
        const QString folder = QStringLiteral("Seasons_Nature_0%1\\").arg(set);
        for (const QString& month : monthNames())
            list.push_back({folder + month + QStringLiteral(".JPG"), 480, 320});
        list.push_back({folder + QStringLiteral("Template.jpg"), 480, 320});
    }
    return list;
}

// Files that are not pictures: sounds, the font, settings, help, factory copies.
QStringList otherFiles()
{
    return {QStringLiteral("Sounds\\CHIME.WAV"), QStringLiteral("Sounds\\CUCKOO.WAV"),
            QStringLiteral("Sounds\\DRUM.WAV"), QStringLiteral("Sounds\\NOTIFY.WAV"),
            QStringLiteral("OV5FONT.FON"),
            QStringLiteral("OV600.INI"), QStringLiteral("OV2002.INI"), QStringLiteral("OV2003.INI"),
            QStringLiteral("Data\\SCHEMES.INI"), QStringLiteral("news.ini"), QStringLiteral("OV2003UP.INI"),
            QStringLiteral("Data\\TimeZones.TXT"), QStringLiteral("Data\\Memorised Locations.TXT"),
            QStringLiteral("OVCLOCK.INI"),
            QStringLiteral("Help\\OVMANUAL.html"),
            QStringLiteral("Backups\\INI\\OV600.INI"), QStringLiteral("Backups\\INI\\OV2002.INI"),
            QStringLiteral("Backups\\INI\\OV2003.INI"), QStringLiteral("Backups\\INI\\OVCLOCK.INI"),
            QStringLiteral("Backups\\INI\\DATA.INI")};
}

QStringList folders()
{
    return {QStringLiteral("Backups\\Data"), QStringLiteral("DIAGNOSTICS"), QStringLiteral("Snapshots"),
            QStringLiteral("OV 2003 URLs")};
}

// The bit depth in a BMP file's header; 0 when it is not a BMP.
int bmpBitsPerPixel(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    if (bytes.size() < 30 || !bytes.startsWith("BM"))
        return 0;
    return qFromLittleEndian<quint16>(bytes.constData() + 28);
}

QImage loadFactoryImage(const QString& name)
{
    QImage image(factoryPath(name));
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A new user's program folder is filled from the factory copy; every file
// the program stops without must arrive there, empty folders included.
TEST(InstallationData, NewProgramFolderHoldsEveryRequiredFile)
{
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    ASSERT_EQ(platform::copyTreeMissing(kFactory, user.path()), QString());

    QStringList names = otherFiles();
    for (const Picture& p : pictures())
        names << p.name;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QFileInfo(platform::resolvePath(user.path(), name)).isFile());
    }
    for (const QString& name : folders()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QFileInfo(platform::resolvePath(user.path(), name)).isDir());
    }
}

// Names are looked up without regard to letter case, so two names in one
// folder that differ only in case would make the lookup a matter of luck.
TEST(InstallationData, NoTwoNamesDifferOnlyInCase)
{
    QDirIterator it(kFactory, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList dirs{kFactory};
    while (it.hasNext())
        dirs << it.next();
    for (const QString& dir : dirs) {
        QSet<QString> seen;
        for (const QString& entry : QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            EXPECT_FALSE(seen.contains(entry.toLower())) << (dir + QLatin1Char('/') + entry).toStdString();
            seen.insert(entry.toLower());
        }
    }
}

TEST(InstallationData, PicturesHaveTheirSizesAndFormats)
{
    ensureGuiApplication();
    for (const Picture& p : pictures()) {
        SCOPED_TRACE(p.name.toStdString());
        const QString path = factoryPath(p.name);
        QImageReader reader(path);
        const bool bmp = p.name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
        // The program decodes by the name's extension.
        EXPECT_EQ(reader.format(), bmp ? QByteArray("bmp") : QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(p.width, p.height));
        if (bmp) {
            EXPECT_EQ(bmpBitsPerPixel(path), 24);
        }
    }
}

// The sea and land colours are what the day/night shading looks for; the
// map must be plate carree from 180 degrees west, north up.
TEST(InstallationData, WorldMapIsPureBlueSeaAndPureGreenLand)
{
    ensureGuiApplication();
    const QImage map = loadFactoryImage(QStringLiteral("Backgrounds\\World Map 2.bmp"));
    ASSERT_EQ(map.size(), QSize(567, 407));
    const QRgb sea = qRgb(0, 0, 255), land = qRgb(0, 255, 0);
    qint64 landPixels = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            const QRgb v = map.pixel(x, y);
            ASSERT_TRUE(v == sea || v == land) << x << "," << y;
            landPixels += v == land;
        }
    const double landShare = static_cast<double>(landPixels) / (map.width() * map.height());
    EXPECT_GT(landShare, 0.26);   // the Earth is about 29 % land; Antarctica
    EXPECT_LT(landShare, 0.40);   // is stretched along the bottom edge

    struct Place {
        const char* name;
        double latitudeNorth, longitudeEast;
        bool isLand;
    };
    constexpr Place kPlaces[] = {
        {"London", 51.5, -0.1, true},        {"central Sahara", 23, 10, true},
        {"central Australia", -25, 135, true}, {"Antarctica", -85, 60, true},
        {"Siberia", 62, 100, true},           {"Brazil", -10, -55, true},
        {"Alaska, west of 150 W", 64, -155, true},
        {"mid Pacific", 0, -150, false},      {"North Atlantic", 35, -40, false},
        {"Indian Ocean", -20, 80, false},     {"Pacific near 180", 10, 179.5, false},
        {"Caspian Sea", 42, 50.5, false},
    };
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        const int x = static_cast<int>((p.longitudeEast + 180) / 360 * map.width());
        const int y = static_cast<int>((90 - p.latitudeNorth) / 180 * map.height());
        EXPECT_EQ(map.pixel(x, y) == land, p.isLand);
    }
}

namespace {

// The Moon's disc in pixel edges: pixel x spans [x, x + 1).
constexpr double kDiscCentre = 51.0;
constexpr double kDiscRadius = 51.0;

// Whether the centre of pixel (x, y) lies on the Moon's disc.
bool onDisc(int x, int y)
{
    const double dx = x + 0.5 - kDiscCentre;
    const double dy = y + 0.5 - kDiscCentre;
    return dx * dx + dy * dy <= kDiscRadius * kDiscRadius;
}

bool isMaskBlack(const QImage& mask, int x, int y) { return (mask.pixel(x, y) & 0xFFFFFF) == 0; }

} // namespace

TEST(InstallationData, MoonMasksArePureBlackAndWhiteHalves)
{
    ensureGuiApplication();
    for (const char* name : {"Moons\\Leftmoon.bmp", "Moons\\Rightmoon.bmp"}) {
        SCOPED_TRACE(name);
        const QImage mask = loadFactoryImage(QLatin1String(name));
        ASSERT_EQ(mask.size(), QSize(astro::kMoonMaskSize, astro::kMoonMaskSize));
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const QRgb v = mask.pixel(x, y) & 0xFFFFFF;
                ASSERT_TRUE(v == 0 || v == 0xFFFFFF) << x << "," << y;
            }
    }
}

// Through the masks, the live Moon must show the lit part on the right
// while waxing and on the left while waning (seen from the north, before
// the tilt is applied), of about the illuminated percentage, bounded by
// the limb on one side and the terminator on the other.
TEST(InstallationData, MoonMasksDrawTruePhases)
{
    ensureGuiApplication();
    const QImage left = loadFactoryImage(QStringLiteral("Moons\\Leftmoon.bmp"));
    const QImage right = loadFactoryImage(QStringLiteral("Moons\\Rightmoon.bmp"));
    struct Case {
        bool waxing;
        double percent;
    };
    constexpr Case kCases[] = {{true, 10}, {true, 50}, {true, 90}, {false, 10}, {false, 50}, {false, 90},
                               {true, 1}, {true, 25}, {true, 75}, {true, 99}, {false, 30}, {false, 70}};
    for (const Case& c : kCases) {
        SCOPED_TRACE((c.waxing ? "waxing " : "waning ") + std::to_string(c.percent));
        const QImage mask = astro::MoonMask(c.waxing ? left : right, c.percent);
        int discPixels = 0, litPixels = 0;
        for (int y = 0; y < astro::kMoonPictureSize; ++y) {
            std::vector<int> litColumns, discColumns;
            for (int x = 0; x < astro::kMoonPictureSize; ++x) {
                if (!onDisc(x, y))
                    continue;
                discColumns.push_back(x);
                if (!isMaskBlack(mask, x, y))
                    litColumns.push_back(x);
            }
            discPixels += static_cast<int>(discColumns.size());
            litPixels += static_cast<int>(litColumns.size());
            if (litColumns.empty())
                continue;
            // One run of lit pixels, reaching the limb on the lit side.
            EXPECT_EQ(litColumns.back() - litColumns.front() + 1, static_cast<int>(litColumns.size())) << "row " << y;
            if (c.waxing)
                EXPECT_EQ(litColumns.back(), discColumns.back()) << "row " << y;
            else
                EXPECT_EQ(litColumns.front(), discColumns.front()) << "row " << y;
        }
        EXPECT_NEAR(100.0 * litPixels / discPixels, c.percent, 3.0);
    }
}

// The mask only chooses between the two Moon pictures, so they must agree
// off the disc (no seam along the mask's middle) and differ on it.
TEST(InstallationData, LitAndUnlitMoonsDifferOnlyOnTheDisc)
{
    ensureGuiApplication();
    const QImage lit = loadFactoryImage(QStringLiteral("Moons\\Dark_Blue_Moon.bmp"));
    const QImage unlit = loadFactoryImage(QStringLiteral("Moons\\Dark_Blue_Moon_Dark.bmp"));
    double litSum = 0, litSquares = 0, unlitSum = 0;
    int n = 0;
    for (int y = 0; y < astro::kMoonPictureSize; ++y)
        for (int x = 0; x < astro::kMoonPictureSize; ++x) {
            const double dx = x + 0.5 - kDiscCentre, dy = y + 0.5 - kDiscCentre;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > kDiscRadius + 1) {
                ASSERT_EQ(lit.pixel(x, y), unlit.pixel(x, y)) << x << "," << y;
            } else if (r < kDiscRadius - 2) {
                const double l = qGray(lit.pixel(x, y));
                litSum += l;
                litSquares += l * l;
                unlitSum += qGray(unlit.pixel(x, y));
                ++n;
            }
        }
    const double litMean = litSum / n;
    EXPECT_LT(unlitSum / n, litMean * 0.4);                          // clearly in shadow
    EXPECT_GT(std::sqrt(litSquares / n - litMean * litMean), 10.0);  // surface detail, not a flat disc
    // The corners show the sky the rotated picture is filled with.
    EXPECT_EQ(lit.pixel(0, 0) & 0xFFFFFF, qRgb(37, 37, 99) & 0xFFFFFF);
}

// Sounds are played by the platform's WAV player: plain 16-bit PCM, short,
// audible and not clipped.
TEST(InstallationData, SoundsArePlainSixteenBitPcm)
{
    for (const char* name : {"Sounds\\CHIME.WAV", "Sounds\\CUCKOO.WAV", "Sounds\\DRUM.WAV", "Sounds\\NOTIFY.WAV"}) {
        SCOPED_TRACE(name);
        const QByteArray wav = readBytes(factoryPath(QLatin1String(name)));
        ASSERT_GE(wav.size(), 44);
        ASSERT_TRUE(wav.startsWith("RIFF"));
        ASSERT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
        int channels = 0, bits = 0, format = 0;
        qint64 rate = 0;
        QByteArray samples;
        for (qsizetype at = 12; at + 8 <= wav.size();) {
            const QByteArray id = wav.mid(at, 4);
            const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
            if (id == "fmt ") {
                format = qFromLittleEndian<quint16>(wav.constData() + at + 8);
                channels = qFromLittleEndian<quint16>(wav.constData() + at + 10);
                rate = qFromLittleEndian<quint32>(wav.constData() + at + 12);
                bits = qFromLittleEndian<quint16>(wav.constData() + at + 22);
            } else if (id == "data") {
                samples = wav.mid(at + 8, size);
            }
            at += 8 + size + (size & 1);
        }
        EXPECT_EQ(format, 1);   // PCM
        EXPECT_EQ(bits, 16);
        ASSERT_TRUE(channels == 1 || channels == 2);
        ASSERT_GT(rate, 0);
        const double seconds = static_cast<double>(samples.size()) / (2 * channels * rate);
        EXPECT_GT(seconds, 0.3);
        EXPECT_LT(seconds, 4.0);
        int peak = 0;
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int>(qFromLittleEndian<qint16>(samples.constData() + i))));
        EXPECT_GT(peak, 32767 / 10);
        EXPECT_LT(peak, 32767 * 98 / 100);
    }
}

// The first start registers OV5FONT.FON with the running program; the
// Astronomy page then asks for "OV Fixed Font 8", bold.
TEST(InstallationData, ProgramFontRegistersAsFixedFontWithBold)
{
    ensureGuiApplication();
    const int id = QFontDatabase::addApplicationFont(factoryPath(QStringLiteral("OV5FONT.FON")));
    ASSERT_NE(id, -1);
    const QString family = QStringLiteral("OV Fixed Font 8");
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(family));
    EXPECT_TRUE(QFontDatabase::styles(family).contains(QStringLiteral("Bold")));
    QFont font(family);
    font.setPixelSize(13);
    font.setBold(true);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), family);
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_TRUE(info.bold());
    const QFontMetrics metrics(font);
    for (const QChar c : QStringLiteral("Az09\u00B0\u00E9\u00FC\u20AC\u2013\u2019"))
        EXPECT_TRUE(metrics.inFont(c)) << static_cast<int>(c.unicode());

    // The glyphs have outlines, and the bold face is a heavier drawing.
    const auto ink = [&](bool bold) {
        QFont f(family);
        f.setPixelSize(13);
        f.setBold(bold);
        QImage image(200, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(f);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(2, 15), QStringLiteral("Moon 23.4\u00B0"));
        painter.end();
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const qint64 regularInk = ink(false);
    EXPECT_GT(regularInk, 255 * 40);
    EXPECT_GT(ink(true), regularInk * 6 / 5);
    QFontDatabase::removeApplicationFont(id);
}

// The help viewer opens topics by name; every page has one and every link
// inside the manual leads somewhere.
TEST(InstallationData, HelpHasATopicForEveryPageAndNoBrokenLinks)
{
    const QString html = QString::fromUtf8(readBytes(factoryPath(QStringLiteral("Help\\OVMANUAL.html"))));
    ASSERT_FALSE(html.isEmpty());
    QSet<QString> anchors;
    for (const auto& m : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html))
        anchors.insert(m.captured(1));
    for (const char* topic : {"HDKReports", "HDKConversions", "HDKSundial", "HDKDiary", "HDKCalendar",
                              "HDKMoonPhases", "HDKEvents", "HDKAstronomy", "HDKOnThisDay", "HDKLocation",
                              "HDKClocks", "HDKEventEditor", "HDKContacts", "HDKMiniView", "HDKPreferences",
                              "HDKImageCatalog", "HDKHelp", "HDKAbout"})
        EXPECT_TRUE(anchors.contains(QLatin1String(topic))) << topic;
    for (const auto& m : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html))
        EXPECT_TRUE(anchors.contains(m.captured(1))) << m.captured(1).toStdString();
}

// "Restore All Preferences" copies Backups\INI and Backups\Data back: they
// must be the shipped files, or a restore would bring back stale ones.
TEST(InstallationData, FactoryFoldersMatchTheShippedFiles)
{
    const char* hint = "; refresh with: sh data/generators/factory_backups.sh";
    const auto same = [](const QString& a, const QString& b) {
        return QFileInfo(a).isFile() && readBytes(a) == readBytes(b);
    };
    for (const char* name : {"OV600.INI", "OV2002.INI", "OV2003.INI", "OVCLOCK.INI"})
        EXPECT_TRUE(same(factoryPath(QStringLiteral("Backups\\INI\\") + QLatin1String(name)),
                         factoryPath(QLatin1String(name))))
            << "Backups/INI/" << name << " differs from the shipped file" << hint;
    const QFileInfo record(factoryPath(QStringLiteral("Backups\\INI\\DATA.INI")));
    EXPECT_TRUE(record.isFile());
    EXPECT_EQ(record.size(), 0);   // the empty backup record

    // Every data file has its factory copy; the event schemes' factory
    // copies have names of their own (Scheme300.TXT for Scheme301.TXT ...).
    const QRegularExpression scheme(QStringLiteral("^scheme3\\d\\d\\.txt$"), QRegularExpression::CaseInsensitiveOption);
    const QDir data(factoryPath(QStringLiteral("Data")));
    const QDir backup(factoryPath(QStringLiteral("Backups\\Data")));
    for (const QString& name : data.entryList(QDir::Files)) {
        if (scheme.match(name).hasMatch())
            continue;
        EXPECT_TRUE(same(backup.filePath(name), data.filePath(name)))
            << "Backups/Data/" << name.toStdString() << " is missing or differs from Data/" << name.toStdString()
            << hint;
    }
    for (const QString& name : backup.entryList(QDir::Files)) {
        if (scheme.match(name).hasMatch())
            continue;
        EXPECT_TRUE(data.exists(name)) << name.toStdString() << " has no shipped counterpart; " << hint;
    }
}

TEST(InstallationData, ShippedSettingsHoldUsableValues)
{
    const platform::IniFile clock = platform::IniFile::load(factoryPath(QStringLiteral("OVCLOCK.INI")));
    for (const char* key : {"Clock Size: ", "X: ", "Y: ", "On Top: ", "Font Size: ", "Position: ", "Foreground: ",
                            "Background: ", "Opened: "}) {
        SCOPED_TRACE(key);
        EXPECT_NE(clock.readInteger(QStringLiteral("Settings"), QLatin1String(key), -1), -1);
    }
    EXPECT_EQ(clock.readString(QStringLiteral("Settings"), QStringLiteral("Font Name: ")),
              QStringLiteral("OV Fixed Font 8"));
    EXPECT_FALSE(clock.readBool(QStringLiteral("Settings"), QStringLiteral("Opened: "), true));
    // Text on the clock panel must be readable.
    EXPECT_NE(clock.readInteger(QStringLiteral("Settings"), QStringLiteral("Foreground: "), 0),
              clock.readInteger(QStringLiteral("Settings"), QStringLiteral("Background: "), 0));
    const int size = clock.readInteger(QStringLiteral("Settings"), QStringLiteral("Font Size: "), 0);
    EXPECT_GE(size, 8);
    EXPECT_LE(size, 36);

    const platform::IniFile news = platform::IniFile::load(factoryPath(QStringLiteral("news.ini")));
    for (const char* key : {"Updates", "Nasa", "Sky", "News", "NewsUS", "Sports", "SportsUS", "WeatherUK",
                            "Weather", "Currency", "TV", "TVUS", "History", "Finance", "FinanceUS", "Chronicle",
                            "Clothing", "Unit", "Convert", "Body", "CIA", "Getty"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(news.readString(QStringLiteral("Web"), QLatin1String(key)).startsWith(QStringLiteral("https://")));
    }
    // The shipped news names this very version, so no "new version" line shows.
    EXPECT_EQ(news.readString(QStringLiteral("Latest"), QStringLiteral("Version")), QStringLiteral("1.15"));
    EXPECT_EQ(news.readString(QStringLiteral("Latest"), QStringLiteral("Build")), QStringLiteral("1"));
    EXPECT_TRUE(QDate(news.readInteger(QStringLiteral("News"), QStringLiteral("Year:"), 0),
                      news.readInteger(QStringLiteral("News"), QStringLiteral("Month:"), 0),
                      news.readInteger(QStringLiteral("News"), QStringLiteral("Day:"), 0))
                    .isValid());

    for (const char* name : {"OVCLOCK.INI", "news.ini"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = readBytes(factoryPath(QLatin1String(name)));
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));   // CR LF throughout
    }
}

TEST(InstallationData, WebLinksAreDesktopLinkFiles)
{
    const QDir links(factoryPath(QStringLiteral("OV 2003 URLs")));
    const QStringList files = links.entryList({QStringLiteral("*.desktop")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString text = QString::fromUtf8(readBytes(links.filePath(name)));
        EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\nType=Link\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\nName=")));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\nURL=https://[^\\s]+\n"))));
    }
}

TEST(InstallationData, ResourcesLoadWithTheirSizes)
{
    ensureGuiApplication();
    app::initResources();
    for (const char* name : {"NADICON", "PADDAY", "PADTWI", "ZNIGHT", "ZDAY", "ZTWI", "NEWS", "BUSY_BEE",
                             "ZOOM_CURSOR"}) {
        SCOPED_TRACE(name);
        const QImage image(QStringLiteral(":/") + QLatin1String(name));
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_TRUE(image.hasAlphaChannel());
    }
    const QIcon icon = app::applicationIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(QImage(QStringLiteral(":/icons/orvane-%1.png").arg(size)).size(), QSize(size, size));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage drawn = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(drawn.size(), QSize(size, size));
        EXPECT_TRUE(drawn.hasAlphaChannel());
    }
    EXPECT_EQ(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40)); // a size between: the next one up, scaled
}
