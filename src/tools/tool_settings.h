#pragma once
// What the user chose for the clocks and the desktop utilities. The application reads and writes them
// with its settings files.

#include <QString>

namespace tools {

// The look of the analog clocks.
struct ClockStyle {
    int face = 0;                  // face style
    int hands = 0;                 // hand style
    bool digits = false;           // "Show Digits"
    bool whiteText = false;        // "White Text"
    bool operator==(const ClockStyle&) const = default;
};

struct ToolSettings {
    ClockStyle clockStyle;
    bool deskClockOpened = false;  // the desk clock was open when the program last ended
    bool hideIcons = false;        // desktop icons hidden while the program runs
    bool restartPrompt = false;    // ask before restarting or turning off the computer
    // The Conversions page's web links.
    QString clothingAddress;       // "Clothing Sizes"
    QString unitAddress;           // "Unit Definitions"
    QString convertAddress;        // "More Conversions"
    QString bodyAddress;           // "Body Mass Index"
    QString currencyAddress;       // "Currency Converter"
    bool operator==(const ToolSettings&) const = default;
};

} // namespace tools
