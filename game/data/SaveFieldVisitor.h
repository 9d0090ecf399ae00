// Walks the fields of a save record by name, so one list of fields serves writing and overlaying.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace game {

class BaseSaveInfo;

/// A list of save records of one type, seen without its element type.
class SaveRecordList {
public:
    virtual ~SaveRecordList() = default;
    virtual size_t Size() const = 0;
    virtual BaseSaveInfo& At(size_t i) = 0;
    /// Appends a new, not yet defaulted record and returns it.
    virtual BaseSaveInfo& Append() = 0;
};

template <class R>
class SaveRecordListOf final : public SaveRecordList {
public:
    explicit SaveRecordListOf(std::vector<R>& list) : m_List(list) {}
    size_t Size() const override { return m_List.size(); }
    BaseSaveInfo& At(size_t i) override { return m_List[i]; }
    BaseSaveInfo& Append() override { return m_List.emplace_back(); }

private:
    std::vector<R>& m_List;
};

class SaveFieldVisitor {
public:
    virtual ~SaveFieldVisitor() = default;

    virtual void Field(const char* name, int& value) = 0;
    virtual void Field(const char* name, int64_t& value) = 0;
    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;
    virtual void Field(const char* name, std::vector<bool>& value) = 0;
    virtual void Field(const char* name, std::map<std::string, int>& value) = 0;
    virtual void Field(const char* name, std::map<std::string, bool>& value) = 0;
    virtual void Record(const char* name, BaseSaveInfo& record) = 0;
    virtual void Records(const char* name, SaveRecordList& list) = 0;
    /// Keeps a loaded value inside [min, max]; only the overlay acts on it.
    virtual void Limit(const char*, int&, int, int) {}
    virtual void Limit(const char*, int64_t&, int64_t, int64_t) {}
    virtual void Limit(const char*, float&, float, float) {}

    template <class T>
    void operator()(const char* name, T& value) {
        if constexpr (std::is_base_of_v<BaseSaveInfo, T>) {
            Record(name, value);
        } else {
            Field(name, value);
        }
    }
    /// A field whose loaded value must lie in [min, max].
    template <class T>
    void operator()(const char* name, T& value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
        Field(name, value);
        Limit(name, value, min, max);
    }
    template <class R>
    requires std::is_base_of_v<BaseSaveInfo, R>
    void operator()(const char* name, std::vector<R>& list) {
        SaveRecordListOf<R> erased(list);
        Records(name, erased);
    }
};

}  // namespace game
