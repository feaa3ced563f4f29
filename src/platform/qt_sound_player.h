#pragma once
// WAV files through Qt Multimedia. The output device is opened on the first
// sound, so a program that plays nothing never touches the audio system.

#include "platform/sound_player.h"

#include <QObject>

class QSoundEffect;

namespace platform {

class QtSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    // A missing or unreadable file is ignored; so is a computer without sound.
    void play(const QString& path) override;

private:
    QSoundEffect* m_effect = nullptr;
};

// Qt's audio back ends print their own lines on a computer without sound
// ("No audio device detected", "PulseAudioService: pa_context_connect()
// failed", ...). This replaces them with one plain line on standard error,
// said once per run; every other message passes on unchanged. Call once,
// early in main().
void QuietAudioBackendMessages();

} // namespace platform
