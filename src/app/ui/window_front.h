#pragma once
// The running copy's answer to another start of the program.

namespace platform {
class InstanceGuard;
}

namespace app {

class TForm1;

// When another copy starts (it says the program is already running and
// leaves), `window` comes to the front: out of the tray, out of its
// minimized state, raised and given the focus as far as the window system
// allows. `guard` and `window` must outlive each other's use here.
void AnswerAnotherStart(platform::InstanceGuard& guard, TForm1& window);

} // namespace app
