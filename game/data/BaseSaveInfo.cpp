/*
 * Turns save records into JSON and back by walking a record's own VisitFields with one of two
 * visitors. ToJson runs the writing visitor, which collects the fields in an ordered object. Fill
 * first resets the record through InitDefault, then runs the filling visitor, which replaces a
 * field only where the stored JSON holds a usable value. Nested records and record lists recurse
 * through the same calls, and their repair counts add up on the way back to the outermost Fill.
 * Both visitors keep m_LastGoodFloats up to date, so a float that later turns NaN or infinite has
 * a finite value to fall back to.
 */
#include "game/data/BaseSaveInfo.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"

namespace game {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Floats are written as their shortest decimal form (0.2, not 0.20000000298023224) and read back
// to the same float.
double ShortestDouble(float value) {
    if (!std::isfinite(value))
        return value;
    char text[32];
    // The digits are chosen at float precision but parsed back as a double, so 0.2f becomes the
    // double nearest 0.2 instead of the widened float.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double result = value;
    if (ec == std::errc{})
        std::from_chars(text, end, result);
    return result;
}

}  // namespace

// Declared outside the unnamed namespace because BaseSaveInfo befriends game::SaveWriteVisitor;
// inside it, this would be a different class without access to m_LastGoodFloats.
class SaveWriteVisitor final : public SaveFieldVisitor {
public:
    explicit SaveWriteVisitor(BaseSaveInfo& record) : m_Record(record) {}

    OrderedJson out = OrderedJson::object();

    void Field(const char* name, int& value) override { out[name] = value; }
    void Field(const char* name, int64_t& value) override { out[name] = value; }
    void Field(const char* name, bool& value) override { out[name] = value; }
    void Field(const char* name, float& value) override {
        // try_emplace inserts 0 only when the name has no entry yet, so an earlier good value is
        // left alone.
        float& good = m_Record.m_LastGoodFloats.try_emplace(name, 0.0f).first->second;
        if (std::isfinite(value)) {
            good = value;
        } else {
            engine::Log::Error(std::string("save: ") + m_Record.GetTypeName() + "." + name + " is " +
                               (std::isnan(value) ? "not a number" : "infinite") +
                               "; keeping its last good value " + std::to_string(good));
            // The field is repaired too, so memory and saved text agree: last good 2.5, now NaN,
            // and both end up as 2.5.
            value = good;
        }
        out[name] = ShortestDouble(value);
    }
    void Field(const char* name, std::string& value) override { out[name] = value; }
    void Field(const char* name, std::vector<bool>& value) override {
        OrderedJson list = OrderedJson::array();
        // Iterating a vector<bool> yields proxy objects; the explicit bool hands the JSON library
        // a plain value.
        for (bool b : value)
            list.push_back(b);
        out[name] = std::move(list);
    }
    void Field(const char* name, std::map<std::string, int>& value) override { WriteMap(name, value); }
    void Field(const char* name, std::map<std::string, bool>& value) override { WriteMap(name, value); }
    void Record(const char* name, BaseSaveInfo& record) override { out[name] = record.ToJson(); }
    void Records(const char* name, SaveRecordList& list) override {
        OrderedJson array = OrderedJson::array();
        for (size_t i = 0; i < list.Size(); ++i)
            array.push_back(list.At(i).ToJson());
        out[name] = std::move(array);
    }

private:
    // std::map iterates in key order, so equal maps are written with their keys in the same order.
    template <class Map>
    void WriteMap(const char* name, const Map& map) {
        OrderedJson object = OrderedJson::object();
        for (const auto& [key, value] : map)
            object[key] = value;
        out[name] = std::move(object);
    }

    BaseSaveInfo& m_Record;
};

namespace {

// Leaves out untouched when it returns false, so a caller can keep its default.
bool ReadInt(const Json& j, int64_t min, int64_t max, int64_t& out) {
    if (j.is_number_integer()) {
        // Unsigned values are compared before the cast, since one above the int64_t maximum would
        // not survive it. Only max is tested because the callers here pass a negative min.
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(max))
                return false;
            out = static_cast<int64_t>(u);
            return true;
        }
        int64_t v = j.get<int64_t>();
        if (v < min || v > max)
            return false;
        out = v;
        return true;
    }
    if (j.is_number_float()) {  // 3.0 is still the integer 3
        double d = j.get<double>();
        // The range test is negated so that NaN, which fails both comparisons, is refused; the
        // floor test refuses fractions such as 3.5.
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || d != std::floor(d))
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

}  // namespace

