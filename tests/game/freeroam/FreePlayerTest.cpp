// The free-roam monster in the shipped arena: steering by the joystick, catching people, the
// diamonds it drops and picks up, and its payments into unlock zones.
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Joystick.h"
#include "game/freeroam/ResourcesType.h"
#include "game/freeroam/Unlock.h"
#include "game/runner/AttackTentacle.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/DiamondObj.h"
#include "tests/game/freeroam/FreeRoamTest.h"

namespace game::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Plays the monster in the arena frame by frame and checks what follows: its velocity, the people
// it catches, the diamonds on the ground, and the money or power that goes into zones. Tests place
// the monster, people and balances by hand, then advance frames, because catches, diamond flights
// and payments take time. Zone progress is kept in storage and outlives an arena load, so the
// payment tests reset it before they start.
class FreePlayerTest : public FreeRoamTest {
protected:
    void SetUp() override {
        FreeRoamTest::SetUp();
        LoadData();
    }
    // Takes a snapshot of the scene at the time of the call; diamonds dropped later need a new
    // call.
    static std::vector<DiamondObj*> LiveDiamonds() {
        std::vector<DiamondObj*> out;
        for (DiamondObj* d : engine::FindObjectsOfType<DiamondObj>())
            out.push_back(d);
        return out;
    }
    // Finds active zones only. An opened zone is switched off, so it gives null here, and a test
    // that opens a zone must keep the pointer it got earlier.
    static Unlock* Zone(const std::string& name) {
        for (Unlock* z : engine::FindObjectsOfType<Unlock>()) {
            if (z->Name == name)
                return z;
        }
        return nullptr;
    }
};

TEST_F(FreePlayerTest, BuiltLikeTheRunnerAvatarWithTheTipShowingTheCount) {
    // The level is set before the load, because the starting count is checked right after it. A
    // count of 0 still comes with two tentacles.
    DataContral::GetCurrentWorld().Num.SetLV(0);
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->InitNum, 0);
    EXPECT_EQ(p->GetTentacleCount(), 2);
    EXPECT_EQ(p->TipNum->GetText(), "0");
    EXPECT_TRUE(p->joystick);
    EXPECT_FALSE(p->Attack->GetGameObject().IsActiveSelf()) << "the attack tentacle hides until an attack";
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(FreePlayerTest, SteeringFollowsTheStickAndAReleasedStickStopsDead) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    engine::Rigidbody* body = p->rigidbody;
    ASSERT_NE(body, nullptr);

    // The gain is per physics step: 300 * 0.02 = 6 units/s at full stick.
    p->Steer(Vector2(0.5f, 0.0f));
    const Vector3 v = body->GetVelocity();
    EXPECT_NEAR(v.x, 0.5f * 6.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
    // A quarter of the way (normalised lerp) from facing +Z toward +X: 21.6 degrees.
    const Vector3 f = p->GetTransform().GetForward();
    // Halfway angles explain the number: the lerp gives w = 0.75 + 0.25 * 0.7071 = 0.9268 and y =
    // 0.25 * 0.7071 = 0.1768, so the turn is 2 * atan(0.1768 / 0.9268) = 21.6 degrees. A spherical
    // turn would give 22.5 and fall outside the tolerance.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, 21.6f, 0.2f);

    // Moving and spinning, then the stick lets go: the joystick reports (0, 0) every step.
    body->SetVelocity({3, 0, 2});
    body->SetAngularVelocity({0, 5, 0});
    ASSERT_FALSE(p->joystick->IsHeld());
    Frames(1);
    // Compared exactly, because the release has to set both velocities to zero in one go; damping
    // would leave a remainder after a single frame.
    EXPECT_EQ(body->GetVelocity(), Vector3(0.0f));
    EXPECT_EQ(body->GetAngularVelocity(), Vector3(0.0f));
    const Vector3 at = p->GetTransform().GetPosition();
    Frames(10);
    EXPECT_LT(engine::Distance(p->GetTransform().GetPosition(), at), 1e-4f);
}

