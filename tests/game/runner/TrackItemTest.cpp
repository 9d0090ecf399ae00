// Track items on contact with the authored avatar: what each kind does to it, that it acts once,
// and the idle motions of gates, swinging items and wandering points.
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/runner/Bomb.h"
#include "game/runner/Door.h"
#include "game/runner/Item.h"
#include "game/runner/RandomMovePoint.h"
#include "game/runner/ReboundDoor.h"
#include "game/runner/Soldiers.h"
#include "game/runner/TrackItemComponents.h"
#include "game/runner/Wall.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class TrackItemTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        engine::RegisterAnimComponents();
        RegisterTrackItemComponents();
    }

    // The avatar with InitNum 5, parked at the origin on a ground strip.
    Player* Avatar() {
        // The ground is laid before the avatar is made, and the data is loaded before both. One
        // frame passes before AdjustNum so the avatar has started, and one after it so the change
        // has been worked in. Returns null when the authored avatar cannot be loaded; callers
        // assert on that.
        LoadData();
        MakeGround();
        Player* player = MakeAvatar();
        if (player == nullptr)
            return nullptr;
        Frames(1);
        player->AdjustNum(5);
        Frames(1);
        return player;
    }

    // An item of class T with a 2x2x2 trigger far off the track; children named in `kids`.
    template <class T>
    static T* MakeItem(TriggerType type, float value, std::initializer_list<const char*> kids = {}) {
        // Items are built as templates, so nothing in them runs until Place instantiates a copy.
        // That leaves room to set the type, the value and fields such as Multiple first, and the
        // copy starts with them in place.
        GameObject* object = GameObject::CreateTemplate("Item");
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(Vector3(2.0f));
        for (const char* name : kids) {
            GameObject* kid = GameObject::CreateTemplate(name);
            kid->GetTransform().SetParent(&object->GetTransform(), false);
            if (std::string(name) == "Value" || std::string(name) == "Num")
                kid->AddComponent<engine::TextMesh>();
            // These parts appear only after the contact or the win, so they begin hidden.
            if (std::string(name) == "Fragment" || std::string(name) == "Win")
                kid->SetActive(false);
        }
        T* item = object->AddComponent<T>();
        item->ItemType = type;
        item->Value = value;
        return item;
    }
    // The default spot, 40 units ahead, keeps the item clear of the avatar, which waits at the
    // origin or at z -10. The one frame an item needs to start is left to the caller.
    template <class T>
    static T* Place(T* tpl, const Vector3& at = Vector3(0.0f, 0.0f, 40.0f)) {
        GameObject* copy = engine::Instantiate(tpl->GetGameObject());
        copy->GetTransform().SetPosition(at);
        return copy->template GetComponent<T>();
    }
    // Moves the avatar onto the item and steps physics, then back off it.
    void Touch(Player& player, engine::Component& item) {
        // The avatar is set down on the item rather than walked there; the frames let physics
        // report the contact. Leaving for z -10 afterwards ends the overlap, so another Touch is a
        // new entry.
        player.GetTransform().SetPosition(item.GetTransform().GetPosition());
        Frames(3);
        player.GetTransform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
        Frames(3);
    }
    // Reads the child's own flag, whatever its parents are, so it still works on an item that has
    // been switched off. A missing child counts as inactive: a false result alone does not prove
    // that the part exists.
    static bool Active(engine::Component& c, const char* path) {
        Transform* t = c.GetTransform().Find(path);
        return t != nullptr && t->GetGameObject().IsActiveSelf();
    }
    // Expects the child and its text component to exist; neither is checked.
    static std::string Text(engine::Component& c, const char* path) {
        return c.GetTransform().Find(path)->GetGameObject().GetComponent<engine::TextMesh>()->GetText();
    }
};

