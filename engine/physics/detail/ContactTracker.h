// Internal: the trigger contacts from one physics step to the next, and their delivery. The order
// is a contract the game relies on: all exits before all enters, pairs by instance id, each pair
// to both sides' components (a collider switched off by an earlier callback hears nothing more).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace engine::detail {

struct Contact {
    uint64_t idA = 0, idB = 0;  // idA < idB
    Ref<engine::Collider> a, b;
    bool operator<(const Contact& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool operator==(const Contact& o) const { return idA == o.idA && idB == o.idB; }
};

class ContactTracker {
public:
    /// This step's touching trigger pairs (any order, repeats allowed, each with idA < idB): the
    /// pairs that ended get OnTriggerExit, then the new ones OnTriggerEnter.
    void Update(std::vector<Contact> current);
    /// Forgets the pairs of a collider that leaves the world, without an exit callback.
    void Drop(uint64_t id);
    void Clear() { m_Contacts.clear(); }

private:
    std::vector<Contact> m_Contacts;  // sorted
};

}  // namespace engine::detail