TEST_F(FreePlayerTest, HeldStickDrivesTheMonsterAcrossTheArena) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    const Vector3 start = p->GetTransform().GetPosition();
    // The stick reports every step even when nobody holds it, so this listener steers once per
    // step. It ignores the reported value and passes full ahead.
    p->joystick->onValueChanged.AddListener([p](Vector2) { p->Steer(Vector2(0.0f, 1.0f)); });
    Frames(60);
    const Vector3 moved = p->GetTransform().GetPosition() - start;
    // One second at 6 units/s straight ahead (+Z), give or take a step.
    EXPECT_NEAR(moved.z, 6.0f, 0.3f);
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f) << "the monster stays on its plane";
}

TEST_F(FreePlayerTest, ADragOnTheOnScreenStickSteersAndLettingGoStops) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    // The stick sits at the bottom centre: 420 of 1920 reference units up, 420 wide, on 540 x 960.
    const Vector2 centre(270.0f, 210.0f);
    engine::InputFeed::PointerDown(centre);
    engine::InputFeed::PointerMove(centre + Vector2(100.0f, 0.0f));
    // The pointer events need frames to reach the stick, so the start position is sampled only
    // after the drag has taken hold.
    Frames(2);
    ASSERT_TRUE(p->joystick->IsHeld());
    // On this screen the stick is 420 * 960 / 1920 = 210 pixels wide, so its radius is 105 and a
    // drag of 100 pixels reads as about 0.95.
    EXPECT_NEAR(p->joystick->GetValue().x, 100.0f / 105.0f, 0.02f);
    const Vector3 start = p->GetTransform().GetPosition();
    Frames(60);
    const Vector3 moved = p->GetTransform().GetPosition() - start;
    EXPECT_NEAR(moved.x, 6.0f * 100.0f / 105.0f, 0.4f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    engine::InputFeed::PointerUp(centre + Vector2(100.0f, 0.0f));
    Frames(2);
    EXPECT_FALSE(p->joystick->IsHeld());
    const Vector3 at = p->GetTransform().GetPosition();
    Frames(30);
    EXPECT_LT(engine::Distance(p->GetTransform().GetPosition(), at), 1e-4f);
}

TEST_F(FreePlayerTest, TheSameStickGivesTheSameSpeedOnFastAndSlowPhones) {
    // 60 frames a second and 15, the rate of a struggling phone; one second of play each.
    const float expected = 6.0f * 100.0f / 105.0f;  // 300 * 0.02 units/s, the stick at 100/105
    // A 1/15 s frame holds three or four physics steps of 0.02 s, while some 1/60 s frames hold
    // none. A gain taken from the frame time would give 300 / 15 = 20 units/s on the slow phone
    // and 5 on the fast one.
    for (float frame : {1.0f / 60.0f, 1.0f / 15.0f}) {
        FreePlayer* p = LoadArena(false);
        ASSERT_NE(p, nullptr);
        const engine::Vector2 centre(270.0f, 210.0f);
        engine::InputFeed::PointerDown(centre);
        engine::InputFeed::PointerMove(centre + Vector2(100.0f, 0.0f));
        engine::Engine::StepFrames(2, frame);
        const Vector3 start = p->GetTransform().GetPosition();
        // Rounded rather than cut off, since 1 / frame may come out just under 15 and would then
        // lose a frame.
        const int frames = static_cast<int>(std::lround(1.0f / frame));
        engine::Engine::StepFrames(frames, frame);
        // One physics step covers about 0.02 * 5.7 = 0.11 units, so the tolerance allows for some
        // three steps more or less in the measured second.
        EXPECT_NEAR(p->GetTransform().GetPosition().x - start.x, expected, 0.35f) << frame;
        // A steer outside the physics step (between frames) sets the same velocity.
        p->Steer(Vector2(1.0f, 0.0f));
        EXPECT_NEAR(p->rigidbody->GetVelocity().x, 6.0f, 1e-4f) << frame;
        // The finger is lifted before the next round, so that each round starts with its own fresh
        // press.
        engine::InputFeed::PointerUp(centre + Vector2(100.0f, 0.0f));
        engine::Engine::StepFrames(2, frame);
    }
}

