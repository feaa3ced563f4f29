#include "personal/star_sign.h"

#include "calendar/calendar_arith.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

#include <array>

namespace personal {

const QStringList& StarSigns()
{
    static const QStringList kSigns = {"Capricorn", "Aquarius", "Pisces",  "Aries", "Taurus",  "Gemini",
                                       "Cancer",    "Leo",      "Virgo",   "Libra", "Scorpio", "Sagittarius"};
    return kSigns;
}

int StarSignIndex(int year, int dayOfYear)
{
    if (dayOfYear < 1 || dayOfYear > calendar::DaysInYear(year))
        return -1;
    // Last day of each sign in a common year, Capricorn's January part first.
    constexpr std::array<int, 12> kLastDay = {20, 50, 79, 110, 141, 172, 204, 235, 266, 296, 326, 355};
    const int day = calendar::LeapYear(year) && dayOfYear >= 61 ? dayOfYear - 1 : dayOfYear;
    for (int i = 0; i < kStarSignCount; ++i) {
        if (day <= kLastDay[static_cast<std::size_t>(i)])
            return i;
    }
    return 0; // 22 December on: Capricorn
}

QString StarSign(int year, int dayOfYear)
{
    const int index = StarSignIndex(year, dayOfYear);
    return index < 0 ? QString() : StarSigns().at(index);
}

QString HoroscopePage(int signIndex)
{
    if (signIndex < 0 || signIndex >= kStarSignCount)
        return {};
    return StarSigns().at(signIndex).toLower() + QLatin1String("dailyhoroscope");
}

QString HoroscopeAddress(const QString& baseAddress, int signIndex)
{
    const QString page = HoroscopePage(signIndex);
    const QString base = baseAddress.trimmed();
    if (base.isEmpty() || page.isEmpty())
        return {};
    const QLatin1String sign("{sign}");
    const QLatin1String pageKey("{page}");
    if (base.contains(sign, Qt::CaseInsensitive) || base.contains(pageKey, Qt::CaseInsensitive)) {
        QString address = base;
        address.replace(sign, StarSigns().at(signIndex).toLower(), Qt::CaseInsensitive);
        address.replace(pageKey, page, Qt::CaseInsensitive);
        return address;
    }
    return base + page + QLatin1String(".html");
}

QString NoHoroscopeSiteText()
{
    return QStringLiteral("No horoscope site is set."
                          "\rEnter the site's address on the Preferences page (Internet), or as \"Address: \" "
                          "in the [Horoscope] section of OV2002.INI.");
}

QString HoroscopeBaseAddress(const QString& programFolder)
{
    const platform::IniFile ini =
        platform::IniFile::load(platform::resolvePath(programFolder, QStringLiteral("OV2002.INI")));
    return ini.readString(QStringLiteral("Horoscope"), QStringLiteral("Address: "));
}

} // namespace personal
