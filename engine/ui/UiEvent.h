// A UI event (a button's onClick, a joystick's value change): listeners are added with an owner and
// removed by owner; a listener whose owner was destroyed is dropped instead of called.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/InvokeGuarded.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// A listener without an owner; it stays until RemoveAllListeners.
    void AddListener(Handler handler) { m_Listeners.push_back({Ref<Object>(), false, std::move(handler)}); }
    void AddListener(Object* owner, Handler handler) {
        m_Listeners.push_back({Ref<Object>(owner), owner != nullptr, std::move(handler)});
    }
    /// Removes every listener the owner added.
    void RemoveListener(const Object* owner) {
        std::erase_if(m_Listeners, [&](const Listener& l) { return l.hasOwner && l.owner.Get() == owner; });
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(m_Listeners.size()); }

    /// Calls the listeners in the order they were added. A throwing listener is logged and the rest
    /// still run; listeners may add or remove listeners while being called.
    void Invoke(Args... args) {
        std::erase_if(m_Listeners, [](const Listener& l) { return l.hasOwner && !l.owner; });
        const std::vector<Listener> snapshot = m_Listeners;
        for (const Listener& l : snapshot) {
            if (l.hasOwner && !l.owner)
                continue;
            InvokeGuarded([&] { l.handler(args...); },
                          [] { return std::string("UI event listener failed: "); });
        }
    }

private:
    struct Listener {
        Ref<Object> owner;
        bool hasOwner;
        Handler handler;
    };
    std::vector<Listener> m_Listeners;
};

}  // namespace engine
