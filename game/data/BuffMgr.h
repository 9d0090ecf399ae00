// The process-wide manager of timed buffs and its clock.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/data/BaseBuff.h"

namespace game {

class BuffMgr {
public:
    /// The manager, created with an empty list on first use.
    static BuffMgr& Inst();

    /// Sets the clock to 0.
    void Init();
    /// Starts b, or (same exact type already active and b not overlying) extends the active one
    /// by b's duration; a buff without end is not extended.
    void AddBuff(std::shared_ptr<BaseBuff> b);
    bool HasBuff() const { return !allbuffs.empty(); }
    bool HasBuff(std::type_index type) const { return GetBuff(type) != nullptr; }
    bool HasBuff(const std::string& name) const { return GetBuff(name) != nullptr; }
    template <class T>
    bool HasBuff() const {
        return HasBuff(std::type_index(typeid(T)));
    }
    /// The first active buff of exactly that type, or with that name; null if none.
    std::shared_ptr<BaseBuff> GetBuff(std::type_index type) const;
    std::shared_ptr<BaseBuff> GetBuff(const std::string& name) const;
    /// One clock step of the frame's scaled time.
    void BuffUpdate();
    /// One clock step of dt seconds.
    void BuffUpdate(float dt);
    /// Ends every active buff in the order they were added and empties the list.
    void StopAllBuff();
    float GetEnemyTime() const { return GameTime; }

    std::vector<std::shared_ptr<BaseBuff>> allbuffs;
    /// The manager's clock in seconds.
    float GameTime = 0;

    /// Drops the manager; the next Inst() makes a fresh one.
    static void ResetForTests();

private:
    static inline std::unique_ptr<BuffMgr> m_inst;
};

}  // namespace game
