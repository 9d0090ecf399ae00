/*
 * Turns each step's list of touching pairs into enter and exit callbacks by comparing it with the
 * list kept from the step before. Both lists are sorted by id pair, which the set differences
 * need. Callbacks run arbitrary component code, so references are checked again between calls.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/InvokeGuarded.h"
#include "engine/physics/detail/PhysicsProxy.h"

namespace engine::detail {

namespace {

bool Registered(engine::Collider* c) {
    return c != nullptr && PhysicsWorldAccess::Proxy(*c) != nullptr;
}

// Sends the callback to the components of the collider's object, and of its rigidbody's object.
void Deliver(engine::Collider& self, engine::Collider& other, bool enter) {
    GameObject* targets[2] = {&self.GetGameObject(), nullptr};
    if (Rigidbody* rb = self.GetAttachedRigidbody(); rb != nullptr && &rb->GetGameObject() != targets[0]) {
        targets[1] = &rb->GetGameObject();
    }
    Ref<engine::Collider> otherRef(&other);
    // The component list is read afresh on every pass because a callback may add or remove
    // components, and goRef ends the loop if the object itself goes away.
    for (GameObject* go : targets) {
        if (go == nullptr)
            continue;
        Ref<GameObject> goRef(go);
        for (size_t i = 0; goRef && i < go->GetAllComponents().size(); ++i) {
            Component& c = *go->GetAllComponents()[i];
            if (c.IsDestroying() || !otherRef)
                continue;
            if (enter) {
                InvokeHook(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
            } else {
                InvokeHook(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
            }
        }
    }
}

void DeliverPair(const Contact& contact, bool enter) {
    engine::Collider* a = contact.a.Get();
    engine::Collider* b = contact.b.Get();
    // A collider switched off by an earlier callback of this step hears nothing more.
    if (!Registered(a) || !Registered(b))
        return;
    // Both sides hear of a contact that happened, even if the first side switches itself off.
    Deliver(*a, *b, enter);
    // The first delivery may have destroyed either collider, so both are fetched again; only
    // existence is tested here, not registration.
    a = contact.a.Get();
    b = contact.b.Get();
    if (a == nullptr || b == nullptr)
        return;
    Deliver(*b, *a, enter);
}

}  // namespace

void ContactTracker::Update(std::vector<Contact> current) {
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    // With (1,2) and (1,5) kept and (1,5) and (3,4) current, (1,2) has exited, (3,4) has entered
    // and (1,5) gets no callback.
    std::vector<Contact> exited, entered;
    std::set_difference(m_Contacts.begin(), m_Contacts.end(), current.begin(), current.end(),
                        std::back_inserter(exited));
    std::set_difference(current.begin(), current.end(), m_Contacts.begin(), m_Contacts.end(),
                        std::back_inserter(entered));
    // The new list is stored before any callback runs, so a Drop made from a callback edits the
    // new state and leaves the two local lists being walked alone.
    m_Contacts = std::move(current);
    for (const Contact& c : exited)
        DeliverPair(c, false);
    for (const Contact& c : entered)
        DeliverPair(c, true);
}

// remove_if keeps the remaining pairs in order, so the list stays sorted for the next Update.
void ContactTracker::Drop(uint64_t id) {
    m_Contacts.erase(std::remove_if(m_Contacts.begin(), m_Contacts.end(),
                                    [id](const Contact& c) { return c.idA == id || c.idB == id; }),
                     m_Contacts.end());
}

}  // namespace engine::detail
