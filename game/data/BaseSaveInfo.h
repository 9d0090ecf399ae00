// Base of every save record: defaults, the overlay of a stored copy, and the JSON text it is kept as.
#pragma once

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
    /// A stored value of the wrong kind keeps the default and logs an error naming the field.
    void Fill(const nlohmann::json& data);

    /// The record as JSON, field names as keys, in declaration order.
    nlohmann::ordered_json ToJson() const;
    /// Lists the fields in declaration order; records without fields keep the empty default.
    virtual void VisitFields(SaveFieldVisitor& v);
    /// The record type's name, which is also its storage key.
    virtual const char* GetTypeName() const { return "BaseSaveInfo"; }

protected:
    friend class SaveFillVisitor;
    void Fill(const nlohmann::json& data, const std::string& context);
};

}  // namespace game
