#include "platform/system_info.h"

#include <QFile>
#include <QStringList>

namespace platform {

namespace {

QString readSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // These files are a few kilobytes; more is not one of them.
    return QString::fromUtf8(f.read(1 << 20));
}

// A value of an os-release line: quoted with ' or ", backslash escapes inside "".
QString unquoted(const QString& raw)
{
    const QString v = raw.trimmed();
    if (v.size() >= 2 && v.front() == QLatin1Char('\'') && v.back() == QLatin1Char('\''))
        return v.mid(1, v.size() - 2);
    if (v.size() >= 2 && v.front() == QLatin1Char('"') && v.back() == QLatin1Char('"')) {
        QString out;
        const QString inner = v.mid(1, v.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
                ++i;
            out += inner[i];
        }
        return out;
    }
    return v;
}

} // namespace

QString SystemNameOf(const QString& osRelease)
{
    QString pretty, name, version;
    for (const QString& line : osRelease.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unquoted(line.mid(eq + 1)).simplified();
        if (key == QLatin1String("PRETTY_NAME"))
            pretty = value;
        else if (key == QLatin1String("NAME"))
            name = value;
        else if (key == QLatin1String("VERSION"))
            version = value;
    }
    if (!pretty.isEmpty())
        return pretty;
    if (!name.isEmpty())
        return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
    return QStringLiteral("Linux");
}

QString SystemName()
{
    QString text = readSmallFile(QStringLiteral("/etc/os-release"));
    if (text.isEmpty())
        text = readSmallFile(QStringLiteral("/usr/lib/os-release"));
    return SystemNameOf(text);
}

QString ProcessorOf(const QString& cpuinfo)
{
    QString model;
    int processors = 0;
    for (const QString& line : cpuinfo.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString key = line.left(colon).trimmed();
        if (key == QLatin1String("processor"))
            ++processors;
        else if (model.isEmpty() && (key == QLatin1String("model name") || key == QLatin1String("Model")))
            model = line.mid(colon + 1).simplified();
    }
    if (model.isEmpty())
        return {};
    return processors > 1 ? model + QStringLiteral(", %1 processors").arg(processors) : model;
}

QString Processor()
{
    return ProcessorOf(readSmallFile(QStringLiteral("/proc/cpuinfo")));
}

} // namespace platform
