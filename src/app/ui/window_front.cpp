#include "app/ui/window_front.h"

#include "app/ui/main_window.h"
#include "platform/instance_guard.h"
#include "platform/window_system.h"

namespace app {

void AnswerAnotherStart(platform::InstanceGuard& guard, TForm1& window)
{
    guard.onAnotherStart = [&guard, &window] {
        window.Details1Click();
        platform::BringToFront(window.windowHandle(), guard.anotherStartToken);
    };
}

} // namespace app
