#include "platform/qt_sound_player.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace platform {

namespace {
constexpr char kSoundModule[] = "orvane-sound.so";

// The sound module beside the program (a build) or in the program's private
// library folder (an installed copy); null when neither loads.
QtSoundPlayer::PlayFunction loadSoundModule()
{
    const QString bin = QCoreApplication::applicationDirPath();
    const QStringList folders{bin, bin + QStringLiteral("/" ORVANE_SOUND_RELATIVE_DIR)};
    QString why;
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kSoundModule);
        if (!QFileInfo(path).isFile())
            continue;
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            why = QString::fromLocal8Bit(error ? error : "dlopen failed");
            continue;
        }
        if (auto* play = reinterpret_cast<QtSoundPlayer::PlayFunction>(dlsym(handle, "orvane_sound_play")))
            return play;
        why = QStringLiteral("%1 has no orvane_sound_play").arg(path);
        dlclose(handle);
    }
    std::fprintf(stderr, "Orvane 2003: the sound module %s cannot be loaded (%s); alarms and chimes are shown but not heard.\n",
                 kSoundModule, why.isEmpty() ? "not found" : why.toLocal8Bit().constData());
    return nullptr;
}
} // namespace

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {}

void QtSoundPlayer::play(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return;
    if (!m_triedModule) {
        m_triedModule = true;
        m_play = loadSoundModule();
    }
    if (m_play)
        m_play(file.absoluteFilePath().toUtf8().constData());
}

namespace {

QtMessageHandler g_previousHandler = nullptr;

bool isAudioBackendNoise(const QString& text)
{
    static const char* const kPrefixes[] = {"No audio device detected", "PulseAudioService:", "ALSA lib ",
                                            "pa_context_connect"};
    for (const char* prefix : kPrefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

void filterAudioMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg || type == QtDebugMsg || type == QtInfoMsg || type == QtCriticalMsg) {
        if (isAudioBackendNoise(text)) {
            static bool said = false;
            if (!said) {
                said = true;
                std::fputs("Orvane 2003: no sound device is available; alarms and chimes are shown but not heard.\n",
                           stderr);
            }
            return;
        }
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, text);
        return;
    }
    const QString line = qFormatLogMessage(type, context, text) + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void QuietAudioBackendMessages()
{
    QtMessageHandler previous = qInstallMessageHandler(filterAudioMessages);
    if (previous != filterAudioMessages)
        g_previousHandler = previous;
}

} // namespace platform
