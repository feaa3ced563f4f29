#pragma once
// One running copy per user. The first copy claims the guard and listens;
// a later copy finds it taken, tells the first and leaves.

#include <functional>
#include <string>

namespace platform {

class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;
    // True when this is the only copy (it now holds the guard). False when
    // another copy holds it; that copy has then been told of this start.
    [[nodiscard]] virtual bool claim() = 0;
    // Called in the copy that holds the guard when another copy starts.
    std::function<void()> onAnotherStart;
    // The activation token the later copy's launcher gave it (empty when
    // none), set before onAnotherStart is called: the window system may
    // give the focus only to a window that shows one.
    std::string anotherStartToken;
};

class FakeInstanceGuard final : public InstanceGuard {
public:
    bool claim() override
    {
        if (anotherRunning) {
            ++notificationsSent;
            return false;
        }
        return true;
    }
    bool anotherRunning = false;
    int notificationsSent = 0;
};

} // namespace platform
