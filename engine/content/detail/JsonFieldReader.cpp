/*
 * Reads typed values out of a parsed JSON object by key and leaves the caller's variable as it was
 * when the key is absent. A stack of frames tracks the object or array being read; Lookup works on
 * the top one, builds the key path for messages and notes which names were asked for. A wrong type
 * throws a ContentError with that path. Begin and End calls must pair up, and CheckAllKeysUsed
 * belongs after the last read, when a key neither read nor listed as ignored is an error.
 */
#include "engine/content/detail/JsonFieldReader.h"

#include "engine/content/detail/ContentError.h"

namespace engine {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(const json& object, std::string key, std::vector<RefFixup>& fixups)
    : m_Fixups(fixups) {
    // Holds a pointer into the JSON, not a copy, so the document must outlive the reader.
    m_Stack.push_back(Frame{&object, false, 0, std::move(key), {}});
}

void JsonFieldReader::Fail(const std::string& key, const std::string& message) const {
    throw ContentError(key, message);
}

const json* JsonFieldReader::Lookup(const char* name, std::string& key) {
    Frame& f = m_Stack.back();
    // A null node is an array that was absent: reads inside it find nothing, so the existing
    // elements keep their values.
    if (f.node == nullptr)
        return nullptr;
    // Array elements are read by position and name is ignored. The third read in "points" has the
    // key points[2]; past the end the position stays and nothing is found.
    if (f.isArray) {
        key = f.key + "[" + std::to_string(f.next) + "]";
        if (f.next >= f.node->size())
            return nullptr;
        return &(*f.node)[f.next++];
    }
    key = f.key.empty() ? std::string(name) : f.key + "." + name;
    // Noted even when the key is absent; only keys present in the JSON are checked against this
    // set.
    f.used.insert(name);
    auto it = f.node->find(name);
    return it == f.node->end() ? nullptr : &*it;
}

std::vector<float> JsonFieldReader::Numbers(const json& j, const std::string& key, size_t minCount,
                                            size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        Fail(key, "expected an array of " + std::to_string(minCount) +
                      (maxCount != minCount ? " to " + std::to_string(maxCount) : "") + " numbers");
    }
    std::vector<float> out;
    for (const json& e : j) {
        if (!e.is_number())
            Fail(key, "expected numbers in the array");
        out.push_back(e.get<float>());
    }
    return out;
}

void JsonFieldReader::Field(const char* name, bool& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    if (!j->is_boolean())
        Fail(key, "expected true or false");
    value = j->get<bool>();
}

void JsonFieldReader::Field(const char* name, int& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    // 3.0 is refused, as the parser stores it as a float, while a float field takes 3.
    if (!j->is_number_integer())
        Fail(key, "expected an integer");
    value = j->get<int>();
}

void JsonFieldReader::Field(const char* name, float& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    if (!j->is_number())
        Fail(key, "expected a number");
    value = j->get<float>();
}

void JsonFieldReader::Field(const char* name, std::string& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    if (!j->is_string())
        Fail(key, "expected a string");
    value = j->get<std::string>();
}

void JsonFieldReader::Field(const char* name, Vector2& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    auto n = Numbers(*j, key, 2, 2);
    value = {n[0], n[1]};
}

void JsonFieldReader::Field(const char* name, Vector3& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    auto n = Numbers(*j, key, 3, 3);
    value = {n[0], n[1], n[2]};
}

void JsonFieldReader::Field(const char* name, Vector4& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    auto n = Numbers(*j, key, 4, 4);
    value = {n[0], n[1], n[2], n[3]};
}

void JsonFieldReader::Field(const char* name, Quaternion& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    auto n = Numbers(*j, key, 3, 3);  // Euler degrees, as in the editor
    value = Euler(n[0], n[1], n[2]);
}

void JsonFieldReader::Field(const char* name, Color& value) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    if (j->is_string()) {
        if (!ParseHtmlColor(j->get<std::string>().c_str(), value))
            Fail(key, "expected a colour like \"#RRGGBB\"");
        return;
    }
    auto n = Numbers(*j, key, 3, 4);
    value = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

void JsonFieldReader::Field(const char* name, const ObjectRefSlot& ref) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    if (j->is_null()) {
        ref.Assign(nullptr);
        return;
    }
    if (!j->is_string())
        Fail(key, "expected an object path (a string) or null");
    // The slot is not assigned here. The path goes into the fixup list with its key, for a later
    // step to resolve; only null is settled at once.
    m_Fixups.push_back(RefFixup{ref, j->get<std::string>(), key});
}

void JsonFieldReader::Field(const char* name, int& value, const EnumNames& names) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j == nullptr)
        return;
    if (j->is_number_integer()) {
        value = j->get<int>();
        return;
    }
    if (!j->is_string())
        Fail(key, std::string("expected a ") + names.type + " name or an integer");
    const std::string given = j->get<std::string>();
    if (names.ValueOf(given, value))
        return;
    // A misspelt name costs the field, not the whole file: it keeps the value it had.
    std::string known;
    for (const EnumName& e : names.values)
        known += (known.empty() ? "" : ", ") + std::string(e.name);
    // A kept value without a name is shown as its number.
    const char* kept = names.NameOf(value);
    m_Warnings.push_back({key, "unknown " + std::string(names.type) + " '" + given + "' (" + known +
                                   "); keeps the default " +
                                   (kept != nullptr ? kept : std::to_string(value))});
}

size_t JsonFieldReader::BeginArray(const char* name, size_t currentSize) {
    std::string key;
    const json* j = Lookup(name, key);
    if (j != nullptr && !j->is_array())
        Fail(key, "expected an array");
    // Pushed even when the array is absent, so the caller can call EndArray in either case.
    // Returning currentSize then keeps its loop on the elements it has: 4 elements and no key
    // gives 4, an empty array gives 0.
    m_Stack.push_back(Frame{j, true, 0, key, {}});
    return j == nullptr ? currentSize : j->size();
}

void JsonFieldReader::EndArray() {
    m_Stack.pop_back();
}

bool JsonFieldReader::BeginObject(const char* name) {
    std::string key;
    const json* j = Lookup(name, key);
    // Nothing is pushed when the object is absent, so EndObject may be called only after true.
    if (j == nullptr)
        return false;
    if (!j->is_object())
        Fail(key, "expected an object");
    m_Stack.push_back(Frame{j, false, 0, key, {}});
    return true;
}

void JsonFieldReader::EndObject() {
    // The fields must all be read by now, as any key not asked for fails. EndArray has no such
    // check: elements have no names, and its node may be null.
    CheckFrame(m_Stack.back());
    m_Stack.pop_back();
}

void JsonFieldReader::CheckFrame(const Frame& frame) const {
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        if (frame.used.count(it.key()) == 0) {
            Fail(frame.key.empty() ? it.key() : frame.key + "." + it.key(),
                 "unknown field '" + it.key() + "'");
        }
    }
}

void JsonFieldReader::CheckAllKeysUsed(const std::set<std::string>& ignored) const {
    // The front frame is the object given to the constructor. ignored lists keys it may hold that
    // are not read through this reader.
    const Frame& f = m_Stack.front();
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        if (f.used.count(it.key()) == 0 && ignored.count(it.key()) == 0) {
            Fail(f.key, "unknown field '" + it.key() + "'");
        }
    }
}

}  // namespace engine
