#include "game/data/BuffMgr.h"

#include "engine/core/Time.h"

namespace game {

namespace {

std::type_index TypeOf(const BaseBuff& b) {
    return std::type_index(typeid(b));
}

}  // namespace

BuffMgr& BuffMgr::Inst() {
    if (!m_inst)
        m_inst = std::make_unique<BuffMgr>();
    return *m_inst;
}

void BuffMgr::Init() {
    GameTime = 0;
}

void BuffMgr::AddBuff(std::shared_ptr<BaseBuff> b) {
    if (!b)
        return;
    std::shared_ptr<BaseBuff> active = GetBuff(TypeOf(*b));
    if (!active || b->canOverlying) {
        allbuffs.push_back(b);
        b->startTime = GameTime;
        b->Begin();
        return;
    }
    if (active->duration == -1)
        return;
    active->duration += b->duration;
    active->DurationAdd();
}

std::shared_ptr<BaseBuff> BuffMgr::GetBuff(std::type_index type) const {
    for (const auto& b : allbuffs) {
        if (TypeOf(*b) == type)
            return b;
    }
    return nullptr;
}

std::shared_ptr<BaseBuff> BuffMgr::GetBuff(const std::string& name) const {
    for (const auto& b : allbuffs) {
        if (b->Name == name)
            return b;
    }
    return nullptr;
}

void BuffMgr::BuffUpdate() {
    BuffUpdate(engine::Time::GetDeltaTime());
}

void BuffMgr::BuffUpdate(float dt) {
    GameTime += dt;
    // By index, re-reading the size: callbacks may add or stop buffs during the walk. The buff that
    // moves into a removed one's place is updated on the next step.
    for (size_t i = 0; i < allbuffs.size(); ++i) {
        std::shared_ptr<BaseBuff> b = allbuffs[i];
        if (b->duration == -1) {
            b->Tick(-1);
            continue;
        }
        float left = b->duration - (GameTime - b->startTime);
        b->Tick(left);
        if (left <= 0) {
            // Tick may have changed the list; remove this buff wherever it now is.
            for (size_t j = 0; j < allbuffs.size(); ++j) {
                if (allbuffs[j] == b) {
                    allbuffs.erase(allbuffs.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
            }
            b->End();
        }
    }
}

void BuffMgr::StopAllBuff() {
    // Buffs added by an End callback are new ones and stay active.
    std::vector<std::shared_ptr<BaseBuff>> ending;
    ending.swap(allbuffs);
    for (const auto& b : ending)
        b->End();
}

void BuffMgr::ResetForTests() {
    m_inst.reset();
}

}  // namespace game
