// GameObject: a named node of the scene with one Transform and ordered components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ComponentCast.h"

namespace engine {

struct Scene;

class GameObject final : public Object {
public:
    /// A new, empty, active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    /// A new object outside every scene: a template that never wakes (content and tests build these).
    static GameObject* CreateTemplate(std::string name = "GameObject");

    /// The object at a scene path ("UIRoot/Root/MainPanel"): the first segment names a root object
    /// of a loaded scene, the rest a descendant. Inactive objects are found too.
    static GameObject* Find(std::string_view path);

    ~GameObject() override;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    Transform& GetTransform() const { return *m_Transform; }

    void SetActive(bool active);
    bool IsActiveSelf() const { return m_ActiveSelf; }
    /// Active itself and all its ancestors active (templates report their flags too).
    bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// In a loaded scene (not a template).
    bool IsInScene() const { return m_Scene != nullptr; }
    Scene* GetScene() const { return m_Scene; }
    /// A stamp that moves on whenever anything in this object's hierarchy (it and everything under
    /// it) is created, destroyed, moved in, out or among siblings, or gains or loses a component.
    /// Unique over the run, also across objects: a new object never takes up a freed one's stamp.
    uint64_t GetHierarchyVersion() const { return m_HierarchyVersion; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    /// Adds a component made elsewhere (the registry's factory).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_Components) {
            if (auto* t = detail::CastComponent<T>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_Components) {
            if (auto* t = detail::CastComponent<T>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : m_Transform->GetChildren()) {
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = m_Transform; t != nullptr; t = t->GetParent()) {
            if (T* c = t->GetGameObject().GetComponent<T>())
                return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return m_Components; }
    /// The first component that the predicate accepts (used to resolve typed references).
    Object* FindComponentWhere(bool (*accepts)(Object*)) const;

private:
    friend class ObjectLifecycle;
    friend struct LifecycleAccess;
    friend class Transform;
    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_ActiveInHierarchy)
            return;
        for (const auto& c : m_Components) {
            if (auto* t = detail::CastComponent<T>(c.get()))
                out.push_back(t);
        }
        for (Transform* child : m_Transform->GetChildren()) {
            child->GetGameObject().CollectInChildren(out, includeInactive);
        }
    }

    std::string m_Name;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    Scene* m_Scene = nullptr;
    uint64_t m_HierarchyVersion = 0;
    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;  // [0] is the Transform
};

template <class T>
T* Transform::FindComponent(std::string_view path) const {
    Transform* t = Find(path);
    return t != nullptr ? t->GetGameObject().GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_GameObject->GetComponentInParent<T>();
}

}  // namespace engine
