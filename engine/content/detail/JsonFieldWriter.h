// Internal: writes a component's fields as JSON through its Visit (the inverse of the reader).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

class JsonFieldWriter final : public FieldVisitor {
public:
    /// pathOf names a referenced object (its path from the dumped root, or "" when outside it).
    explicit JsonFieldWriter(std::function<std::string(Object*)> pathOf);
    nlohmann::json Take() { return std::move(m_Root); }

    void Field(const char* name, bool& value) override { Put(name, value); }
    void Field(const char* name, int& value) override { Put(name, value); }
    void Field(const char* name, float& value) override { Put(name, value); }
    void Field(const char* name, std::string& value) override { Put(name, value); }
    void Field(const char* name, Vector2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
    void Field(const char* name, Vector3& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z})); }
    void Field(const char* name, Vector4& v) override {
        Put(name, nlohmann::json::array({v.x, v.y, v.z, v.w}));
    }
    void Field(const char* name, Quaternion& q) override;
    void Field(const char* name, Color& c) override {
        Put(name, nlohmann::json::array({c.r, c.g, c.b, c.a}));
    }
    void Field(const char* name, const ObjectRefSlot& ref) override;
    /// The value's name; a number the enum does not name stays a number.
    void Field(const char* name, int& value, const EnumNames& names) override {
        const char* n = names.NameOf(value);
        Put(name, n != nullptr ? nlohmann::json(n) : nlohmann::json(value));
    }
    size_t BeginArray(const char* name, size_t currentSize) override;
    void EndArray() override { m_Stack.pop_back(); }
    bool BeginObject(const char* name) override;
    void EndObject() override { m_Stack.pop_back(); }

private:
    nlohmann::json& Put(const char* name, nlohmann::json value);

    nlohmann::json m_Root = nlohmann::json::object();
    std::vector<nlohmann::json*> m_Stack{&m_Root};
    std::function<std::string(Object*)> m_PathOf;
};

}  // namespace engine