TEST_F(FreePlayerTest, TheAttackTentacleWearsTheChosenSkin) {
    const auto& skins = DataContral::Config.Skins;
    ASSERT_GT(skins.size(), 3u);
    // Chosen before the load, because the monster's SkinMat is expected to match as soon as the
    // arena is up. Index 3 also differs from the template's skin, so a tentacle left with the
    // template's material is noticed.
    DataContral::GetCurrentWorldData().CurrentSkinIndex = 3;
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SkinMat, skins[3]);
    engine::GameObject* go = engine::Instantiate(AIMap::Inst->BaseAI->GetGameObject());
    go->GetTransform().SetPosition({2.0f, 0.0f, 2.0f});
    go->SetActive(true);
    p->EnterAttackRange(go->GetComponent<AI>());
    ASSERT_NE(p->Attack->MeshRenderer, nullptr);
    EXPECT_EQ(p->Attack->MeshRenderer->GetMaterial(), skins[3]) << "not the template's Skin_0";
}

TEST_F(FreePlayerTest, APersonThatVanishesMidReachDoesNotJamTheAttack) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    const int before = p->InitNum;
    // The AI component is disabled so that the person stays where it is put and the distance to
    // the monster does not change during the test.
    auto spawn = [&](Vector3 at) {
        engine::GameObject* go = engine::Instantiate(AIMap::Inst->BaseAI->GetGameObject());
        go->GetTransform().SetPosition(at);
        go->SetActive(true);
        go->GetComponent<AI>()->SetEnabled(false);
        return go;
    };
    engine::GameObject* gone = spawn({6.0f, 0.0f, 6.0f});
    Frames(1);
    p->EnterAttackRange(gone->GetComponent<AI>());
    ASSERT_TRUE(p->IsAttack);
    // Ten frames are enough for the reach to be under way but not finished, so the target
    // disappears in the middle of it.
    Frames(10);
    engine::Destroy(gone);
    // The attack has to end by itself when its target is gone; while IsAttack stays set, the
    // monster ignores the people who offer themselves.
    ASSERT_TRUE(FramesUntil([p] { return !p->IsAttack; }, 2.0f)) << "stuck attacking nobody";
    EXPECT_FALSE(p->Attack->GetGameObject().IsActiveSelf());
    EXPECT_EQ(p->InitNum, before) << "nothing was caught";

    // The next person is attacked and caught as usual.
    engine::Ref<AI> next(spawn({7.0f, 0.0f, 7.0f})->GetComponent<AI>());
    Frames(1);
    p->EnterAttackRange(next.Get());
    EXPECT_TRUE(p->IsAttack);
    ASSERT_TRUE(FramesUntil([&] { return !next; }, 3.0f));
    // The count rises by one for two attacks, since the person who vanished adds nothing.
    EXPECT_EQ(p->InitNum, before + 1);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(FreePlayerTest, CatchingAPersonGrowsByOneAndDropsDiamondsNearby) {
    // Both the number of diamonds and their landing points are random, so several fixed seeds
    // cover different drops while a failure stays repeatable.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random::InitState(seed);
        FreePlayer* p = LoadArena(false);
        ASSERT_NE(p, nullptr);
        const int before = p->InitNum;
        const int tentacles = p->GetTentacleCount();
        ASSERT_NE(AIMap::Inst->BaseAI, nullptr);
        engine::GameObject* go = engine::Instantiate(AIMap::Inst->BaseAI->GetGameObject());
        // Close enough for the person's own trigger to reach the monster, so this catch starts
        // without a call to EnterAttackRange.
        go->GetTransform().SetPosition({1.5f, 0.0f, 1.5f});
        go->SetActive(true);
        engine::Ref<AI> person(go->GetComponent<AI>());
        ASSERT_TRUE(FramesUntil([&] { return p->IsAttack; }, 1.0f))
            << "the person's ring touches the monster";
        ASSERT_TRUE(FramesUntil([&] { return !p->IsAttack; }, 3.0f));
        Frames(1);
        EXPECT_FALSE(person) << "swallowed";
        EXPECT_EQ(p->InitNum, before + 1);
        EXPECT_EQ(p->GetTentacleCount(), tentacles + 1);
        EXPECT_EQ(p->TipNum->GetText(), std::to_string(before + 1));
        // Taken before the diamonds land: each may come down up to 4 units away on either axis,
        // measured from the monster.
        const Vector3 at = p->GetTransform().GetPosition();
        Frames(70);  // the diamonds land within a second
        const auto diamonds = LiveDiamonds();
        EXPECT_GE(diamonds.size(), 1u) << seed;
        EXPECT_LE(diamonds.size(), 3u) << seed;
        for (DiamondObj* d : diamonds) {
            const Vector3 q = d->GetTransform().GetPosition();
            EXPECT_LE(std::abs(q.x - at.x), 4.0f + 1e-4f);
            EXPECT_LE(std::abs(q.z - at.z), 4.0f + 1e-4f);
            EXPECT_NEAR(q.y, 0.0f, 1e-4f);
        }
        EXPECT_EQ(LogErrors(), 0);
    }
}

