#include "platform/date_time.h"

#include <cmath>

namespace platform {

namespace {

constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Sunday 0 ... Saturday 6.
int sundayBasedWeekday(const DateTimeParts& p)
{
    return NameIndexOfWeekday(
        WeekdayFromDays(daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day))));
}

bool startsWithCI(QStringView text, qsizetype at, QLatin1String what)
{
    return text.mid(at).startsWith(what, Qt::CaseInsensitive);
}

} // namespace

TDateTime encodeDateTime(const DateTimeParts& p) noexcept
{
    const TDateTime date = encodeDate(p.year, p.month, p.day);
    const double time = (p.hour * 3600000.0 + p.minute * 60000.0 + p.second * 1000.0 + p.msec) / 86400000.0;
    return date < 0 ? date - time : date + time;
}

DateTimeParts decodeDateTime(TDateTime t) noexcept
{
    DateTimeParts p;
    if (!std::isfinite(t))
        return p;
    double whole = std::trunc(t);
    long long ms = std::llround(std::fabs(t - whole) * 86400000.0);
    if (ms >= 86400000) {
        // The fraction rounded up to the next midnight.
        ms -= 86400000;
        whole += t < 0 ? -1.0 : 1.0;
    }
    const CivilDate d = civilFromDays(static_cast<long long>(whole) + kDelphiEpochDays);
    p.year = d.year;
    p.month = d.month;
    p.day = d.day;
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    return p;
}

TDateTime fromQDateTime(const QDateTime& dt) noexcept
{
    const QDate d = dt.date();
    const QTime tm = dt.time();
    return encodeDateTime({d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second(), tm.msec()});
}

CivilDate CivilDateOf(const QDate& d)
{
    return {d.year(), d.month(), d.day()};
}

DateTimeParts DateTimePartsOf(const QDateTime& t)
{
    return {t.date().year(), t.date().month(), t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second(), t.time().msec()};
}

QDateTime toQDateTime(TDateTime t)
{
    const DateTimeParts p = decodeDateTime(t);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

QString formatDateTime(const QString& pattern, TDateTime t)
{
    return formatDateTime(pattern, decodeDateTime(t));
}

QString formatDateTime(const QString& pattern, const DateTimeParts& p)
{
    const QStringView f(pattern);
    // A 12-hour clock is used when the pattern holds an am/pm marker.
    const bool twelveHour = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    QString out;
    QChar lastToken;
    qsizetype i = 0;
    const qsizetype n = f.size();
    auto runLength = [&](QChar c) {
        qsizetype k = i;
        while (k < n && f[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar ch = f[i];
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const qsizetype close = f.indexOf(ch, i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += f.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        QChar token = ch.toLower();
        if (ch.isLetter()) {
            if (token == QLatin1Char('m') && lastToken == QLatin1Char('h'))
                token = QLatin1Char('n');
            lastToken = token;
        }
        if (token == QLatin1Char('a')) {
            if (startsWithCI(f, i, QLatin1String("am/pm"))) {
                const QStringView marker = f.mid(i, 5);
                const bool pm = p.hour >= 12;
                QString s = pm ? marker.mid(3, 2).toString() : marker.mid(0, 2).toString();
                out += s;
                i += 5;
                continue;
            }
            if (startsWithCI(f, i, QLatin1String("a/p"))) {
                out += p.hour >= 12 ? f[i + 2] : f[i];
                i += 3;
                continue;
            }
            if (startsWithCI(f, i, QLatin1String("ampm"))) {
                out += p.hour >= 12 ? QLatin1String("PM") : QLatin1String("AM");
                i += 4;
                continue;
            }
            out += ch;
            ++i;
            continue;
        }
        const qsizetype len = runLength(ch.toLower());
        if (ch.toLower() == QLatin1Char('d')) {
            switch (len) {
            case 1: out += QString::number(p.day); break;
            case 2: out += padded(p.day, 2); break;
            case 3: out += QLatin1String(kDayNames[sundayBasedWeekday(p)], 3); break;
            default: out += QLatin1String(kDayNames[sundayBasedWeekday(p)]); break;
            }
            i += std::min<qsizetype>(len, 4);
            continue;
        }
        if (token == QLatin1Char('m')) {
            switch (len) {
            case 1: out += QString::number(p.month); break;
            case 2: out += padded(p.month, 2); break;
            case 3: out += QLatin1String(kMonthNames[p.month - 1], 3); break;
            default: out += QLatin1String(kMonthNames[p.month - 1]); break;
            }
            i += std::min<qsizetype>(len, 4);
            continue;
        }
        if (token == QLatin1Char('n')) {
            // Minutes, written either as n/nn or as m/mm after an hour.
            out += len >= 2 ? padded(p.minute, 2) : QString::number(p.minute);
            i += std::min<qsizetype>(len, 2);
            continue;
        }
        if (token == QLatin1Char('y')) {
            out += len <= 2 ? padded(((p.year % 100) + 100) % 100, 2) : padded(p.year, 4);
            i += len;
            continue;
        }
        if (token == QLatin1Char('h')) {
            int h = p.hour;
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += len >= 2 ? padded(h, 2) : QString::number(h);
            i += std::min<qsizetype>(len, 2);
            continue;
        }
        if (token == QLatin1Char('s')) {
            out += len >= 2 ? padded(p.second, 2) : QString::number(p.second);
            i += std::min<qsizetype>(len, 2);
            continue;
        }
        if (token == QLatin1Char('z')) {
            out += len >= 3 ? padded(p.msec, 3) : QString::number(p.msec);
            i += std::min<qsizetype>(len, 3);
            continue;
        }
        out += ch;
        ++i;
    }
    return out;
}

} // namespace platform
