#include "game/data/GameConfigurationsCodec.h"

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
        if constexpr (requires { row.Consume; })
            row.Consume = m.consume();
        to.push_back(row);
    }
}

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

}  // namespace

bool GameConfigurationsCodec::Decode(const std::string& bytes, GameConfigurations& out, std::string* error) {
    polypod::config::GameConfigurations message;
    if (!message.ParseFromString(bytes)) {
        if (error != nullptr) {
            *error = "not a valid GameConfigurations message (" + std::to_string(bytes.size()) + " bytes)";
        }
        return false;
    }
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