TEST_F(FreePlayerTest, DiamondsDroppedBesideTheWallLandInsideTheArena) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    Frames(2);                                             // the arena's navigation mesh is built
    // With a spread of 4, an unchecked drop from x = 28 could reach x = 32, well past the wall.
    // Twenty diamonds make it likely that some would.
    p->GetTransform().SetPosition({28.0f, 0.0f, -28.0f});  // the walls' inner faces are at 29.5
    p->CreatSomeMeat(20);
    // The landing points were settled by the drop above, so moving the monster does not carry them
    // along; the bounds at the end still refer to the corner at 28.
    p->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});  // out of the way, or it picks them up
    Frames(70);
    const auto diamonds = LiveDiamonds();
    ASSERT_EQ(diamonds.size(), 20u);
    for (DiamondObj* d : diamonds) {
        const Vector3 q = d->GetTransform().GetPosition();
        EXPECT_LT(q.x, 29.5f) << "landed in or behind the wall";
        EXPECT_GT(q.z, -29.5f) << "landed in or behind the wall";
        // Keeping a diamond inside must not throw it far off: x stays at 24 or more, within the
        // same spread of 4 around the monster's old place.
        EXPECT_GE(q.x, 28.0f - 4.0f - 1e-4f);
        EXPECT_LE(q.z, -28.0f + 4.0f + 1e-4f);
    }
}

TEST_F(FreePlayerTest, AFinishedCatchChainsToTheNextPersonInRange) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    engine::Transform* tpl = AIMap::Inst->BaseAI;
    auto spawn = [&](Vector3 at) {
        engine::GameObject* go = engine::Instantiate(tpl->GetGameObject());
        go->GetTransform().SetPosition(at);
        go->SetActive(true);
        go->GetComponent<AI>()->SetEnabled(false);  // stands still: no walking off
        return engine::Ref<AI>(go->GetComponent<AI>());
    };
    engine::Ref<AI> first = spawn({1.0f, 0.0f, 0.0f});
    // The two stand on opposite sides, at distances 1 and 3.5. The second does not come into the
    // attack by touch, so it can only be picked by the search that follows a finished catch.
    engine::Ref<AI> second = spawn({-3.5f, 0.0f, 0.0f});  // inside 4, outside the ring
    Frames(1);
    p->EnterAttackRange(first.Get());
    // The wait ends on the very frame the first person is gone, so the checks below allow no idle
    // gap between the two attacks.
    ASSERT_TRUE(FramesUntil([&] { return !first; }, 3.0f));
    EXPECT_TRUE(p->IsAttack) << "the next attack starts at once";
    EXPECT_EQ(p->Attack->CurrentTargetAI.Get(), second.Get());
}

TEST_F(FreePlayerTest, ADiamondInFlightCannotBePickedUpButALandedOneCan) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    SetMoney(10.0f);
    // A single diamond with a given landing point, 3 units off, where the standing monster does
    // not touch it.
    p->PutOutMeat({3.0f, 0.0f, 0.0f});
    auto diamonds = LiveDiamonds();
    ASSERT_EQ(diamonds.size(), 1u);
    engine::Ref<DiamondObj> d(diamonds[0]);
    // It starts at the head, inside the monster's own collider.
    Frames(3);
    EXPECT_TRUE(d->GetGameObject().IsActiveInHierarchy());
    // The collider stays off during the flight. Otherwise the diamond would be picked up on its
    // first frames, before the player ever saw it drop.
    EXPECT_FALSE(d->GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_EQ(Money(), 10.0f);
    Frames(70);
    EXPECT_TRUE(d->GetComponent<engine::BoxCollider>()->IsEnabled()) << "landed";
    EXPECT_TRUE(d->GetGameObject().IsActiveInHierarchy()) << "out of reach where it landed";
    EXPECT_EQ(Money(), 10.0f);
    MoveTo(*p, 3.0f, 0.0f);
    Frames(2);
    // Accepts a diamond that was destroyed as well as one that was only switched off; testing the
    // Ref first avoids using a destroyed object.
    EXPECT_FALSE(d && d->GetGameObject().IsActiveInHierarchy());
    // One landed diamond is worth one coin: 10 becomes 11.
    EXPECT_EQ(Money(), 11.0f);
}

