// orvane-cli clockface: the analog clock face painted as the control paints it.

#include "clock_commands.h"
#include "worldmap_commands.h"

#include "platform/date_time.h"
#include "tools/analog_clock_painter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

namespace cli {

namespace {

// The accepted range of --size in pixels, both ends included; a number outside it, or text that
// toInt cannot read, is a usage error that names the range and quotes the text given.
constexpr int kMinFaceSize = 16;
constexpr int kMaxFaceSize = 2000;

} // namespace

// Only --png and --size take a value; --24 and --digits are flags, and runClockFace checks them
// only with has().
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
    // Without --size the face gets the painter's default size. The same size is passed for width
    // and height, so the picture is always square.
    int size = tools::kClockFaceDefaultSize;
    if (inv.has(QStringLiteral("size"))) {
        bool ok = false;
        size = inv.value(QStringLiteral("size")).toInt(&ok);
        if (!ok || size < kMinFaceSize || size > kMaxFaceSize)
            throw UsageError{QStringLiteral("--size takes %1-%2 pixels, got \"%3\"")
                                 .arg(kMinFaceSize)
                                 .arg(kMaxFaceSize)
                                 .arg(inv.value(QStringLiteral("size")))};
    }
    // The time goes through the control's own day-count form, so that the
    // hands stand on the same second.
    const platform::DateTimeParts t = platform::decodeDateTime(platform::fromQDateTime(ctx.now()));
    // Only the hour, minute and second of the decoded moment reach the painter; the two leading
    // zeros are passed as they stand.
    const tools::ShownTime shown = tools::ShownTimeOf(0, 0, t.hour, t.minute, t.second);

    // The palette is used twice: once to build the standard style, and again as the painter's own
    // argument. Only the dial mode and the digits setting are changed from the standard style.
    const QPalette palette = QGuiApplication::palette();
    tools::ClockFaceStyle style = tools::StandardClockFaceStyle(palette, QGuiApplication::font());
    style.mode = inv.has(QStringLiteral("24")) ? tools::TAnalogClockMode::acmHours24
                                               : tools::TAnalogClockMode::acmHours12;
    style.showDigitsOnClock = inv.has(QStringLiteral("digits"));
    const QImage picture = tools::PaintClockPicture(size, size, style, palette, {shown});
    // When writing the picture fails, the command ends with exit 1 before any result line or JSON
    // object is printed.
    if (!writePng(picture, out))
        return kExitStop;

    // The reported time comes from the same shown time the hands were painted with, each part
    // zero-padded to two digits: 9, 5 and 3 give "09:05:03".
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(shown.hour, 2, 10, QLatin1Char('0'))
                             .arg(shown.minute, 2, 10, QLatin1Char('0'))
                             .arg(shown.second, 2, 10, QLatin1Char('0'));
    // The path is made absolute, so that the report names the written file whatever the working
    // directory was.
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
