/*
 * Gives objects their ids from two counters, real ones from 1 and provisional ones from 2^62, and
 * clears the shared RefBlock when an object dies.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t g_NextInstanceId = 1;
constexpr uint64_t kFirstProvisionalId = uint64_t{1} << 62;
uint64_t g_NextProvisionalId = kFirstProvisionalId;
// A depth, not a flag: with nested scopes, real ids return when the outermost one ends.
int g_ProvisionalDepth = 0;
}  // namespace

Object::Object() : m_InstanceId(g_ProvisionalDepth > 0 ? g_NextProvisionalId++ : g_NextInstanceId++) {}

void Object::SetProvisionalIds(bool on) {
    g_ProvisionalDepth += on ? 1 : -1;
}

bool Object::HasProvisionalId() const {
    return m_InstanceId >= kFirstProvisionalId;
}

void Object::TakeRealId() {
    m_InstanceId = g_NextInstanceId++;
}

Object::~Object() {
    if (m_Block)
        m_Block->object = nullptr;
}

const std::shared_ptr<RefBlock>& Object::GetRefBlock() {
    if (!m_Block)
        m_Block = std::make_shared<RefBlock>(RefBlock{this});
    return m_Block;
}

}  // namespace engine
