#include "platform/qt_sound_player.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace platform {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {}

void QtSoundPlayer::play(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return;
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    m_effect->play();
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
