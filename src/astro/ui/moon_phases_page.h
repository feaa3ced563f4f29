#pragma once
// The Moon Phases page: fifteen phase slots over the user's picture, either
// the principal phases of the shown month and the two after it (the month
// view, five slots a month) or the full moons of the shown year (the year
// view). A click on a filled slot moves the calendar to its date.
//
// The window:
//  - gives the phases with `setPhaseSource` (the home sky's phase source in
//    the 12/24-hour setting) and again when the home or that setting changes;
//  - calls `showMonth(month, year)` after every change of the selected date
//    (the page redraws the view it shows);
//  - connects `dateChosen` to: select that date, show the Calendar page and
//    run the date refresh;
//  - gives the page its picture with `setPicture` (the "Moon Phase Image"
//    path, or "Backgrounds\Lunar Surface.JPG" when that is missing) and
//    stores the path of `pictureChosen` as the "Moon Phase Image" setting.

#include "astro/moon_phase_display.h"
#include "astro/ui/page_picture.h"
#include "platform/date_time.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;
class QToolButton;

namespace platform {
class MessageBoxService;
}

namespace astro {

class MoonPhasesPage final : public QWidget {
    Q_OBJECT
public:
    // `programFolder`: where the phase pictures ("Backgrounds\MOON3.BMP" ...)
    // are read from. `boxes` shows the picture dialog's refusal.
    MoonPhasesPage(QString programFolder, platform::MessageBoxService* boxes, QWidget* parent = nullptr);

    void setPhaseSource(MonthPhaseSource source, bool use24h);
    // The calendar's month and year; redraws the view shown.
    void showMonth(int month, int year);

    // `MoonMiddle` + `MoonPhaseDisplayB`: the month view.
    void MoonMiddle();
    // `MoonLeft` + `MoonPhaseDisplayC`: the year view.
    void MoonLeft();
    [[nodiscard]] bool yearView() const { return m_yearView; }

    // `SelectMoonWindow`: a click on slot 1-15; emits `dateChosen` for a
    // filled slot, does nothing for an empty one.
    void SelectMoonWindow(int index);

    [[nodiscard]] const MoonPhaseSlots& shownSlots() const { return m_slots; }
    // The four text lines of slot 1-15 as shown.
    [[nodiscard]] QStringList slotTexts(int index) const;

    void setPicture(const QImage& picture);
    // The picture of the file at `path`, decoded only while the page is
    // shown (the thumbnail is made from it now).
    void setPictureFile(const QString& path);
    [[nodiscard]] const QImage& picture() const { return m_picture.image(); }
    // "Change ...": asks `fileDialogs` for a file in the Backgrounds folder; a
    // ".jpg" picture becomes the page's picture and is reported by
    // `pictureChosen`. True when set.
    bool changePicture();
    platform::FileDialogs* fileDialogs = nullptr; // none: nothing is asked

signals:
    void dateChosen(const platform::CivilDate& date);
    void pictureChosen(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SlotWidgets {
        QWidget* frame = nullptr;
        QLabel* picture = nullptr;
        std::array<QLabel*, 4> lines{};
    };
    void redraw();
    void showSlots();
    [[nodiscard]] QPixmap phasePicture(const QString& programName);

    QString m_folder;
    platform::MessageBoxService* m_boxes = nullptr;
    MonthPhaseSource m_source;
    bool m_use24h = false;
    int m_month = 1;
    int m_year = 2003;
    bool m_yearView = false;
    MoonPhaseSlots m_slots{};
    std::array<SlotWidgets, kMoonPhaseSlotCount> m_slotWidgets{};
    QHash<QString, QPixmap> m_pictures;
    void showThumbnail(const QImage& picture);

    PagePicture m_picture;
    QLabel* m_caption = nullptr;
    QLabel* m_thumbnail = nullptr;
    QToolButton* m_monthButton = nullptr;
    QToolButton* m_yearButton = nullptr;
};

} // namespace astro
