#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t g_NextInstanceId = 1;
}

Object::Object() : m_InstanceId(g_NextInstanceId++) {}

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
