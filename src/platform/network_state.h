#pragma once
// Whether the computer is on a network, as the system reports it.

namespace platform {

class NetworkState {
public:
    virtual ~NetworkState() = default;
    // True when the system reports a network connection (or cannot tell).
    [[nodiscard]] virtual bool up() const = 0;
};

// The system's network information backend (NetworkManager and the like).
class SystemNetworkState final : public NetworkState {
public:
    [[nodiscard]] bool up() const override;
};

} // namespace platform
