#pragma once
// Which month picture the Calendar page shows.

#include <QString>

namespace calendar {

// "Seasons_Nature_01\January.JPG" for picture set 1-3 (any other set is 1).
// South of the equator the picture of the month six months later is shown,
// so that January shows a summer picture there.
[[nodiscard]] QString MonthPictureName(int pictureSet, int month, double homeLatitudeNorthDeg);

// The picture is loaded again only when the month changes.
class MonthPictureState {
public:
    // True when `month` differs from the month shown; it becomes the shown month.
    [[nodiscard]] bool needsReload(int month)
    {
        if (month == m_shownMonth)
            return false;
        m_shownMonth = month;
        return true;
    }
    [[nodiscard]] int ShownPictureMonth() const { return m_shownMonth; }

private:
    int m_shownMonth = 0;
};

} // namespace calendar
