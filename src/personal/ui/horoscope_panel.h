#pragma once
// The horoscope list: the twelve star signs and the "Horoscope" button that
// opens the chosen sign's daily horoscope page in the web browser. The
// site's base address is "Address: " of "Horoscope" in OV2002.INI.
//
// The window must place the panel, call setSign() with the "Starsign:"
// setting at start-up and connect signChosen(int) to store it.

#include "platform/url_opener.h"

#include <QWidget>

class QComboBox;
class QToolButton;

namespace platform {
class MessageBoxService;
}

namespace personal {

class HoroscopePanel final : public QWidget {
    Q_OBJECT
public:
    // The message boxes must outlive the panel.
    HoroscopePanel(QString programFolder, platform::MessageBoxService& boxes, QWidget* parent = nullptr);

    // 0 Capricorn ... 11 Sagittarius; other values choose Capricorn.
    void setSign(int index);
    [[nodiscard]] int sign() const;
    // The address the button opens; empty when no base address is set.
    [[nodiscard]] QString address() const;

    // Opens the page; tests replace it.
    platform::UrlOpener* urls = nullptr; // the desktop's handler; none: nothing is opened
    // The site's address as set in the running program (the Preferences
    // page); without it the address stored in OV2002.INI is used.
    const QString* siteAddress = nullptr;

signals:
    void signChosen(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openHoroscope();
    void updateButton();

    QString m_folder;
    platform::MessageBoxService& m_boxes;
    QComboBox* m_list = nullptr;
    QToolButton* m_button = nullptr;
};

} // namespace personal
