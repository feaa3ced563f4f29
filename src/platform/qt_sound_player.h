#pragma once
// WAV files through Qt Multimedia, in the sound module loaded on the first
// sound: a program that plays nothing never maps the audio system.

#include "platform/sound_player.h"

#include <QObject>

namespace platform {

class QtSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    // A missing or unreadable file is ignored; so is a computer without sound.
    void play(const QString& path) override;

    using PlayFunction = void (*)(const char* utf8Path);
    // Whether the sound module was found and loaded (known after the first sound).
    [[nodiscard]] bool moduleLoaded() const { return m_play != nullptr; }

private:
    bool m_triedModule = false;
    PlayFunction m_play = nullptr;
};

// Qt's audio back ends print their own lines on a computer without sound
// ("No audio device detected", "PulseAudioService: pa_context_connect()
// failed", ...). This replaces them with one plain line on standard error,
// said once per run; every other message passes on unchanged. Call once,
// early in main().
void QuietAudioBackendMessages();

} // namespace platform
