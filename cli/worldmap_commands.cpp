// orvane-cli worldmap: the day/night world map of the Sundial page.

#include "worldmap_commands.h"
#include "program_setup.h"

#include "astro/astro_library.h"
#include "worldtime/home_sky.h"
#include "platform/program_folder.h"
#include "worldtime/world_map.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace cli {

std::vector<OptionSpec> worldMapOptions()
{
    return {{QStringLiteral("png"), true}};
}

bool writePng(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        printError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        printError(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        printError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

int runWorldMap(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("worldmap takes no arguments, only options")};
    const QString out = inv.value(QStringLiteral("png"));
    if (out.isEmpty())
        throw UsageError{QStringLiteral("--png FILE is needed")};
    const QDateTime now = ctx.now();
    std::optional<ProgramSetup> s = readHome(ctx);
    if (!s)
        return kExitStop;

    const QImage map = worldtime::LoadWorldMap(s->folder());
    if (map.isNull()) {
        printFileMissing(platform::resolvePath(s->folder(), QString::fromLatin1(worldtime::kWorldMapFileName)));
        return kExitStop;
    }
    if (!loadAstroModule(s->library(), s->folder(), true))
        return kExitStop;
    const worldtime::HomeSky& sky = s->context().sky();
    const platform::CivilDate date{now.date().year(), now.date().month(), now.date().day()};
    const QTime time = now.time();
    const std::optional<double> jd = sky.julianDate(date, time.hour(), time.minute(), time.second());
    if (!jd) {
        printError(QStringLiteral("the astronomy module takes no Julian date for %1")
                       .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        return kExitStop;
    }
    const bool inDst = sky.dstAt(date, time.hour());
    // The home's offset at that very moment: its zone's where it has one.
    const worldtime::HomeClockOffset offset =
        worldtime::HomeClockOffsetAt(s->home().zone, s->home().utcOffsetHours(), sky.dstMode(), now, inDst);

    int calls = 0;
    const worldtime::SunUpSampler module =
        worldtime::LibrarySunSampler(s->library(), *jd, offset.utcOffsetHours, offset.inDst);
    const worldtime::SunUpSampler counted = [&](int lat, int lon) {
        ++calls;
        return module(lat, lon);
    };
    worldtime::PixelDayGrid day =
        worldtime::StretchDayGrid(worldtime::SampleDayGrid(counted), map.width(), map.height());
    worldtime::MedianSmooth(day);
    const QImage shaded = worldtime::ShadeNight(map, day);
    if (!writePng(shaded, out))
        return kExitStop;

    qsizetype night = 0;
    for (const std::uint8_t d : day.day)
        night += d == 0 ? 1 : 0;
    const double nightPercent = day.day.empty() ? 0.0 : 100.0 * static_cast<double>(night) / static_cast<double>(day.day.size());
    const QString path = QFileInfo(out).absoluteFilePath();
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("png"), path},
                              {QStringLiteral("width"), shaded.width()},
                              {QStringLiteral("height"), shaded.height()},
                              {QStringLiteral("nightPercent"), nightPercent},
                              {QStringLiteral("moduleCalls"), calls},
                              {QStringLiteral("dstNow"), inDst}});
        return kExitOk;
    }
    printLine(QStringLiteral("%1: %2 x %3, night %4% of the pixels, %5 module calls")
                  .arg(path)
                  .arg(shaded.width())
                  .arg(shaded.height())
                  .arg(nightPercent, 0, 'f', 1)
                  .arg(calls));
    return kExitOk;
}

} // namespace cli
