// Internal: reads a component's fields from a JSON object through its Visit.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

/// A fault the loader reports and carries on from (the field keeps its value).
struct ContentWarning {
    std::string key;
    std::string message;
};

/// A reference field waiting for the whole tree to exist.
struct RefFixup {
    ObjectRefSlot slot;
    std::string path;
    std::string key;
};

class JsonFieldReader final : public FieldVisitor {
public:
    /// key names the object for error messages ("children[1]/components[0] Door").
    JsonFieldReader(const nlohmann::json& object, std::string key, std::vector<RefFixup>& fixups);

    /// Throws ContentError for keys the visit never asked for (misspelt fields).
    void CheckAllKeysUsed(const std::set<std::string>& ignored) const;
    const std::vector<ContentWarning>& GetWarnings() const { return m_Warnings; }

    void Field(const char* name, bool& value) override;
    void Field(const char* name, int& value) override;
    void Field(const char* name, float& value) override;
    void Field(const char* name, std::string& value) override;
    void Field(const char* name, Vector2& value) override;
    void Field(const char* name, Vector3& value) override;
    void Field(const char* name, Vector4& value) override;
    void Field(const char* name, Quaternion& value) override;
    void Field(const char* name, Color& value) override;
    void Field(const char* name, const ObjectRefSlot& ref) override;
    /// A name of the enum, or its number (files written before the names).
    void Field(const char* name, int& value, const EnumNames& names) override;
    size_t BeginArray(const char* name, size_t currentSize) override;
    void EndArray() override;
    bool BeginObject(const char* name) override;
    void EndObject() override;

private:
    struct Frame {
        const nlohmann::json* node;  // null: absent in the file, visits change nothing
        bool isArray;
        size_t next = 0;
        std::string key;
        std::set<std::string> used;
    };

    /// The JSON value for the field, or null when the file leaves it out.
    const nlohmann::json* Lookup(const char* name, std::string& key);
    std::vector<float> Numbers(const nlohmann::json& j, const std::string& key, size_t minCount,
                               size_t maxCount);
    [[noreturn]] void Fail(const std::string& key, const std::string& message) const;
    void CheckFrame(const Frame& frame) const;

    std::vector<Frame> m_Stack;
    std::vector<RefFixup>& m_Fixups;
    std::vector<ContentWarning> m_Warnings;
};

}  // namespace engine
