// Component: a part of a GameObject, with the lifecycle hooks the frame loop calls.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

/// Inside a component class: names it for the registry, content files and Instantiate.
#define POLYPOD_COMPONENT(Type)                                                                     \
public:                                                                                             \
    static constexpr const char* kTypeName = #Type;                                                 \
    const char* GetTypeName() const override {                                                      \
        return kTypeName;                                                                           \
    }                                                                                               \
    std::unique_ptr<::engine::Component> CreateEmpty() const override {                             \
        return std::make_unique<Type>();                                                            \
    }                                                                                               \
    unsigned GetFrameHooks() const override {                                                       \
        return ::engine::FrameHooksOf<Type>(*this, &Type::Start, &Type::FixedUpdate, &Type::Update, \
                                            &Type::LateUpdate);                                     \
    }

class Component : public Object {
public:
    ~Component() override;

    virtual const char* GetTypeName() const = 0;
    /// A fresh component of the same type with default fields (Instantiate fills them in).
    virtual std::unique_ptr<Component> CreateEmpty() const = 0;
    /// Lists the fields that content sets and Instantiate copies.
    virtual void Visit(FieldVisitor&) {}

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// A dense index of the component's dynamic type, given when it is attached (engine lookups).
    int GetTypeIndex() const { return m_TypeIndex; }

    /// Whether the component itself is switched on (Behaviours can be switched off).
    virtual bool IsEnabled() const { return true; }
    /// Enabled, on an object active in a loaded scene, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return m_LiveEnabled; }

    /// The per-frame hooks (FrameHookBits) the component's class gives a body of its own; the
    /// frame loop passes the others by without touching the component.
    virtual unsigned GetFrameHooks() const;

    // Lifecycle hooks; all empty by default.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class ObjectLifecycle;
    friend struct LifecycleAccess;
    friend struct EngineAccess;
    GameObject* m_GameObject = nullptr;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_LiveEnabled = false;  // OnEnable ran and OnDisable has not
    int m_LiveIndex = -1;        // slot in the frame loop's list once awake
    bool m_Destroyed = false;    // OnDestroy ran
    int m_TypeIndex = -1;
};

enum FrameHookBits : unsigned {
    kStartHook = 1,
    kFixedUpdateHook = 2,
    kUpdateHook = 4,
    kLateUpdateHook = 8,
    kAllFrameHooks = 15,
};

namespace detail {
template <class Declaring>
constexpr unsigned HookBit(void (Declaring::*)(), unsigned bit) {
    return std::is_same_v<Declaring, Component> ? 0u : bit;
}
}  // namespace detail

/// The hooks that Type (not Component) declares. Only for an object of exactly that type: a
/// subclass that does not name itself may add hooks of its own, so it is given all of them.
template <class Type, class S, class F, class U, class L>
unsigned FrameHooksOf(const Type& self, void (S::*start)(), void (F::*fixed)(), void (U::*update)(),
                      void (L::*late)()) {
    if (typeid(self) != typeid(Type))
        return kAllFrameHooks;
    return detail::HookBit(start, kStartHook) | detail::HookBit(fixed, kFixedUpdateHook) |
           detail::HookBit(update, kUpdateHook) | detail::HookBit(late, kLateUpdateHook);
}

}  // namespace engine
