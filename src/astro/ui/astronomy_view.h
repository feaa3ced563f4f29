#pragma once
// The Astronomy page: the lines of the home location's Sun and Moon, each
// centred at its own height over the user's picture, in white bold
// "OV Fixed Font 8"; the "Real-Time Astronomy" switch and the picture
// options ("Change ...", with the picture's thumbnail) in a small panel
// opened from the top right corner; two buttons in the bottom corners that
// open the "Sky" and "Nasa" web addresses.
//
// The window:
//  - owns the page model (an `AstronomyLineSource`) and calls `showLines()` after
//    every tick that refreshed it (the view shows the model's lines as they
//    are);
//  - gives the picture with `setPicture` (the "Astronomy Image" path, or
//    "Backgrounds\Mars.JPG" when that is missing) and stores the path of
//    `pictureChosen` as the "Astronomy Image" setting;
//  - keeps "Real-Time Astronomy" in step with `setRealTime` and connects
//    `realTimeChanged` to the setting, the model's `setRealTime(on, now)`
//    and `showLines()`;
//  - gives the two addresses of the news file with `setWebAddresses`.

#include "astro/astronomy_lines.h"
#include "astro/ui/page_picture.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;

namespace platform {
class MessageBoxService;
class UrlOpener;
}

namespace astro {

// The font the lines are written in, loaded by the program from OV5FONT.FON.
inline constexpr char kAstronomyFontFamily[] = "OV Fixed Font 8";
// The pixel size of a line: 11 for the orbital events, the age and the
// Moon's distance, 17 for the next phase, 13 for the others.
[[nodiscard]] int AstronomyLinePixelSize(AstronomyLine line);

class AstronomyView final : public QWidget {
    Q_OBJECT
public:
    AstronomyView(const AstronomyLineSource& model, platform::MessageBoxService* boxes, QWidget* parent = nullptr);

    // Copies the model's lines into the page.
    void showLines();
    [[nodiscard]] QLabel* lineLabel(AstronomyLine line) const;

    void setRealTime(bool on);
    [[nodiscard]] bool realTime() const;

    void setPicture(const QImage& picture);
    // The picture of the file at `path`, decoded only while the page is
    // shown (the thumbnail is made from it now).
    void setPictureFile(const QString& path);
    [[nodiscard]] const QImage& picture() const { return m_picture.image(); }
    // "Change ...": a ".jpg" picture becomes the page's picture and is
    // reported by `pictureChosen`; anything else is refused with "Not a
    // recognized file type!". True when set.
    bool changePicture();
    platform::FileDialogs* fileDialogs = nullptr; // the picture question; none: nothing is asked

    void setWebAddresses(const QUrl& sky, const QUrl& nasa);
    // Opens a web address from data after the safety check (a refusal is shown).
    void openAddress(const QUrl& address);
    // The desktop's handler for the web buttons; none: nothing is opened.
    platform::UrlOpener* urls = nullptr;

    // The picture options panel.
    void showOptions(bool on);
    [[nodiscard]] bool optionsShown() const;

signals:
    void realTimeChanged(bool on);
    void pictureChosen(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeWidgets();

    const AstronomyLineSource& m_model;
    platform::MessageBoxService* m_boxes = nullptr;
    std::array<QLabel*, kAstronomyLineCount> m_lines{};
    void showThumbnail(const QImage& picture);

    PagePicture m_picture;
    QUrl m_sky;
    QUrl m_nasa;
    QToolButton* m_skyButton = nullptr;
    QToolButton* m_nasaButton = nullptr;
    QToolButton* m_optionsButton = nullptr;
    QFrame* m_options = nullptr;
    QLabel* m_thumbnail = nullptr;
    QCheckBox* m_realTime = nullptr;
};

} // namespace astro
