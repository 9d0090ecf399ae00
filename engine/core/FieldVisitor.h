// FieldVisitor: one visit of a component's fields serves loading from content, copying in
// Instantiate and printing. A component lists its fields once in Visit().
#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class FieldVisitor;

/// A reference field seen through the visitor: read, written and matched by type.
struct ObjectRefSlot {
    Object* current = nullptr;
    /// True when the object (a GameObject or a component) fits the field's type.
    bool (*accepts)(Object*) = nullptr;
    void* field = nullptr;
    void (*assign)(void* field, Object* value) = nullptr;

    void Assign(Object* value) const { assign(field, value); }
};

template <class T>
ObjectRefSlot MakeRefSlot(Ref<T>& ref) {
    return ObjectRefSlot{
        static_cast<Object*>(ref.Get()), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }, &ref,
        [](void* field, Object* value) { *static_cast<Ref<T>*>(field) = Ref<T>(dynamic_cast<T*>(value)); }};
}

template <class T>
concept Visitable = requires(T& t, FieldVisitor& v) {
    t.Visit(v);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // A null name means "the current array element".
    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, int& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;
    virtual void Field(const char* name, Vector2& value) = 0;
    virtual void Field(const char* name, Vector3& value) = 0;
    virtual void Field(const char* name, Vector4& value) = 0;
    virtual void Field(const char* name, Quaternion& value) = 0;
    virtual void Field(const char* name, Color& value) = 0;
    virtual void Field(const char* name, const ObjectRefSlot& ref) = 0;
    /// An enum field as its number; readers and writers of content use the names.
    virtual void Field(const char* name, int& value, const EnumNames& /*names*/) { Field(name, value); }
    /// Starts an array; returns the element count to visit (the reader's length, or currentSize).
    virtual size_t BeginArray(const char* name, size_t currentSize) = 0;
    virtual void EndArray() = 0;
    /// Starts a nested record; false when the reader has none under that name (skip it).
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        Visit(name, value);
    }

private:
    void Visit(const char* name, bool& v) { Field(name, v); }
    void Visit(const char* name, int& v) { Field(name, v); }
    void Visit(const char* name, float& v) { Field(name, v); }
    void Visit(const char* name, std::string& v) { Field(name, v); }
    void Visit(const char* name, Vector2& v) { Field(name, v); }
    void Visit(const char* name, Vector3& v) { Field(name, v); }
    void Visit(const char* name, Vector4& v) { Field(name, v); }
    void Visit(const char* name, Quaternion& v) { Field(name, v); }
    void Visit(const char* name, Color& v) { Field(name, v); }
    void Visit(const char* name, double& v) {
        float f = static_cast<float>(v);
        Field(name, f);
        v = f;
    }
    template <class E>
    requires std::is_enum_v<E>
    void Visit(const char* name, E& v) {
        static_assert(NamedEnum<E>, "an enum field needs EnumNamesOf (engine/core/EnumNames.h)");
        int i = static_cast<int>(v);
        Field(name, i, EnumNamesOf(v));
        v = static_cast<E>(i);
    }
    template <class T>
    void Visit(const char* name, Ref<T>& ref) {
        Field(name, MakeRefSlot(ref));
    }
    template <Visitable T>
    void Visit(const char* name, T& record) {
        if (BeginObject(name)) {
            record.Visit(*this);
            EndObject();
        }
    }
    template <class T>
    void Visit(const char* name, std::vector<T>& list) {
        size_t n = BeginArray(name, list.size());
        list.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = list[i];
                Visit(nullptr, b);
                list[i] = b;
            } else {
                Visit(nullptr, list[i]);
            }
        }
        EndArray();
    }
};

}  // namespace engine
