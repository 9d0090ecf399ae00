// Callback: an event handler identified by its owner and its handler method, so a removal rebuilt
// from the same pair finds the registration.
#pragma once

#include <any>
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

/// The argument every event handler takes; the game always passes an empty one.
using ObjectArray = std::vector<std::any>;

class Callback {
public:
    /// The null callback (reported and skipped when triggered).
    Callback() = default;

    template <class T>
    Callback(T* owner, void (T::*handler)(const ObjectArray&)) {
        Bind(owner, handler, &InvokeMember<T, decltype(handler)>);
    }
    template <class T>
    Callback(T* owner, void (T::*handler)(const ObjectArray&) const) {
        Bind(owner, handler, &InvokeMember<T, decltype(handler)>);
    }
    /// A free function, without owner.
    Callback(void (*handler)(const ObjectArray&)) {
        if (handler == nullptr)
            return;
        StoreKey(handler);
        m_Invoke = &InvokeFree;
    }

    explicit operator bool() const { return m_Invoke != nullptr; }
    /// False once an owner that is an engine object has been freed; other owners count as alive.
    bool IsOwnerAlive() const { return !m_HasRef || static_cast<bool>(m_OwnerRef); }
    /// Calls the handler; a dead engine-object owner throws engine::DeadRefError.
    void operator()(const ObjectArray& param) const {
        if (!IsOwnerAlive())
            throw engine::DeadRefError();
        m_Invoke(*this, param);
    }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a.m_Invoke == b.m_Invoke && a.m_OwnerId == b.m_OwnerId && a.m_KeySize == b.m_KeySize &&
               std::memcmp(a.m_Key.data(), b.m_Key.data(), a.m_KeySize) == 0;
    }

private:
    // Member function pointers have no ordering or hashing, but the same pointer always has the
    // same bytes, which is all equality needs.
    static constexpr size_t kKeyCapacity = 4 * sizeof(void*);

    template <class T, class Handler>
    void Bind(T* owner, Handler handler, void (*invoke)(const Callback&, const ObjectArray&)) {
        if (owner == nullptr || handler == nullptr)
            return;
        m_Owner = const_cast<void*>(static_cast<const void*>(owner));
        m_OwnerId = m_Owner;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            m_OwnerRef = engine::Ref<engine::Object>(static_cast<engine::Object*>(owner));
            m_HasRef = true;
        }
        StoreKey(handler);
        m_Invoke = invoke;
    }
    template <class Handler>
    void StoreKey(Handler handler) {
        static_assert(sizeof(Handler) <= kKeyCapacity);
        std::memcpy(m_Key.data(), &handler, sizeof(Handler));
        m_KeySize = sizeof(Handler);
    }
    template <class Handler>
    Handler LoadKey() const {
        Handler handler;
        std::memcpy(&handler, m_Key.data(), sizeof(Handler));
        return handler;
    }
    template <class T, class Handler>
    static void InvokeMember(const Callback& self, const ObjectArray& param) {
        (static_cast<T*>(self.m_Owner)->*self.LoadKey<Handler>())(param);
    }
    static void InvokeFree(const Callback& self, const ObjectArray& param) {
        self.LoadKey<void (*)(const ObjectArray&)>()(param);
    }

    void* m_Owner = nullptr;
    const void* m_OwnerId = nullptr;
    engine::Ref<engine::Object> m_OwnerRef;
    bool m_HasRef = false;
    std::array<unsigned char, kKeyCapacity> m_Key{};
    size_t m_KeySize = 0;
    void (*m_Invoke)(const Callback&, const ObjectArray&) = nullptr;
};

}  // namespace game
