// Base of every engine object that a Ref can point at.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object;

/// Shared between an object and its Refs; cleared when the object is freed.
struct RefBlock {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t GetInstanceID() const { return m_InstanceId; }
    /// True from Destroy() until the object is freed at the end of the frame.
    bool IsDestroying() const { return m_Destroying; }

    const std::shared_ptr<RefBlock>& GetRefBlock();
    /// Made ahead of its use (see MakingAhead), it has not yet had its real id.
    bool HasProvisionalId() const;

protected:
    friend class ObjectLifecycle;
    friend struct LifecycleAccess;
    bool m_Destroying = false;

private:
    // While copies are made ahead of their use, new objects take provisional ids (in creation
    // order, above every real id) and their real ids when they are put to use.
    static void SetProvisionalIds(bool on);
    void TakeRealId();

    uint64_t m_InstanceId;
    std::shared_ptr<RefBlock> m_Block;
};

}  // namespace engine
