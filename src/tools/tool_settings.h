#pragma once
// What the user chose for the clocks and the desktop utilities. The application reads and writes them
// with its settings files.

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
    bool operator==(const ToolSettings&) const = default;
};

} // namespace tools
