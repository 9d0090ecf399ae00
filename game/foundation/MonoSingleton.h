// MonoSingleton<T>: a behaviour with one lazily created instance that survives scene loads.
#pragma once

#include <mutex>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"

namespace game {

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    /// The one instance: an existing T of the loaded scenes, or else a new object named after the
    /// type that survives scene loads. OnInit runs once, when the instance is first taken.
    static T* inst() {
        if (T* live = m_inst.Get())
            return live;
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (!m_inst) {
            T* found = engine::FindObjectOfType<T>();
            if (found == nullptr) {
                engine::GameObject* object = engine::GameObject::Create(T::kTypeName);
                engine::DontDestroyOnLoad(object);
                found = object->AddComponent<T>();
            }
            m_inst = engine::Ref<T>(found);
            found->OnInit();
        }
        return m_inst.Get();
    }

    virtual void OnInit() {}

protected:
    static inline engine::Ref<T> m_inst;
    // Guards creation against re-entry (an OnInit that reads inst again).
    static inline std::recursive_mutex m_lock;
};

}  // namespace game