// One delivery into a diamonds zone, sampled every frame: the money and the stored amount after
// each change, and the moment the zone opened.
struct Delivery {
    // Holds the balance after each change, not the amount paid: starting from 12 it reads 7, 2, 0.
    std::vector<float> money;
    // Leaves out -1, the mark of an opened zone, so a full delivery ends at the last amount before
    // the opening.
    std::vector<int> saved;
};

TEST_F(FreePlayerTest, PayingIntoADiamondsZoneGoesInBatchesOfFive) {
    // The zone takes 23, so a full payment goes 5, 5, 5, 5, 3. Money drops when a batch leaves and
    // the stored amount rises when it lands. With 100 there are therefore five money steps but
    // four saved ones, as the fifth landing turns the amount into -1.
    struct Case {
        float money;
        std::vector<float> moneySteps;
        std::vector<int> savedSteps;
        bool opens;
    } cases[] = {
        {100.0f, {95, 90, 85, 80, 77}, {5, 10, 15, 20}, true},  // the last landing opens it
        {12.0f, {7, 2, 0}, {5, 10, 12}, false},
        {12.9f, {7.9f, 2.9f, 0.9f}, {5, 10, 12}, false},  // only whole coins are paid
        {0.5f, {}, {}, false},                            // less than one coin: nothing
    };
    for (const Case& c : cases) {
        engine::Storage::Save("UnlockA", "0");  // the previous case may have opened it
        // Loaded after the storage is reset, because a zone stored as open is switched off on load
        // and could not be found below.
        FreePlayer* p = LoadArena(false);
        ASSERT_NE(p, nullptr);
        Unlock* zone = Zone("UnlockA");
        ASSERT_NE(zone, nullptr);
        zone->SetSaveNum(0);
        // Replaces the arena's own requirement with one that is not a multiple of five, so that
        // the last batch is a partial one.
        zone->Num = 23;
        zone->RefreshDisplay();
        SetMoney(c.money);
        const engine::Transform* guarded = zone->LockTra.Get();
        ASSERT_NE(guarded, nullptr);
        EXPECT_FALSE(guarded->GetGameObject().IsActiveSelf());

        const Vector3 z = zone->GetTransform().GetPosition();
        MoveTo(*p, z.x, z.z);
        // About 0.37 s: long enough for the pad to finish swelling, yet short of the 1 s before
        // the first batch, so the sampling below misses no payment.
        Frames(22);
        EXPECT_NEAR(zone->Root->GetLocalScale().x, 1.2f, 1e-4f) << "the pad swells under the monster";

        Delivery seen;
        float lastMoney = Money();
        int lastSaved = 0;
        float firstChange = -1.0f;
        // Set back by the 22 frames already spent on the pad, so times count from the monster's
        // arrival.
        const float t0 = engine::Time::GetTime() - 22.0f / 60.0f;
        // 150 frames are 2.5 s, which covers the wait, the batches, their flights and the growing
        // in of the guarded content.
        for (int f = 0; f < 150; ++f) {
            Frames(1);
            if (Money() != lastMoney) {
                if (firstChange < 0)
                    firstChange = engine::Time::GetTime() - t0;
                lastMoney = Money();
                seen.money.push_back(lastMoney);
            }
            const int s = zone->GetSaveNum();
            // Skips -1 because it marks the opening and is not an amount; the opening is checked
            // separately after the loop.
            if (s != lastSaved && s != -1) {
                lastSaved = s;
                seen.saved.push_back(s);
            }
        }
        ASSERT_EQ(seen.money.size(), c.moneySteps.size()) << c.money;
        for (size_t i = 0; i < seen.money.size(); ++i)
            EXPECT_NEAR(seen.money[i], c.moneySteps[i], 1e-4f) << c.money << " batch " << i;
        EXPECT_EQ(seen.saved, c.savedSteps) << c.money;
        if (!c.moneySteps.empty()) {
            EXPECT_NEAR(firstChange, 1.0f, 0.05f) << "the first batch leaves after 1 s";
        }
        // Three things must agree on the opening: the stored mark is -1, the zone switches itself
        // off and the content it guarded is switched on.
        EXPECT_EQ(zone->GetSaveNum() == -1, c.opens) << c.money;
        EXPECT_EQ(zone->GetGameObject().IsActiveSelf(), !c.opens);
        EXPECT_EQ(guarded->GetGameObject().IsActiveSelf(), c.opens);
        if (c.opens) {
            EXPECT_NEAR(guarded->GetLocalScale().z, 1.0f, 1e-4f) << "grown in";
        } else if (!c.savedSteps.empty()) {
            // The branch condition matters here, since back() on an empty list is undefined and
            // the 0.5 case stores nothing.
            EXPECT_EQ(zone->Scale->GetText(), std::to_string(c.savedSteps.back()) + "/23");
        }
        EXPECT_EQ(LogErrors(), 0);
    }
}

