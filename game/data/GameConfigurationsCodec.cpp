/*
 * Converts the configuration tables to and from their protobuf message and checks that they are
 * fit for play. Decode and Encode copy rows through two templates that serve all four tables, and
 * row order is kept because the position of a row is its level. Decoding does not judge the
 * values, so a loader calls Check afterwards. On success neither Decode nor Check touches error,
 * so a caller may test whether it is still empty.
 */
#include "game/data/GameConfigurationsCodec.h"

#include <cmath>

#include "game/data/BaseItemModel.h"
#include "proto/GameConfigurations.pb.h"

namespace game {

namespace {

template <class Row, class Message>
void CopyRows(const google::protobuf::RepeatedPtrField<Message>& from, std::vector<Row>& to) {
    to.clear();
    to.reserve(static_cast<size_t>(from.size()));
    for (const Message& m : from) {
        Row row;
        row.Lv = m.lv();
        row.Value = m.value();
        // LevelData has no Consume field; the compile-time test lets the one template serve it
        // along with the three priced tables.
        if constexpr (requires { row.Consume; })
            row.Consume = m.consume();
        to.push_back(row);
    }
}

// Appends to the message without clearing it, so the target must start empty, as it does in
// Encode.
template <class Row, class Message>
void WriteRows(const std::vector<Row>& from, google::protobuf::RepeatedPtrField<Message>& to) {
    for (const Row& row : from) {
        Message* m = to.Add();
        m->set_lv(row.Lv);
        m->set_value(row.Value);
        if constexpr (requires { row.Consume; })
            m->set_consume(row.Consume);
    }
}

// The first fault of a table, or "" when it is sound. minRows 0: the game never reads the table
// by level, so any length does.
template <class Row>
std::string CheckRows(const char* name, const std::vector<Row>& rows, size_t minRows) {
    // With minRows 0 this can't be true, so the minRows - 1 in the message does not wrap around.
    if (rows.size() < minRows) {
        return std::string(name) + " has " + std::to_string(rows.size()) + " rows; levels 0 to " +
               std::to_string(minRows - 1) + " need " + std::to_string(minRows);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string at = std::string(name) + " row " + std::to_string(i);
        if (!std::isfinite(rows[i].Value))
            return at + ": Value is not a finite number";
        if constexpr (requires { rows[i].Consume; }) {
            // Must be tested apart from the sign: NaN < 0 is false, so the price test alone would
            // let NaN through.
            if (!std::isfinite(rows[i].Consume))
                return at + ": Consume is not a finite number";
            if (rows[i].Consume < 0)
                return at + ": Consume (a price) is negative";
        }
    }
    return {};
}

}  // namespace

bool GameConfigurationsCodec::Check(const GameConfigurations& config, std::string* error) {
    // Levels start at 0, so one more row than the highest level is needed: a highest level of 50
    // would take 51 rows.
    const size_t levels = static_cast<size_t>(BaseItemModel::DefaultMaxList.back()) + 1;
    // All four tables are checked before the loop starts; the first fault in this order is
    // reported. The loop variable is a copy because initializer list elements are const and could
    // not be moved into error.
    for (std::string fault :
         {CheckRows("m_LevelData", config.m_LevelData, 0), CheckRows("m_NumData", config.m_NumData, levels),
          CheckRows("m_SpeedData", config.m_SpeedData, levels),
          CheckRows("m_WidthData", config.m_WidthData, levels)}) {
        if (!fault.empty()) {
            if (error != nullptr)
                *error = std::move(fault);
            return false;
        }
    }
    return true;
}

bool GameConfigurationsCodec::Decode(const std::string& bytes, GameConfigurations& out, std::string* error) {
    polypod::config::GameConfigurations message;
    if (!message.ParseFromString(bytes)) {
        if (error != nullptr) {
            *error = "not a valid GameConfigurations message (" + std::to_string(bytes.size()) + " bytes)";
        }
        return false;
    }
    // Filled aside and moved into out at the end, so out is replaced as a whole. Empty bytes parse
    // as a valid message and give four empty tables.
    GameConfigurations decoded;
    CopyRows(message.m_leveldata(), decoded.m_LevelData);
    CopyRows(message.m_numdata(), decoded.m_NumData);
    CopyRows(message.m_speeddata(), decoded.m_SpeedData);
    CopyRows(message.m_widthdata(), decoded.m_WidthData);
    out = std::move(decoded);
    return true;
}

std::string GameConfigurationsCodec::Encode(const GameConfigurations& config) {
    polypod::config::GameConfigurations message;
    WriteRows(config.m_LevelData, *message.mutable_m_leveldata());
    WriteRows(config.m_NumData, *message.mutable_m_numdata());
    WriteRows(config.m_SpeedData, *message.mutable_m_speeddata());
    WriteRows(config.m_WidthData, *message.mutable_m_widthdata());
    return message.SerializeAsString();
}

}  // namespace game
