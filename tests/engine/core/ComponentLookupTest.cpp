#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// A second base before the component base, so the component sits at a non-zero offset in it.
struct Tagged {
    virtual ~Tagged() = default;
    std::string Tag = "tagged";
};

class Plain : public Behaviour {
    POLYPOD_COMPONENT(Plain)
};

class Mixed : public Tagged, public Behaviour {
    POLYPOD_COMPONENT(Mixed)
public:
    int Value = 7;
};

// Derives without its own registration name: the lookups must still see its real type.
class MixedMore : public Mixed {
public:
    int More = 9;
};

class ComponentLookupTest : public testing::EngineTest {};

TEST_F(ComponentLookupTest, LookupsFindTheRightObjectThroughBasesAndOffsets) {
    GameObject* a = GameObject::Create("a");
    Plain* plain = a->AddComponent<Plain>();
    Mixed* mixed = a->AddComponent<Mixed>();
    MixedMore* more = a->AddComponent<MixedMore>();
    GameObject* b = GameObject::Create("b");
    Mixed* onlyMixed = b->AddComponent<Mixed>();

    // Asked twice each, so the remembered answer is checked as well as the first one.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a->GetComponent<Plain>(), plain);
        EXPECT_EQ(a->GetComponent<Mixed>(), mixed);
        EXPECT_EQ(a->GetComponent<MixedMore>(), more);
        EXPECT_EQ(a->GetComponent<Tagged>(), static_cast<Tagged*>(mixed));
        EXPECT_EQ(a->GetComponent<Tagged>()->Tag, "tagged");
        EXPECT_EQ(a->GetComponent<Behaviour>(), plain);
        EXPECT_EQ(a->GetComponent<Transform>(), &a->GetTransform());
        EXPECT_EQ(a->GetComponents<Mixed>(), (std::vector<Mixed*>{mixed, more}));
        EXPECT_EQ(a->GetComponents<Tagged>(), (std::vector<Tagged*>{mixed, more}));
        EXPECT_EQ(b->GetComponent<MixedMore>(), nullptr);
        EXPECT_EQ(b->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(b->GetComponent<Mixed>()->Value, 7);
        EXPECT_EQ(b->GetComponent<Mixed>(), onlyMixed);
        EXPECT_EQ(a->GetComponent<MixedMore>()->More, 9);
    }
}

}  // namespace
}  // namespace engine
