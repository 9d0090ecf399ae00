/*
 * Builds, finds and tears down scene nodes, and tells ObjectLifecycle about attached components,
 * activation changes and freed objects. A node owns its components, with the Transform in slot 0
 * from construction on, while scenes and parent transforms refer to nodes by raw pointer. Deleting
 * a node therefore has to delete its children explicitly.
 */
#include "engine/core/GameObject.h"

#include "engine/core/detail/ObjectLifecycle.h"

namespace engine {

GameObject::GameObject(std::string name)
    : m_Name(std::move(name)), m_HierarchyVersion(ObjectLifecycle::NextHierarchyVersion()) {
    // The Transform does not go through Attach, so its owner and type index are set by hand here
    // and OnAttached is not called for it.
    auto transform = std::make_unique<Transform>();
    transform->m_GameObject = this;
    static const int transformIndex = detail::ComponentTypeIndex(typeid(Transform));
    transform->m_TypeIndex = transformIndex;
    m_Transform = transform.get();
    m_Components.push_back(std::move(transform));
}

GameObject* GameObject::Create(std::string name) {
    auto* go = new GameObject(std::move(name));
    Scene& scene = ObjectLifecycle::ActiveScene();
    // The scene keeps only a raw pointer, and the caller is not handed ownership. Setting m_Scene
    // is what makes IsInScene true; CreateTemplate leaves it null.
    go->m_Scene = &scene;
    scene.roots.push_back(go);
    ObjectLifecycle::NoteHierarchyChange(*go);
    return go;
}

GameObject* GameObject::CreateTemplate(std::string name) {
    auto* go = new GameObject(std::move(name));
    ObjectLifecycle::AddTemplateRoot(*go);
    return go;
}

GameObject::~GameObject() {
    ObjectLifecycle::NoteFreed(*this);
    // Children go first so that no child outlives the transform it hangs under.
    m_Transform->m_Walked.clear();
    // Each child is unlinked before its deletion, and the list is read afresh every round because
    // a child's teardown may change it.
    while (!m_Transform->m_Children.empty()) {
        Transform* child = m_Transform->m_Children.back();
        m_Transform->m_Children.pop_back();
        child->m_Parent = nullptr;
        delete &child->GetGameObject();
    }
    m_Transform->m_Walked.clear();  // a pose let go of in there may have put a child back
    // Removes components last to first and leaves the Transform until the end, so the others can
    // still reach it while being destroyed.
    while (m_Components.size() > 1)
        m_Components.pop_back();
    m_Components.clear();
}

GameObject* GameObject::Find(std::string_view path) {
    // "UIRoot/Root/MainPanel" splits into "UIRoot" and "Root/MainPanel". Without a slash, or with
    // only a trailing one, rest is empty and the root itself is the answer.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* scene : {&ObjectLifecycle::ActiveScene(), &ObjectLifecycle::PersistentScene()}) {
        for (GameObject* root : scene->roots) {
            if (root->m_Name != rootName || root->IsDestroying())
                continue;
            if (rest.empty())
                return root;
            // A root that lacks the descendant does not end the search; another root of the same
            // name may have it. The active scene is searched before the persistent one.
            if (Transform* t = root->m_Transform->Find(rest))
                return &t->GetGameObject();
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    ObjectLifecycle::RefreshActive(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_GameObject = this;
    // Needs a non-null component. typeid sees the dynamic type, so one made by a registry factory
    // is indexed by its real class. Owner, index and list entry are all in place before OnAttached
    // runs.
    raw->m_TypeIndex = detail::ComponentTypeIndex(typeid(*raw));
    m_Components.push_back(std::move(component));
    ObjectLifecycle::NoteHierarchyChange(*this);
    ObjectLifecycle::OnAttached(*raw);
    return raw;
}

Object* GameObject::FindComponentWhere(bool (*accepts)(Object*)) const {
    for (const auto& c : m_Components) {
        if (accepts(c.get()))
            return c.get();
    }
    return nullptr;
}

}  // namespace engine