TEST_F(FreePlayerTest, LeavingAZoneStopsFurtherBatchesAndReenteringStartsAfresh) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    Unlock* zone = Zone("UnlockC");
    ASSERT_NE(zone, nullptr);
    zone->SetSaveNum(0);
    // Sixty means twelve batches of five, enough for the monster to leave in the middle of the
    // delivery.
    zone->Num = 60;
    SetMoney(100.0f);
    const Vector3 z = zone->GetTransform().GetPosition();
    MoveTo(*p, z.x, z.z);
    ASSERT_TRUE(FramesUntil([] { return Money() <= 90.0f; }, 2.0f));  // two batches are out
    MoveTo(*p, 0.0f, 0.0f);
    Frames(2);
    const float left = Money();
    EXPECT_GT(left, 40.0f) << "it left well before the twelve batches were paid";
    Frames(120);
    EXPECT_EQ(Money(), left);
    // Batches already in flight still land after the monster has left, so every coin taken ends up
    // in the zone: with 90 left, the zone holds 10.
    EXPECT_EQ(zone->GetSaveNum(), static_cast<int>(100.0f - left)) << "what left has landed";
    Frames(20);
    EXPECT_NEAR(zone->Root->GetLocalScale().x, 1.0f, 1e-4f) << "the pad is back at rest";

    // Back on the pad: a new delivery from what is still required, after 1 s.
    const int before = zone->GetSaveNum();
    MoveTo(*p, z.x, z.z);
    // 50 frames are about 0.83 s, still inside the new waiting time. A payment here would mean
    // that the old delivery had carried on.
    Frames(50);
    EXPECT_EQ(Money(), left);
    ASSERT_TRUE(FramesUntil([zone] { return zone->GetSaveNum() == -1; }, 3.0f));
    // Only the remainder is charged. If 10 had landed and 90 were left, 50 more are paid and 40
    // remain; the result is 40 however many batches went out the first time.
    EXPECT_NEAR(Money(), left - static_cast<float>(60 - before), 1e-4f);
}

TEST_F(FreePlayerTest, CatchesChargeThePowerZoneWhichSpendsThePowerAndOpens) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    Unlock* zone = Zone("UnlockD");
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->Resources, ResourcesType::Power);
    zone->SetSaveNum(0);
    zone->Num = 8;

    // Each catch adds one to the stock.
    engine::GameObject* go = engine::Instantiate(AIMap::Inst->BaseAI->GetGameObject());
    go->GetTransform().SetPosition({1.5f, 0.0f, 1.5f});
    go->SetActive(true);
    ASSERT_TRUE(FramesUntil([&] { return p->PeopleCaught == 1; }, 3.0f));
    EXPECT_EQ(p->Power, 1);

    // Ten in stock, eight required: a batch of 5, then 3, 0.1 s apart; the rest stays in stock.
    p->Power = 10;
    SetMoney(50.0f);
    const Vector3 z = zone->GetTransform().GetPosition();
    MoveTo(*p, z.x, z.z);
    std::vector<int> stock;
    for (int f = 0; f < 150 && zone->GetSaveNum() != -1; ++f) {
        Frames(1);
        // The first sample is recorded even without a change, so the list starts with the full
        // stock of 10. After that only changes are added: 10 - 5 = 5, then 5 - 3 = 2.
        if (stock.empty() || stock.back() != p->Power)
            stock.push_back(p->Power);
    }
    EXPECT_EQ(stock, (std::vector<int>{10, 5, 2}));
    EXPECT_EQ(zone->GetSaveNum(), -1) << "opened";
    EXPECT_EQ(p->ZonesOpened, 1);
    EXPECT_EQ(Money(), 50.0f) << "a power zone costs no money";
    EXPECT_TRUE(engine::GameObject::Find("Guarded/UnlockDContent")->IsActiveSelf());
    // The monster stays on the pad for two more seconds, so any further batch would show up in the
    // stock.
    Frames(120);
    EXPECT_EQ(p->Power, 2) << "the delivery ended with its batches";
    EXPECT_TRUE(LogHas("Unlock 'UnlockD' opened"));
}