TEST_F(TrackItemTest, ContactTable) {
    struct Case {
        const char* what;
        // A function and not a finished item: each template is built only when its case comes up,
        // and each case can pick its own class. The lambdas capture nothing, which lets them
        // convert to this plain pointer.
        TriggerItem* (*make)();
        int num;           // InitNum after the contact (from 5)
        bool objectStays;  // the item's object still active afterwards
        float maxX;        // the lateral bound afterwards (0: untouched)
        float multiple;    // the payout multiplier afterwards
    };
    // Every case starts from 5. Amounts are cut towards zero, so -2.9 takes 2 and leaves 3, and
    // 2.9 adds 2 and gives 7. A gate of 0 changes nothing but is used up all the same. The range
    // marker and the boss carry a value too, yet leave the count alone.
    const Case cases[] = {
        {"gate +3", []() -> TriggerItem* { return MakeItem<Door>(TriggerType::Num, 3, {"Num"}); }, 8, false,
         0, 1},
        {"gate -2", []() -> TriggerItem* { return MakeItem<Door>(TriggerType::Num, -2, {"Num"}); }, 3, false,
         0, 1},
        {"gate 0", []() -> TriggerItem* { return MakeItem<Door>(TriggerType::Num, 0, {"Num"}); }, 5, false, 0,
         1},
        {"trap -2.9 truncates", []() -> TriggerItem* { return MakeItem<Item>(TriggerType::Trap, -2.9f); }, 3,
         false, 0, 1},
        {"bomb -1", []() -> TriggerItem* { return MakeItem<Bomb>(TriggerType::Trap, -1); }, 4, false, 0, 1},
        {"gate 2.9 truncates",
         []() -> TriggerItem* { return MakeItem<Door>(TriggerType::Num, 2.9f, {"Num"}); }, 7, false, 0, 1},
        {"wall -3",
         []() -> TriggerItem* {
             return MakeItem<Wall>(TriggerType::Trap, -3, {"Model", "Fragment"});
         },
         2, true, 0, 1},
        {"move range 3.5",
         []() -> TriggerItem* { return MakeItem<TriggerItem>(TriggerType::MoveRange, 3.5f); }, 5, true, 3.5f,
         1},
        {"boss", []() -> TriggerItem* { return MakeItem<TriggerItem>(TriggerType::Boss, 7); }, 5, true, 0, 1},
        {"soldiers x1.5 that also cut 1",
         []() -> TriggerItem* {
             // One contact has two effects here: the value takes 1 from the count, 5 to 4, and
             // Multiple becomes the payout multiplier.
             auto* s = MakeItem<Soldiers>(TriggerType::Num, -1, {"Model", "Fragment", "Value"});
             s->Multiple = 1.5f;
             return s;
         },
         4, true, 0, 1.5f},
    };
    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One avatar serves all the cases, so what the previous contact changed is put back:
        // count, lateral bound and multiplier.
        player->InitNum = 5;
        player->m_MaxXPosition = 0;
        player->SetMultiple(1);
        TriggerItem* item = Place(c.make());
        Frames(1);
        Touch(*player, *item);
        EXPECT_EQ(player->InitNum, c.num);
        EXPECT_EQ(item->GetGameObject().IsActiveSelf(), c.objectStays);
        EXPECT_FLOAT_EQ(player->m_MaxXPosition, c.maxX);
        EXPECT_FLOAT_EQ(player->Multiple, c.multiple);
        EXPECT_FALSE(item->GetGameObject().GetComponent<engine::BoxCollider>()->IsEnabled());
        // Spent: a second pass changes nothing.
        item->GetGameObject().SetActive(true);
        // Items that vanished have just been switched on again, so what holds the second pass back
        // is their spent state and not the inactive object.
        const int after = player->InitNum;
        Touch(*player, *item);
        EXPECT_EQ(player->InitNum, after);
        engine::DestroyImmediate(&item->GetGameObject());
    }
}

