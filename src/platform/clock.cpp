#include "platform/clock.h"

#include "platform/now_text.h"

namespace platform {

std::optional<QDateTime> parseNow(const QString& text)
{
    // Blanks around the moment are Unicode's; the moment itself is ASCII.
    const std::optional<NowFields> f = ParseNowText(text.trimmed().toStdString());
    if (!f)
        return std::nullopt;
    return QDateTime(QDate(f->year, f->month, f->day), QTime(f->hour, f->minute, f->second));
}

SystemClock::SystemClock(QDateTime start) : m_start(std::move(start))
{
    m_elapsed.start();
}

QDateTime SystemClock::now() const
{
    if (m_start)
        return m_start->addMSecs(m_elapsed.elapsed());
    return QDateTime::currentDateTime();
}

ClockChoice clockFromEnvironment(const QString& overrideText)
{
    ClockChoice choice;
    const bool fromOption = !overrideText.isEmpty();
    const QString text = fromOption ? overrideText : qEnvironmentVariable("ORVANE_NOW");
    if (text.isEmpty()) {
        choice.clock = std::make_unique<SystemClock>();
        return choice;
    }
    const std::optional<QDateTime> moment = parseNow(text);
    if (!moment) {
        choice.error = QStringLiteral("invalid date and time \"%1\" (expected YYYY-MM-DD HH:MM:SS) in %2")
                           .arg(text, fromOption ? QStringLiteral("--now") : QStringLiteral("ORVANE_NOW"));
        return choice;
    }
    if (qEnvironmentVariableIntValue("ORVANE_NOW_RUNNING") != 0)
        choice.clock = std::make_unique<SystemClock>(*moment);
    else
        choice.clock = std::make_unique<FixedClock>(*moment);
    return choice;
}

} // namespace platform
