#pragma once

#include <memory>

namespace Oru {

/// Where a port plugs its own implementation of a platform interface in.
/// Without one, the local implementation is made on first use. Main thread.
template <class Interface, class Local>
class PortSlot {
public:
    static Interface& Current() {
        if (!Held()) {
            Held() = std::make_shared<Local>();
        }
        return *Held();
    }
    /// Null goes back to a fresh local implementation.
    static void Use(std::shared_ptr<Interface> port) { Held() = std::move(port); }

private:
    static std::shared_ptr<Interface>& Held() {
        static std::shared_ptr<Interface> held;
        return held;
    }
};

}  // namespace Oru
