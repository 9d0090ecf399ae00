/*
 * Writes visited fields into a JSON tree held in m_Root. m_Stack marks the container being filled:
 * Put adds to its top, and BeginArray or BeginObject pushes the new container until the matching
 * End call pops it.
 */
#include "engine/content/detail/JsonFieldWriter.h"

namespace engine {

using nlohmann::json;

JsonFieldWriter::JsonFieldWriter(std::function<std::string(Object*)> pathOf) : m_PathOf(std::move(pathOf)) {}

// An array's elements come with a null name and are appended. The returned reference stays good
// while its container is open, because the parent gets no new values until the child is popped.
json& JsonFieldWriter::Put(const char* name, json value) {
    json& top = *m_Stack.back();
    if (name == nullptr) {
        top.push_back(std::move(value));
        return top.back();
    }
    top[name] = std::move(value);
    return top[name];
}

void JsonFieldWriter::Field(const char* name, Quaternion& q) {
    Vector3 e = ToEuler(q);
    Put(name, json::array({e.x, e.y, e.z}));
}

void JsonFieldWriter::Field(const char* name, const ObjectRefSlot& ref) {
    Put(name, ref.current == nullptr ? json(nullptr) : json(m_PathOf(ref.current)));
}

size_t JsonFieldWriter::BeginArray(const char* name, size_t currentSize) {
    json& array = Put(name, json::array());
    m_Stack.push_back(&array);
    return currentSize;
}

bool JsonFieldWriter::BeginObject(const char* name) {
    json& object = Put(name, json::object());
    m_Stack.push_back(&object);
    return true;
}

}  // namespace engine
