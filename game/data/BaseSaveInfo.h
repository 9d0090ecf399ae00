// Base of every save record: defaults, the overlay of a stored copy, and the JSON text it is kept as.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/data/SaveFieldVisitor.h"

namespace game {

class BaseSaveInfo {
public:
    virtual ~BaseSaveInfo() = default;

    /// Sets every field to its default; the base version throws "BaseSaveInfo.InitDefault Not impl!".
    virtual void InitDefault();
    /// The record becomes its defaults overlaid with the stored copy's present (non-null) fields:
    /// nested records are overlaid, record lists are overlaid by position and extended, a stored
    /// empty list keeps the default one, other lists, maps and scalars take the stored value.
    /// A stored value of the wrong kind keeps the default, one outside its field's range is
    /// clamped; each logs an error naming the field. Returns how many fields were defaulted,
    /// clamped or dropped (0: the stored copy was taken as it stands).
    int Fill(const nlohmann::json& data);

    /// The record as JSON, field names as keys, in declaration order. A float that is not finite
    /// is never written: the field takes back its last good value (the one last loaded or
    /// written, else 0) and an error line names it.
    nlohmann::ordered_json ToJson() const;
    /// Lists the fields in declaration order; records without fields keep the empty default.
    virtual void VisitFields(SaveFieldVisitor& v);
    /// The record type's name, which is also its storage key.
    virtual const char* GetTypeName() const { return "BaseSaveInfo"; }

protected:
    friend class SaveFillVisitor;
    friend class SaveWriteVisitor;
    int Fill(const nlohmann::json& data, const std::string& context);
    /// Checks what depends on several fields, after the overlay; returns the fields it repaired.
    virtual int CheckFilled(const std::string& context);

private:
    // The last finite value of each float field, by name: what a non-finite one falls back to.
    std::map<std::string, float> m_LastGoodFloats;
};

}  // namespace game
