#include "platform/locale_paper.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <langinfo.h>
#include <string>

namespace platform {

namespace {

constexpr qint64 kPapersizeReadLimit = 4096;

QString paperOfSize(int widthMm, int heightMm)
{
    if (widthMm == 210 && heightMm == 297)
        return QStringLiteral("a4");
    if (widthMm == 216 && heightMm == 279)
        return QStringLiteral("letter");
    if (widthMm == 216 && heightMm == 356)
        return QStringLiteral("legal");
    return {};
}

bool isPlainLocale(const QString& name)
{
    return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX")
           || name.startsWith(QLatin1String("C."));
}

// "en_US.UTF-8@euro" -> "US".
QString territoryOf(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]+_([A-Za-z]+)"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

QString paperOfFile(const QString& text)
{
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QString word = line.section(QLatin1Char(' '), 0, 0).toLower();
        if (word == QLatin1String("a4") || word == QLatin1String("letter") || word == QLatin1String("legal"))
            return word;
        return {};
    }
    return {};
}

QString requestedLocale()
{
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return QString::fromLocal8Bit(value);
    }
    return {};
}

} // namespace

QString ChoosePaperName(const QString& localeName, const QString& requestedName, int widthMm, int heightMm,
                        const QString& papersizeText)
{
    if (!isPlainLocale(localeName)) {
        const QString fromLocale = paperOfSize(widthMm, heightMm);
        if (!fromLocale.isEmpty())
            return fromLocale;
    }
    const QString fromFile = paperOfFile(papersizeText);
    if (!fromFile.isEmpty())
        return fromFile;
    const QString territory = territoryOf(isPlainLocale(localeName) ? requestedName : localeName);
    if (territory == QLatin1String("US") || territory == QLatin1String("CA"))
        return QStringLiteral("letter");
    return QStringLiteral("a4");
}

QString LocalePaperName()
{
    // Only the paper category is touched, and it is put back as it was.
    const char* before = std::setlocale(LC_PAPER, nullptr);
    const std::string saved = before ? before : "C";
    const char* set = std::setlocale(LC_PAPER, "");
    QString localeName;
    int width = 0;
    int height = 0;
    if (set) {
        localeName = QString::fromLocal8Bit(set);
        // glibc answers these two with the number itself in the pointer.
        width = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
        height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    }
    std::setlocale(LC_PAPER, saved.c_str());

    QString papersize;
    QFile file(QStringLiteral("/etc/papersize"));
    if (file.open(QIODevice::ReadOnly))
        papersize = QString::fromLocal8Bit(file.read(kPapersizeReadLimit));
    return ChoosePaperName(localeName, requestedLocale(), width, height, papersize);
}

} // namespace platform
