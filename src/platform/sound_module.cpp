// The sound module (orvane-sound.so): WAV files through Qt Multimedia, behind
// a C entry point that the window loads with dlopen on its first sound. Qt
// Multimedia brings the audio system's client and its codecs with it; kept
// out of the window's own links, a window that plays nothing never maps them.

#include <QCoreApplication>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

extern "C" __attribute__((visibility("default"))) void orvane_sound_play(const char* utf8Path)
{
    // One effect for the program's life, owned by the application so that it
    // goes before Qt does; a new sound replaces the one still playing.
    static QSoundEffect* effect = nullptr;
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(QString::fromUtf8(utf8Path)));
    effect->play();
}