TEST_F(FreePlayerTest, AnOpenedZoneStaysOpenWhenTheArenaLoadsAgain) {
    LoadArena(false);
    Unlock* zone = Zone("UnlockB");
    ASSERT_NE(zone, nullptr);
    // One short of the requirement, so the single unit added next is the one that opens the zone.
    zone->SetSaveNum(zone->Num - 1);
    zone->SetValue(1);
    EXPECT_EQ(zone->GetSaveNum(), -1);
    // The new arena has only the stored amount to go by, so the opened state must come from
    // storage.
    LoadArena(false);
    Frames(1);
    EXPECT_EQ(Zone("UnlockB"), nullptr) << "inactive, so not found";
    const auto* content = engine::GameObject::Find("Guarded/UnlockBContent");
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->IsActiveSelf());
}

TEST_F(FreePlayerTest, ZoneDisplayAndCorruptStoredAmounts) {
    LoadArena(false);
    Unlock* zone = Zone("UnlockA");
    ASSERT_NE(zone, nullptr);
    // The percentage is shown as a whole number while the bar keeps the exact fraction: 1 of 3
    // gives 33% and a bar of 0.3333.
    struct Case {
        int num;
        const char* stored;
        const char* scale;
        const char* percent;
        float bar;
    } cases[] = {
        {40, "10", "10/40", "25%", 0.25f},
        {3, "1", "1/3", "33%", 1.0f / 3.0f},
        {40, "ten", "0/40", "0%", 0.0f},  // not a count: read as 0, with an error line
    };
    for (const Case& c : cases) {
        zone->Num = c.num;
        // Written straight to storage under the zone's Name, which is its key. SetSaveNum takes a
        // number and could not store the text of the last case.
        engine::Storage::Save(zone->Name, c.stored);
        zone->RefreshDisplay();
        EXPECT_EQ(zone->Scale->GetText(), c.scale);
        EXPECT_EQ(zone->ProgressTxt->GetText(), c.percent);
        EXPECT_NEAR(zone->ProgressValue->GetLocalScale().x, c.bar, 1e-5f);
    }
    EXPECT_TRUE(LogHas("stored amount \"ten\" is not a count"));
}

// A zone named like a save record (or a kept copy of one) must never write over the record.
TEST_F(FreePlayerTest, AZoneNamedLikeASaveRecordIsRefusedAndTouchesNothing) {
    LoadArena(false);
    Unlock* zone = Zone("UnlockA");
    ASSERT_NE(zone, nullptr);
    for (const char* name : {"PlayerInfo", "GameData", "Settings", "PlayerInfo.original-1766000000", ""}) {
        SCOPED_TRACE(name);
        // An optional also records that nothing was stored, so the comparison at the end of the
        // round catches a newly created entry as well as a changed one.
        const std::optional<std::string> before = engine::Storage::Load(name);
        zone->Name = name;
        // Cleared in each round, so the message must come from this Awake and not from an earlier
        // name.
        engine::Log::ClearCaptured();
        // Called by hand because the zone already woke under its proper name when the arena
        // loaded.
        zone->Awake();
        EXPECT_TRUE(LogHas("needs its own save Name"));
        EXPECT_FALSE(zone->HasOwnName());
        zone->SetValue(5);
        zone->SetSaveNum(-1);
        // The refused zone reads as 0 although -1 was just set, so it neither stores the opening
        // nor counts as opened.
        EXPECT_EQ(zone->GetSaveNum(), 0);
        EXPECT_EQ(engine::Storage::Load(name), before);
    }
    EXPECT_TRUE(engine::Storage::Load("PlayerInfo")->starts_with("{"));
}

}  // namespace
}  // namespace game::testing
