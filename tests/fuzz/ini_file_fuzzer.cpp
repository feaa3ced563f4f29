// Reads any bytes as an INI file and exercises every reading function.
#include "fuzz_files.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Put(QStringLiteral("OV2003.INI"), data, size);
    platform::IniFile ini = platform::IniFile::load(path);
    (void)ini.lines();
    for (const char* section : {"Settings", "News", "", "a"}) {
        const QString s = QString::fromLatin1(section);
        for (const char* key : {"Day:", "Version", "x", "a"}) {
            const QString k = QString::fromLatin1(key);
            (void)ini.contains(s, k);
            (void)ini.readString(s, k);
            (void)ini.readInteger(s, k, 7);
            (void)ini.readBool(s, k, true);
            (void)ini.readDate(s, k, QDate(2003, 1, 1));
        }
    }
    // A write and a delete after parsing keep the structure consistent.
    ini.writeString(QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"));
    ini.deleteKey(QStringLiteral("a"), QStringLiteral("a"));
    ini.deleteKey(QStringLiteral("Settings"), QStringLiteral("x"));
    (void)ini.lines();
    return 0;
}