TEST_F(TrackItemTest, LabelsAndBreakUps) {
    struct LabelCase {
        float value;
        const char* label;
    };
    // The plus sign goes only to values above zero, so 0 reads -0. The label keeps a fraction,
    // +2.5, although the count would take only the whole part.
    for (const LabelCase& c :
         {LabelCase{3, "+3"}, LabelCase{-2, "-2"}, LabelCase{0, "-0"}, LabelCase{2.5f, "+2.5"}}) {
        Door* door = Place(MakeItem<Door>(TriggerType::Num, c.value, {"Num"}));
        Frames(1);
        EXPECT_EQ(Text(*door, "Num"), c.label);
    }
    EXPECT_EQ(Soldiers::GetLabel(1.5f), "x1.5");
    EXPECT_EQ(Soldiers::GetLabel(2.0f), "x2");

    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    auto* wallTpl = MakeItem<Wall>(TriggerType::Trap, -1, {"Model", "Fragment"});
    Wall* wall = Place(wallTpl, Vector3(0, 0, 40));
    auto* blockTpl = MakeItem<Soldiers>(TriggerType::Num, 0, {"Model", "Fragment", "Value"});
    blockTpl->Multiple = 3;
    Soldiers* block = Place(blockTpl, Vector3(0, 0, 60));
    Frames(1);
    EXPECT_EQ(Text(*block, "Value"), "x3");
    EXPECT_TRUE(Active(*wall, "Model"));
    EXPECT_FALSE(Active(*wall, "Fragment"));
    Touch(*player, *wall);
    Touch(*player, *block);
    EXPECT_FALSE(Active(*wall, "Model"));
    EXPECT_TRUE(Active(*wall, "Fragment"));
    EXPECT_FALSE(Active(*block, "Model"));
    EXPECT_TRUE(Active(*block, "Fragment"));
    EXPECT_FALSE(Active(*block, "Value"));
}

