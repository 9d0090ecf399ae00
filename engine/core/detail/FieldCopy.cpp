/*
 * Copies fields by visiting two components in turn: Recorder appends each source value to a flat
 * list, and Player reads that list back into the destination. Values are matched by position
 * alone, as field names are ignored, so both visits must report the same fields in the same order.
 */
#include "engine/core/detail/FieldCopy.h"

#include <variant>
#include <vector>

namespace engine {

namespace {

using Value = std::variant<bool, int, float, std::string, Vector2, Vector3, Vector4, Quaternion, Color,
                           Object*, size_t>;

class Recorder final : public FieldVisitor {
public:
    std::vector<Value> values;

    void Field(const char*, bool& v) override { values.emplace_back(v); }
    void Field(const char*, int& v) override { values.emplace_back(v); }
    void Field(const char*, float& v) override { values.emplace_back(v); }
    void Field(const char*, std::string& v) override { values.emplace_back(v); }
    void Field(const char*, Vector2& v) override { values.emplace_back(v); }
    void Field(const char*, Vector3& v) override { values.emplace_back(v); }
    void Field(const char*, Vector4& v) override { values.emplace_back(v); }
    void Field(const char*, Quaternion& v) override { values.emplace_back(v); }
    void Field(const char*, Color& v) override { values.emplace_back(v); }
    void Field(const char*, const ObjectRefSlot& ref) override { values.emplace_back(ref.current); }
    // The size goes into the same list, ahead of the elements, so that Player can set the
    // destination's length before reading them.
    size_t BeginArray(const char*, size_t currentSize) override {
        values.emplace_back(currentSize);
        return currentSize;
    }
    void EndArray() override {}
    bool BeginObject(const char*) override { return true; }
    void EndObject() override {}
};

// Keeps references to the list and to remap, so both must outlive the player.
class Player final : public FieldVisitor {
public:
    Player(const std::vector<Value>& values, const std::function<Object*(Object*)>& remap)
        : m_Values(values), m_Remap(remap) {}

    void Field(const char*, bool& v) override { Take(v); }
    void Field(const char*, int& v) override { Take(v); }
    void Field(const char*, float& v) override { Take(v); }
    void Field(const char*, std::string& v) override { Take(v); }
    void Field(const char*, Vector2& v) override { Take(v); }
    void Field(const char*, Vector3& v) override { Take(v); }
    void Field(const char*, Vector4& v) override { Take(v); }
    void Field(const char*, Quaternion& v) override { Take(v); }
    void Field(const char*, Color& v) override { Take(v); }
    void Field(const char*, const ObjectRefSlot& ref) override {
        Object* o = nullptr;
        Take(o);
        // remap is not called for a null reference. A remapped object that the slot does not
        // accept is assigned as null.
        if (o != nullptr)
            o = m_Remap(o);
        ref.Assign(o != nullptr && ref.accepts(o) ? o : nullptr);
    }
    // Ignores the destination's size and returns the recorded one: a source of 3 elements over an
    // empty array gives 3, and the next entries are those elements.
    size_t BeginArray(const char*, size_t) override {
        size_t n = 0;
        Take(n);
        return n;
    }
    void EndArray() override {}
    bool BeginObject(const char*) override { return true; }
    void EndObject() override {}

private:
    template <class T>
    void Take(T& out) {
        // Both sides are the same type, so the sequences match; a mismatch would be a Visit that
        // depends on runtime state, and then the field keeps its default.
        if (m_Next < m_Values.size()) {
            if (const T* v = std::get_if<T>(&m_Values[m_Next]))
                out = *v;
        }
        // Advances even when the type did not match, so one skipped field does not shift the ones
        // after it.
        ++m_Next;
    }

    const std::vector<Value>& m_Values;
    const std::function<Object*(Object*)>& m_Remap;
    size_t m_Next = 0;
};

}  // namespace

// The source visit finishes before the destination is touched, so writes to dst cannot alter what
// was recorded.
void CopyFields(Component& src, Component& dst, const std::function<Object*(Object*)>& remap) {
    Recorder recorder;
    src.Visit(recorder);
    Player player(recorder.values, remap);
    dst.Visit(player);
}

}  // namespace engine