// Overlays stored JSON on a record that already holds its defaults. It keeps references to the
// data and the context text, so both must outlive it.
class SaveFillVisitor final : public SaveFieldVisitor {
public:
    SaveFillVisitor(BaseSaveInfo& record, const Json& data, const std::string& context)
        : m_Record(record), m_Data(data), m_Context(context) {}

    int repairs = 0;

    void Field(const char* name, int& value) override {
        if (const Json* j = Present(name)) {
            int64_t v = 0;
            if (ReadInt(*j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) {
                value = static_cast<int>(v);
            } else {
                Mismatch(name, "an integer");
            }
        }
    }
    void Field(const char* name, int64_t& value) override {
        if (const Json* j = Present(name)) {
            int64_t v = 0;
            if (ReadInt(*j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), v)) {
                value = v;
            } else {
                Mismatch(name, "a 64-bit integer");
            }
        }
    }
    void Field(const char* name, bool& value) override {
        if (const Json* j = Present(name)) {
            if (j->is_boolean()) {
                value = j->get<bool>();
            } else {
                Mismatch(name, "true or false");
            }
        }
    }
    void Field(const char* name, float& value) override {
        if (const Json* j = Present(name)) {
            // The kind is tested before get, which throws on a value that is not a number; 0.0 is
            // a placeholder that the next test discards.
            double d = j->is_number() ? j->get<double>() : 0.0;
            if (!j->is_number() || !std::isfinite(d)) {
                Mismatch(name, "a finite number");
            } else if (std::fabs(d) > std::numeric_limits<float>::max()) {
                // A finite double can still be too large for a float: -1e300 becomes the lowest
                // finite float and counts as a repair.
                value = std::copysign(std::numeric_limits<float>::max(), static_cast<float>(d));
                Clamped(name, std::to_string(d), std::to_string(value));
            } else {
                value = static_cast<float>(d);
            }
        }
        // Outside the if, so a missing or rejected field records the default it kept.
        m_Record.m_LastGoodFloats[name] = value;
    }
    void Field(const char* name, std::string& value) override {
        if (const Json* j = Present(name)) {
            if (j->is_string()) {
                value = j->get<std::string>();
            } else {
                Mismatch(name, "a text");
            }
        }
    }
    void Field(const char* name, std::vector<bool>& value) override {
        const Json* j = Present(name);
        if (j == nullptr)
            return;
        if (!j->is_array())
            return Mismatch(name, "a list of flags");
        if (j->empty())
            return;  // an empty stored list keeps the default one
        // Collected aside so that one bad element rejects the whole list and leaves the default
        // intact, not half overwritten.
        std::vector<bool> stored;
        for (const Json& e : *j) {
            if (!e.is_boolean())
                return Mismatch(name, "a list of flags");
            stored.push_back(e.get<bool>());
        }
        value = std::move(stored);
    }
    void Field(const char* name, std::map<std::string, int>& value) override {
        ReadMap(name, value, [](const Json& e, int& out) {
            int64_t v = 0;
            if (!ReadInt(e, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
                return false;
            out = static_cast<int>(v);
            return true;
        });
    }
    void Field(const char* name, std::map<std::string, bool>& value) override {
        ReadMap(name, value, [](const Json& e, bool& out) {
            if (!e.is_boolean())
                return false;
            out = e.get<bool>();
            return true;
        });
    }
    // The nested Fill calls InitDefault on the record again, so values the parent's defaults put
    // there last only when the field is missing or null.
    void Record(const char* name, BaseSaveInfo& record) override {
        if (const Json* j = Present(name))
            repairs += record.Fill(*j, m_Context + "." + name);
    }
    void Records(const char* name, SaveRecordList& list) override {
        const Json* j = Present(name);
        if (j == nullptr)
            return;
        if (!j->is_array())
            return Mismatch(name, "a list of records");
        for (size_t i = 0; i < j->size(); ++i) {
            // Elements beyond the stored ones stay: with three defaults, one stored record
            // overlays the first and keeps two, while five overlay three and append two.
            BaseSaveInfo& element = i < list.Size() ? list.At(i) : list.Append();
            repairs += element.Fill((*j)[i], m_Context + "." + name + "[" + std::to_string(i) + "]");
        }
    }
    void Limit(const char* name, int& value, int min, int max) override { Clamp(name, value, min, max); }
    void Limit(const char* name, int64_t& value, int64_t min, int64_t max) override {
        Clamp(name, value, min, max);
    }
    void Limit(const char* name, float& value, float min, float max) override {
        Clamp(name, value, min, max);
        // Replaces any last good value noted before the clamp, so the fallback also lies within
        // the range.
        m_Record.m_LastGoodFloats[name] = value;
    }

private:
    // A null counts as missing, so neither is logged or counted as a repair.
    const Json* Present(const char* name) const {
        auto it = m_Data.find(name);
        if (it == m_Data.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    void Mismatch(const char* name, const char* expected) {
        ++repairs;
        engine::Log::Error("save: " + m_Context + "." + name + " is not " + expected +
                           "; keeping the default");
    }

    void Clamped(const char* name, const std::string& stored, const std::string& used) {
        ++repairs;
        engine::Log::Error("save: " + m_Context + "." + name + " " + stored + " is out of range; using " +
                           used);
    }

    // Both bounds are allowed values. With the range 0 to 7, a stored 9 becomes 7 and -3 becomes
    // 0, each counted as one repair.
    template <class T>
    void Clamp(const char* name, T& value, T min, T max) {
        if (value >= min && value <= max)
            return;
        T used = value < min ? min : max;
        Clamped(name, std::to_string(value), std::to_string(used));
        value = used;
    }

    // The stored map replaces the default one without merging, so default keys it lacks disappear
    // and an empty object empties the map. Bad entries are dropped singly: {"a": 1, "b": "x"} read
    // as integers leaves only a, with one repair.
    template <class Map, class Read>
    void ReadMap(const char* name, Map& value, Read read) {
        const Json* j = Present(name);
        if (j == nullptr)
            return;
        if (!j->is_object())
            return Mismatch(name, "a map");
        Map stored;
        for (auto it = j->begin(); it != j->end(); ++it) {
            typename Map::mapped_type v{};
            if (read(it.value(), v)) {
                stored[it.key()] = v;
            } else {
                ++repairs;
                engine::Log::Error("save: " + m_Context + "." + name + "[\"" + it.key() +
                                   "\"] has a value of the wrong kind; dropped");
            }
        }
        value = std::move(stored);
    }

    BaseSaveInfo& m_Record;
    const Json& m_Data;
    const std::string& m_Context;
};

// Fill calls this first, so a record type must override it before it can be loaded.
void BaseSaveInfo::InitDefault() {
    throw std::logic_error("BaseSaveInfo.InitDefault Not impl!");
}

void BaseSaveInfo::VisitFields(SaveFieldVisitor&) {}

int BaseSaveInfo::CheckFilled(const std::string&) {
    return 0;
}

int BaseSaveInfo::Fill(const nlohmann::json& data) {
    return Fill(data, GetTypeName());
}

int BaseSaveInfo::Fill(const nlohmann::json& data, const std::string& context) {
    // Must come before the visit, because missing and rejected fields keep whatever the record
    // holds at that point.
    InitDefault();
    int repairs = 0;
    if (!data.is_null() && !data.is_object()) {
        engine::Log::Error("save: " + context + " is not a record; keeping the defaults");
        repairs = 1;
    }
    // Visited even without stored fields, so the defaults become the floats' last good values.
    static const Json none = Json::object();
    // Both choices are lvalues of the same const type, so the visitor refers to data or none
    // directly and not to a temporary copy.
    SaveFillVisitor visitor(*this, data.is_object() ? data : none, context);
    VisitFields(visitor);
    // CheckFilled runs after the visit and therefore sees the overlaid fields.
    return repairs + visitor.repairs + CheckFilled(context);
}

nlohmann::ordered_json BaseSaveInfo::ToJson() const {
    // The visitor interface is shared with the overlay; writing changes nothing but a float that
    // is not finite.
    auto& self = const_cast<BaseSaveInfo&>(*this);
    SaveWriteVisitor writer(self);
    self.VisitFields(writer);
    // A member is not moved implicitly on return; without std::move the whole JSON tree would be
    // copied.
    return std::move(writer.out);
}

}  // namespace game