TEST_F(TrackItemTest, SoldiersReactOnlyToTheAvatarLayer) {
    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    auto* tpl = MakeItem<Soldiers>(TriggerType::Num, -2, {"Model", "Fragment", "Value"});
    tpl->Multiple = 2;
    Soldiers* block = Place(tpl);
    // Something else with a body walks through: nothing happens.
    GameObject* stray = GameObject::Create("Stray");
    // The stray is on a different layer from the avatar but has a collider and a kinematic body,
    // so it overlaps the trigger without falling away. The enabled collider checked below shows
    // that the block was not spent by it.
    stray->SetLayer(11);
    stray->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    stray->AddComponent<engine::BoxCollider>();
    stray->GetTransform().SetPosition(block->GetTransform().GetPosition());
    Frames(3);
    EXPECT_TRUE(block->GetGameObject().GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_TRUE(Active(*block, "Model"));
    EXPECT_FLOAT_EQ(player->Multiple, 1);
    EXPECT_EQ(player->InitNum, 5);
    engine::DestroyImmediate(stray);

    Touch(*player, *block);
    EXPECT_FLOAT_EQ(player->Multiple, 2);
    EXPECT_EQ(player->InitNum, 3);
}

TEST_F(TrackItemTest, CrateOpensItsAnimator) {
    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    auto* tpl = MakeItem<Soldiers>(TriggerType::Num, 0, {"Crate"});
    tpl->IsBox = true;
    tpl->Multiple = 4;
    // The animator sits on the child, with a Bool parameter that starts false. The test never
    // assigns BoxAnimator, so the null check below also shows that the crate found it on its own
    // once instantiated.
    auto* animator = tpl->GetTransform().GetChild(0)->GetGameObject().AddComponent<engine::Animator>();
    animator->Parameters().push_back({"IsOpen", "Bool", 0});
    Soldiers* crate = Place(tpl);
    Frames(1);
    ASSERT_NE(crate->BoxAnimator, nullptr);
    EXPECT_FALSE(crate->BoxAnimator->GetBool("IsOpen"));
    Touch(*player, *crate);
    EXPECT_TRUE(crate->BoxAnimator->GetBool("IsOpen"));
    EXPECT_FLOAT_EQ(player->Multiple, 1);  // a crate sets no multiplier of its own
}

TEST_F(TrackItemTest, FinishLineEndsTheRunAndCheersOnlyOnTheWin) {
    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    TriggerItem* line = Place(MakeItem<TriggerItem>(TriggerType::End, 0, {"Win"}));
    Frames(1);
    EXPECT_FALSE(Active(*line, "Win"));
    // Crossing the line sets IsWin but does not show the cheer; that waits for the player's
    // Finish, called by hand here in place of the boss being struck.
    Touch(*player, *line);
    EXPECT_TRUE(player->IsWin);
    EXPECT_FALSE(Active(*line, "Win")) << "the boss is still to be struck";
    player->Finish();
    EXPECT_TRUE(Active(*line, "Win"));
}

TEST_F(TrackItemTest, BumperKnocksBackEveryTime) {
    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    GameObject* tpl = GameObject::CreateTemplate("Bumper");
    tpl->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    tpl->AddComponent<ReboundDoor>();
    GameObject* bumper = engine::Instantiate(*tpl);
    const float z = 40.0f;
    bumper->GetTransform().SetPosition({0, 0, z});
    Frames(1);
    // From in front, then from behind: each touch throws the avatar 5 away from the bumper's side.
    for (float side : {-0.8f, 0.8f}) {
        SCOPED_TRACE(side);
        // The throw is measured from where the avatar stood, not from the bumper's centre: from
        // 39.2 it ends at 34.2, from 40.8 at 45.8. Twenty frames, a third of a second, are enough
        // for it to finish.
        player->GetTransform().SetPosition({0, 0, z + side});
        Frames(20);
        EXPECT_NEAR(player->GetZPos(), z + side + (side < 0 ? -5.0f : 5.0f), 0.05f);
        player->GetTransform().SetPosition({0, 0, -10});
        Frames(3);
    }
    // Unlike the spent items of the contact table, the bumper keeps its trigger and its object,
    // which is what makes the second touch count.
    EXPECT_TRUE(bumper->GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_TRUE(bumper->IsActiveSelf());
}

TEST_F(TrackItemTest, SwingingGateAndDelayedItem) {
    auto* doorTpl = MakeItem<Door>(TriggerType::Num, 1, {"Num"});
    doorTpl->IsMove = true;
    doorTpl->MoveTime = 3;
    Door* door = Place(doorTpl, Vector3(0.5f, 0, 20));
    auto* itemTpl = MakeItem<Item>(TriggerType::Trap, -1);
    itemTpl->IsMove = true;
    itemTpl->MoveTime = 2.5f;
    itemTpl->Delayed = 1.5f;
    Item* item = Place(itemTpl, Vector3(-1, 0, 30));
    auto x = [](engine::Component& c) { return c.GetTransform().GetPosition().x; };

    Frames(1);
    // The x given to Place is not kept: the gate swings between 1.76 and -1.76 and the item
    // between 2 and -2, each starting on the positive side. MoveTime is the time of one crossing,
    // so the gate covers 3.52 units in 3 s.
    EXPECT_NEAR(x(*door), 1.76f, 0.05f);
    EXPECT_FLOAT_EQ(x(*item), 2.0f);
    Frames(80);  // 1.35 s: the item still waits
    EXPECT_FLOAT_EQ(x(*item), 2.0f);
    EXPECT_NEAR(x(*door), 1.76f - 3.52f * 1.35f / 3.0f, 0.05f);  // linear
    Frames(110);  // 3.18 s: the gate is on its way back, the item past the half of its crossing
    // 191 frames are 3.18 s. The gate turned at 3 s and is 0.18 s into its return, near -1.55; the
    // item has moved for 3.18 - 1.5 = 1.68 s and is near -0.69.
    EXPECT_NEAR(x(*door), -1.76f + 3.52f * 0.18f / 3.0f, 0.05f);
    EXPECT_NEAR(x(*item), 2.0f - 4.0f * (3.18f - 1.5f) / 2.5f, 0.08f);
    // Passed: the motion stops with the object.
    item->GetGameObject().SetActive(false);
    const float stopped = x(*item);
    Frames(30);
    EXPECT_FLOAT_EQ(x(*item), stopped);
}

TEST_F(TrackItemTest, RandomMovePointWandersInsideItsBoxAndStopsWhenDisabled) {
    GameObject* tpl = GameObject::CreateTemplate("Wander");
    tpl->AddComponent<RandomMovePoint>()->Value = 2;
    GameObject* parent = GameObject::Create("Rest");
    // A parent away from the origin shows that the box is measured in local space: the bounds of 2
    // on each axis are around the parent, not the world's origin.
    parent->GetTransform().SetPosition({10, 0, 10});
    GameObject* wander = engine::Instantiate(*tpl, &parent->GetTransform());
    Vector3 last = wander->GetTransform().GetLocalPosition();
    int moves = 0;
    // Eight seconds, or 480 frames. A frame counts as a move when the position differs at all from
    // the last one; needing more than 400 leaves room for up to 79 still frames.
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        const Vector3 p = wander->GetTransform().GetLocalPosition();
        for (int k = 0; k < 3; ++k)
            ASSERT_LE(std::fabs(p[k]), 2.0f + 1e-4f);
        moves += p != last;
        last = p;
    }
    EXPECT_GT(moves, 400);  // it keeps moving, one leg after another
    // Disabling the component alone has to stop the motion; the object stays active, and its
    // position may not change at all in the next second.
    wander->GetComponent<RandomMovePoint>()->SetEnabled(false);
    const Vector3 held = wander->GetTransform().GetLocalPosition();
    Frames(60);
    EXPECT_EQ(wander->GetTransform().GetLocalPosition(), held);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(TrackItemTest, ShippedItemsKeepTheirContract) {
    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* path;
        const char* label;  // text shown once placed ("" for none)
        int num;            // InitNum after the avatar runs through (from 5)
    };
    // The counts follow from 5: the saw takes 3, the spikes 2 and the bomb 4, while a plain gate
    // adds 5. An expected 0 says only that the item takes 5 or more, because the count does not go
    // below 0.
    const Case cases[] = {
        {"Items/Door", "Num", 10},      {"Items/DoorMinus", "Num", 0},
        {"Items/DoorMove", "Num", 10},  {"Items/DoorMinusMove", "Num", 0},
        {"Items/Saw", "", 2},           {"Items/Spikes", "", 3},
        {"Items/Bomb", "", 1},          {"Items/Wall", "", 0},
        {"Items/Soldiers", "Value", 5}, {"Items/Crate", "", 5},
        {"Items/Diamond", "", 5},       {"Items/MoveRange", "", 5},
        {"Items/Finish", "", 5},        {"Items/Bumper", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* tpl = engine::Resources::Load(c.path);
        ASSERT_NE(tpl, nullptr);
        GameObject* item = engine::Instantiate(*tpl);
        item->GetTransform().SetPosition({0, 0, 40});
        Frames(1);
        if (*c.label != '\0') {
            EXPECT_FALSE(Text(item->GetTransform(), c.label).empty());
        }
        player->InitNum = 5;
        player->GetTransform().SetPosition(item->GetTransform().GetPosition());  // swinging ones start aside
        Frames(3);
        // A count of 0 or less fails the run; the count itself is kept at 0.
        EXPECT_EQ(player->InitNum, c.num);
        // Switched on again whatever the contact did to it, so that a failed run does not carry
        // over to the next item.
        player->GetGameObject().SetActive(true);
        player->GetTransform().SetPosition({0, 0, -10});
        Frames(3);
        engine::DestroyImmediate(item);
    }
}

// A map sets each trap's amount; the label must show that amount, not the one its model came with.
TEST_F(TrackItemTest, ShippedTrapsShowTheAmountTheMapGivesThem) {
    const std::pair<const char*, const char*> cases[] = {{"Items/Saw", "Model/Num"},
                                                         {"Items/Spikes", "Num"},
                                                         {"Items/Bomb", "Model/Num"},
                                                         {"Items/Wall", "Model/Num"}};
    for (const auto& [path, label] : cases) {
        SCOPED_TRACE(path);
        GameObject* item = engine::Instantiate(*engine::Resources::Load(path));
        // Set before the first frame, because the label is written when the item starts.
        item->GetComponent<TriggerItem>()->Value = -37.0f;
        item->GetTransform().SetPosition({0, 0, 40});
        Frames(1);
        EXPECT_EQ(Text(item->GetTransform(), label), "-37");
        engine::DestroyImmediate(item);
    }
}

TEST_F(TrackItemTest, ShippedCrateOpensAndBlockScatters) {
    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    GameObject* crate = engine::Instantiate(*engine::Resources::Load("Items/Crate"));
    crate->GetTransform().SetPosition({0, 0, 40});
    GameObject* block = engine::Instantiate(*engine::Resources::Load("Items/Soldiers"));
    block->GetTransform().SetPosition({0, 0, 60});
    Frames(1);
    EXPECT_EQ(Text(*block->GetComponent<Soldiers>(), "Value"), "x2");
    const engine::Quaternion shut = crate->GetTransform().Find("Crate/Lid")->GetLocalRotation();
    Touch(*player, *crate->GetComponent<Soldiers>());
    // The condition is never true, so this simply waits half a second for the lid's animation.
    FramesUntil([] { return false; }, 0.5f);
    // Measures the distance between the two sets of Euler angles, in degrees, so the lid has to
    // have turned well away from its shut pose.
    EXPECT_GT(engine::Distance(crate->GetTransform().Find("Crate/Lid")->GetLocalEulerAngles(),
                               engine::ToEuler(shut)),
              60.0f);
    Touch(*player, *block->GetComponent<Soldiers>());
    EXPECT_FLOAT_EQ(player->Multiple, 2.0f);
    EXPECT_FALSE(Active(*block->GetComponent<Soldiers>(), "Model"));
    EXPECT_TRUE(Active(*block->GetComponent<Soldiers>(), "Fragment"));
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(TrackItemTest, DiamondPaysOneCoinThenALightHaptic) {
    Player* player = Avatar();
    ASSERT_NE(player, nullptr);
    // Both callbacks write to this one list, so it records their order as well as their number.
    std::vector<std::string> calls;
    // The dispatcher's callback is made from an object and a member function, hence the small
    // struct. It reads the balance while the event is being handled, so 101 means that the coin
    // was booked before the event went out.
    struct Watch {
        std::vector<std::string>* calls;
        void On(const ObjectArray&) {
            calls->push_back("money " +
                             std::to_string(static_cast<int>(DataContral::GetCurrentWorld().GetMoney())));
        }
    } watch{&calls};
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(&watch, &Watch::On));
    Services->OnTriggerHaptic = [&](const std::string& type) { calls.push_back("haptic " + type); };
    GameObject* diamond = engine::Instantiate(*engine::Resources::Load("Items/Diamond"));
    diamond->GetTransform().SetPosition({0, 0, 40});
    Frames(1);
    player->GetTransform().SetPosition(diamond->GetTransform().GetPosition());
    // The avatar stays on the diamond for all three frames, so a repeated payout would add further
    // entries and break the exact comparison.
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"money 101", "haptic light"})) << "once, money first";
}

}  // namespace
}  // namespace game::testing
