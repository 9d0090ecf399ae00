// The game's fixed tuning numbers.
#pragma once

namespace game {

struct Const {
    static constexpr float MinWide = 0.25f;
    static constexpr float MaxWide = 1.5f;
    static constexpr float WideAdd = 1.4f;
    static constexpr float WideAdd2 = 0.9f;
    static constexpr float WideLess = 0.6f;
    static constexpr float WideLess2 = 1.1f;
    /// Seconds; each of the three steps of a width change lasts 0.33 of it.
    static constexpr float ChangeWideTime = 0.6f;
    static constexpr float PlayerScale = 0.65f;
    /// Head height at 0 tentacles; grows linearly to MaxH at 70.
    static constexpr float MinH = 0.25f;
    static constexpr float MaxH = 1.5f;
    static constexpr float HAdd = 0.5f;
    static constexpr float HLess = 0.3f;
    /// Length of one arrow repeat of the arrow strip texture.
    static constexpr float PlaneArrow = 4;
    static constexpr float AIMoveSpeed = 4;
    /// Base forward speed, units per second.
    static constexpr float PlayerMoveSpeed = 5;
    static constexpr float UnlockSkinMoney = 1000;
    static constexpr float SkinProgressAdd = 0.2f;
    /// Seconds of a free-roam run.
    static constexpr int PlayTime = 50;
    static constexpr int MaxDeadTentacles = 5;
    static constexpr int MaxTentacleNum = 50;
    static constexpr int MaxLevelNum = 30;
    static constexpr int DefaultTentacleNum = 2;

    // Offline earnings: an absence pays min(minutes, OfflineMaxMinutes) × OfflineRate minutes of
    // the earning rate, and a full two hours is worth about OfflineWins won levels.
    static constexpr float OfflineMaxMinutes = 120;
    static constexpr double OfflineRate = 0.08;
    static constexpr float OfflineWins = 2.5f;
};

}  // namespace game
