#pragma once
// Star signs by day of the year, and the daily horoscope page of a sign.

#include <QString>
#include <QStringList>

namespace personal {

inline constexpr int kStarSignCount = 12;

// The twelve signs in the order of the horoscope list, "Capricorn" (0) to
// "Sagittarius" (11); the index is the "Starsign:" setting.
[[nodiscard]] const QStringList& StarSigns();

// Index 0-11 of the sign of a day of the year (1 January = 1), from the
// common-year table, days from 1 March on moved down one in leap years;
// -1 for a day outside the year.
[[nodiscard]] int StarSignIndex(int year, int dayOfYear);

// `StarSign`: the sign's name ("Pisces"); empty for a day outside the year.
[[nodiscard]] QString StarSign(int year, int dayOfYear);

// "capricorndailyhoroscope" ... "sagittariusdailyhoroscope"; empty for an
// index outside 0-11.
[[nodiscard]] QString HoroscopePage(int signIndex);

// The horoscope page's address. The site's address is either a pattern,
// where "{sign}" stands for the sign's name in small letters ("aries") and
// "{page}" for its page name ("ariesdailyhoroscope"), or a base address to
// which the page name and ".html" are added. Empty when no address is set or
// the index is outside 0-11.
[[nodiscard]] QString HoroscopeAddress(const QString& baseAddress, int signIndex);

// Said by the "Horoscope" button while no site is set.
[[nodiscard]] QString NoHoroscopeSiteText();

// The horoscope site's base address: key "Address: " of section "Horoscope"
// in OV2002.INI of the program folder; empty when it is not set.
[[nodiscard]] QString HoroscopeBaseAddress(const QString& programFolder);

} // namespace personal
