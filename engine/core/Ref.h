// Ref<T>: a weak handle to an engine object that goes dead when the object is freed.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class DeadRefError : public std::logic_error {
public:
    DeadRefError() : std::logic_error("dereferenced a Ref whose object was destroyed") {}
};

// Pairs the block shared with the object and a typed pointer. Nothing clears the pointer when the
// object is freed, so it must be read through Get, which checks the block first.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr) {
            m_Block = static_cast<Object*>(object)->GetRefBlock();
            m_Pointer = object;
        }
    }
    // Converting a dead Ref gives an empty one, since it goes through Get.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    /// The object, or nullptr once it has been freed.
    T* Get() const { return m_Block && m_Block->object ? m_Pointer : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = Get();
        if (p == nullptr)
            throw DeadRefError();
        return *p;
    }
    void Reset() {
        m_Block.reset();
        m_Pointer = nullptr;
    }

    template <class U>
    Ref<U> Cast() const {
        // An object of another type and a dead Ref both give an empty result.
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Compares what is still alive: two dead Refs are equal, whatever they once pointed at.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    // Keeps the block alive, not the object.
    std::shared_ptr<RefBlock> m_Block;
    T* m_Pointer = nullptr;
};

}  // namespace engine
