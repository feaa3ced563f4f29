// orvane-cli clockface: the analog clock control drawn offscreen.

#include "clock_commands.h"
#include "worldmap_commands.h"

#include "platform/clock.h"
#include "tools/ui/analog_clock.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace cli {

namespace {

constexpr int kMinFaceSize = 16;
constexpr int kMaxFaceSize = 2000;

} // namespace

std::vector<OptionSpec> clockFaceOptions()
{
    return {{QStringLiteral("png"), true},
            {QStringLiteral("size"), true},
            {QStringLiteral("24"), false},
            {QStringLiteral("digits"), false}};
}

int runClockFace(Context& ctx)
{
    const Invocation& inv = ctx.invocation();
    if (!inv.positional.isEmpty())
        throw UsageError{QStringLiteral("clockface takes no arguments, only options")};
    const QString out = inv.value(QStringLiteral("png"));
    if (out.isEmpty())
        throw UsageError{QStringLiteral("--png FILE is needed")};
    int size = tools::TAnalogClock::kDefaultSize;
    if (inv.has(QStringLiteral("size"))) {
        bool ok = false;
        size = inv.value(QStringLiteral("size")).toInt(&ok);
        if (!ok || size < kMinFaceSize || size > kMaxFaceSize)
            throw UsageError{QStringLiteral("--size takes %1-%2 pixels, got \"%3\"")
                                 .arg(kMinFaceSize)
                                 .arg(kMaxFaceSize)
                                 .arg(inv.value(QStringLiteral("size")))};
    }
    const platform::FixedClock clock(ctx.now());

    tools::TAnalogClock face;
    face.setClock(&clock);
    face.setMode(inv.has(QStringLiteral("24")) ? tools::TAnalogClockMode::acmHours24
                                               : tools::TAnalogClockMode::acmHours12);
    face.setShowDigitsOnClock(inv.has(QStringLiteral("digits")));
    face.resize(size, size);
    const QImage picture = face.grab().toImage();
    if (!writePng(picture, out))
        return kExitStop;

    const tools::ShownTime shown = face.shownTime();
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(shown.hour, 2, 10, QLatin1Char('0'))
                             .arg(shown.minute, 2, 10, QLatin1Char('0'))
                             .arg(shown.second, 2, 10, QLatin1Char('0'));
    const QString path = QFileInfo(out).absoluteFilePath();
    if (ctx.json()) {
        printJson(QJsonObject{{QStringLiteral("png"), path},
                              {QStringLiteral("width"), picture.width()},
                              {QStringLiteral("height"), picture.height()},
                              {QStringLiteral("time"), time}});
        return kExitOk;
    }
    printLine(QStringLiteral("%1: %2 x %3, %4").arg(path).arg(picture.width()).arg(picture.height()).arg(time));
    return kExitOk;
}

} // namespace cli
