// The saved game-wide record.
#pragma once

#include "game/data/BaseSaveInfo.h"

namespace game {

// Holds one saved number, stored under TypeName; InitDefault supplies its starting value and
// VisitFields exposes it for saving.
class GameData : public BaseSaveInfo {
public:
    static constexpr const char* TypeName = "GameData";

    int GameTime = 0;

    void InitDefault() override;
    void VisitFields(SaveFieldVisitor& v) override;
    const char* GetTypeName() const override { return TypeName; }
};

}  // namespace game
