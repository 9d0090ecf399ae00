/*
 * Drives tweens, sequences and paths through whole engine frames and checks values, callbacks and
 * lifetimes. A tween reads its start through a getter, writes through a setter as Frames advances
 * the engine, and is controlled through Tween handles that may outlive it. The expected numbers
 * rest on 60 frames to a second, so 0.2 s is 12 frames. Tweens can also be found by target, which
 * is how CompleteTweens and KillTweens end several at once. Sequences place child tweens on a
 * timeline of their own and take over control of them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Counters {
    int starts = 0, updates = 0, completes = 0, kills = 0;
};

// Hooks all four callbacks to c by reference, so c must outlive the tween. A callback set again
// later replaces the one set here.
Tween Counted(Tween t, Counters& c) {
    return t.OnStart([&c] { ++c.starts; })
        .OnUpdate([&c] { ++c.updates; })
        .OnComplete([&c] { ++c.completes; })
        .OnKill([&c] { ++c.kills; });
}

class TweenTest : public EngineTest {
protected:
    // Shared by every FloatTo tween of a test, so a tween left running would go on writing over
    // the value of the next case.
    float value = 0;
    Tween FloatTo(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

TEST_F(TweenTest, EndsOnItsValueAtTheFrameItsTimeRunsOut) {
    struct Case {
        float duration, delay;
        int framesToEnd;
    };
    // Frames are (duration + delay) * 60: 0.5 s after a 0.25 s delay ends on frame 45. Zero and
    // 0.01 s are both shorter than a frame and end on the first.
    const Case cases[] = {{1.0f, 0, 60}, {0.5f, 0.25f, 45}, {0.2f, 0, 12}, {0, 0, 1}, {0.01f, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "duration " << c.duration << " delay " << c.delay);
        value = 2;
        Counters n;
        Tween t = Counted(FloatTo(10, c.duration).SetDelay(c.delay), n);
        // One frame short of the end the tween must still be running. For the two shortest cases
        // this runs no frame at all, so even a tween of zero length waits for its first frame.
        Frames(c.framesToEnd - 1);
        EXPECT_TRUE(t.IsActive());
        EXPECT_LT(value, 10);
        EXPECT_EQ(n.completes, 0);
        Frames(1);
        EXPECT_FLOAT_EQ(value, 10);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(n.starts, 1);
        EXPECT_EQ(n.completes, 1);
        EXPECT_EQ(n.kills, 1);
        Frames(3);
        EXPECT_EQ(n.completes, 1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadWhenTheDelayEnds) {
    Tween first = FloatTo(10, 1);
    Frames(30);
    EXPECT_NEAR(value, 7.5f, 1e-3f);  // OutQuad(0.5) = 0.75
    // Otherwise it would keep writing value alongside the next tween.
    first.Kill();

    value = 0;
    FloatTo(4, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(20);
    value = 2;  // changed during the delay: the tween starts from here
    // Ten frames finish the delay and thirty cover half the tween: 2 + (4 - 2) * 0.5 = 3. A start
    // read when the tween was made, 0, would give 2.
    Frames(10 + 30);
    EXPECT_NEAR(value, 3, 1e-3f);
}

TEST_F(TweenTest, ChainedLegsEachTakeTheirFullFrames) {
    // A leg made in the previous leg's OnComplete first advances the next frame.
    Transform& tr = GameObject::Create("T")->GetTransform();
    std::vector<int> endFrames;
    DOScale(tr, 1.4f, 0.2f).OnComplete([&] {
        endFrames.push_back(Time::GetFrameCount());
        DOScale(tr, 0.9f, 0.2f).OnComplete([&] {
            endFrames.push_back(Time::GetFrameCount());
            DOScale(tr, 1.0f, 0.2f).OnComplete([&] { endFrames.push_back(Time::GetFrameCount()); });
        });
    });
    int start = Time::GetFrameCount();
    Frames(40);
    ASSERT_EQ(endFrames.size(), 3u);
    // Each leg takes 12 frames of its own. If a new leg also advanced in the frame that made it,
    // the later two would end at 23 and 34.
    EXPECT_EQ(endFrames[0] - start, 12);
    EXPECT_EQ(endFrames[1] - start, 24);
    EXPECT_EQ(endFrames[2] - start, 36);
    ExpectNear(tr.GetLocalScale(), Vector3(1.0f));
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        int loops;
        int frames;
        float expected;
        bool active;
    };
    // A loop lasts 60 frames and -1 loops without end. Yoyo at 75 frames is a quarter of the way
    // back, 0.75; at 615 it has finished ten legs and is a quarter into a forward one, 0.25.
    // Incremental adds the whole change per loop, so 90 frames give 1.5.
    const Case cases[] = {
        {LoopType::Yoyo, 2, 30, 0.5f, true},        {LoopType::Yoyo, 2, 60, 1.0f, true},
        {LoopType::Yoyo, 2, 75, 0.75f, true},       {LoopType::Yoyo, 2, 120, 0.0f, false},
        {LoopType::Yoyo, -1, 150, 0.5f, true},      {LoopType::Yoyo, -1, 615, 0.25f, true},
        {LoopType::Restart, -1, 90, 0.5f, true},    {LoopType::Restart, 3, 180, 1.0f, false},
        {LoopType::Incremental, 3, 90, 1.5f, true}, {LoopType::Incremental, 3, 180, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " x" << c.loops << " @" << c.frames);
        value = 0;
        Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Frames(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(t.IsActive(), c.active);
        // The endless cases would otherwise run on into the next one.
        t.Kill();
    }
}

TEST_F(TweenTest, CompleteRunsOnCompleteOnceAndKillDoesNot) {
    struct Case {
        const char* name;
        void (*act)(Tween&);
        // The value expected at the end; -1 means the one reached just before act, for the cases
        // that stop the tween where it is.
        float value;
        int completes;
    };
    const Case cases[] = {
        {"Complete", [](Tween& t) { t.Complete(); }, 10, 1},
        {"Complete twice",
         [](Tween& t) {
             t.Complete();
             t.Complete();
         },
         10, 1},
        {"Kill", [](Tween& t) { t.Kill(); }, -1, 0},
        {"Kill(complete)", [](Tween& t) { t.Kill(true); }, 10, 1},
        {"Kill then Complete",
         [](Tween& t) {
             t.Kill();
             t.Complete();
         },
         -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        Counters n;
        Tween t = Counted(FloatTo(10, 1), n);
        Frames(30);
        float mid = value;
        c.act(t);
        // A full second more, so a tween that was still running would show in the value or in the
        // counts.
        Frames(60);
        EXPECT_FLOAT_EQ(value, c.value < 0 ? mid : c.value);
        EXPECT_EQ(n.completes, c.completes);
        // OnKill runs once however the tween ended, also after Complete and when two ending calls
        // follow each other.
        EXPECT_EQ(n.kills, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, CompletingEveryTweenOfATargetMidway) {
    Transform& a = GameObject::Create("A")->GetTransform();
    Transform& b = GameObject::Create("B")->GetTransform();
    Counters n;
    Counted(DOMove(a, {0, 5, 0}, 1), n);
    Counted(DOScale(a, 2.0f, 1), n);
    // A plain tween has no link to a Transform until SetTarget gives it one; the DO functions set
    // theirs themselves. That makes three on a and one on b.
    Counted(FloatTo(3, 1).SetTarget(&a), n);
    Tween other = DOMove(b, {0, 5, 0}, 1);
    Frames(30);
    EXPECT_EQ(CompleteTweens(a), 3);
    ExpectNear(a.GetPosition(), {0, 5, 0});
    ExpectNear(a.GetLocalScale(), Vector3(2.0f));
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_EQ(n.completes, 3);
    EXPECT_TRUE(other.IsActive());
    EXPECT_LT(b.GetPosition().y, 5);
    EXPECT_EQ(CompleteTweens(a), 0);

    // Killing by target stops them where they are.
    DOMoveX(b, 9, 1);
    Frames(10);
    float x = b.GetPosition().x;
    // Both the earlier DOMove and the new DOMoveX are on b.
    EXPECT_EQ(KillTweens(b), 2);
    Frames(10);
    EXPECT_FLOAT_EQ(b.GetPosition().x, x);
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, CompleteByTargetLeavesTweensMadeByItsCallbacksRunning) {
    Transform& a = GameObject::Create("A")->GetTransform();
    Tween next;
    int updates = 0;
    // Stays -1 unless the callback runs, so the 0 checked below also proves that it did.
    int inner = -1;
    DOScale(a, 2.0f, 1).OnUpdate([&] { ++updates; }).OnComplete([&] {
        // As the tentacle's bounce does: complete what runs on the target, then start the next leg.
        inner = CompleteTweens(a);
        next = DOScale(a, 1.0f, 1);
    });
    Frames(5);
    EXPECT_EQ(CompleteTweens(a), 1);
    EXPECT_EQ(inner, 0);  // the completing tween is not completed a second time
    // Five frames give five updates, and completing by hand adds one more.
    EXPECT_EQ(updates, 6);
    EXPECT_TRUE(next.IsActive());
    Frames(60);
    ExpectNear(a.GetLocalScale(), Vector3(1.0f));
}

TEST_F(TweenTest, KillingByTargetGoesInTheOrderTweensWereMadeWhateverWhenTheyGotTheTarget) {
    Transform& a = GameObject::Create("A")->GetTransform();
    Transform& b = GameObject::Create("B")->GetTransform();
    std::vector<std::string> killed;
    // The name is captured by value because the callback outlives this call; killed is shared by
    // reference.
    const auto named = [&](Tween t, std::string name) {
        return t.OnKill([&killed, name] { killed.push_back(name); });
    };
    Tween first = named(FloatTo(1, 1).SetTarget(&b), "first");
    Tween second = named(FloatTo(1, 1).SetTarget(&a), "second");
    Tween third = named(FloatTo(1, 1), "third");
    Tween moved = named(FloatTo(1, 1).SetTarget(&a), "moved");
    Tween late = named(FloatTo(1, 1), "late");
    Tween made;
    // Joins a after second did, so an order by joining would put second in front of it.
    first.SetTarget(&a);  // made first, so killed first
    third.SetTarget(&a);
    moved.SetTarget(&b);
    // A kill's callback that gives a later-made tween this target has it killed in the same call;
    // one that makes a tween on the target leaves that one running.
    second.OnKill([&] {
        killed.push_back("second");
        late.SetTarget(&a);
        made = FloatTo(1, 1).SetTarget(&a);
    });
    Frames(2);
    // Counts first, second, third and late. The tween made inside the callback is left for the
    // second KillTweens(a) below, and moved now belongs to b.
    EXPECT_EQ(KillTweens(a), 4);
    EXPECT_EQ(killed, (std::vector<std::string>{"first", "second", "third", "late"}));
    EXPECT_TRUE(moved.IsActive());
    EXPECT_TRUE(made.IsActive());
    EXPECT_EQ(KillTweens(b), 1);
    EXPECT_EQ(KillTweens(a), 1);
    EXPECT_EQ(KillTweens(a), 0);
}

TEST_F(TweenTest, AnObjectAtADeadTargetsAddressDoesNotInheritItsTweens) {
    // Objects freed and made again often reuse an address; the dead one's tweens are not the new one's.
    std::vector<Tween> tweens;
    std::vector<Ref<GameObject>> gone;
    for (int i = 0; i < 32; ++i) {
        GameObject* go = GameObject::Create("Gone");
        tweens.push_back(FloatTo(1, 1).SetTarget(&go->GetTransform()));
        gone.emplace_back(go);
        DestroyImmediate(go);
    }
    // No frame has run since the old targets were destroyed. Any count above 0 would mean that a
    // new Transform was taken for a dead one.
    int found = 0;
    for (int i = 0; i < 32; ++i)
        found += KillTweens(GameObject::Create("New")->GetTransform());
    EXPECT_EQ(found, 0);
    Frames(1);
    for (const Tween& t : tweens)
        EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SequenceInsertTiming) {
    // Like a tip: scale at 0 s for 0.3 s, move at 0.18 s for 0.6 s, fade at 0.6 s for 0.6 s.
    Transform& tip = GameObject::Create("Tip")->GetTransform();
    tip.SetLocalScale(Vector3(0.0f));
    float alpha = 1;
    std::vector<int> callbackFrames;
    int completes = 0;
    int start = Time::GetFrameCount();
    Sequence s = Sequence::Create();
    s.Insert(0, DOScale(tip, 1.0f, 0.3f))
        .Insert(0.18f, DOLocalMoveY(tip, 5, 0.6f))
        .Insert(0.6f, Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.6f))
        .InsertCallback(0.5f, [&] { callbackFrames.push_back(Time::GetFrameCount() - start); });
    s.OnComplete([&] { ++completes; });
    // The fade ends last, at 0.6 + 0.6 = 1.2 s; the move is done at 0.78 s and the scale at 0.3 s.
    EXPECT_FLOAT_EQ(s.GetDuration(), 1.2f);

    Frames(10);  // 0.167 s
    EXPECT_GT(tip.GetLocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(tip.GetLocalPosition().y, 0);
    Frames(2);  // 0.2 s: the move has begun
    EXPECT_GT(tip.GetLocalPosition().y, 0);
    // The move is 0.02 s into its 0.6 s. The default OutQuad then gives about 0.066 of the way, or
    // 0.33 of 5.
    EXPECT_LT(tip.GetLocalPosition().y, 0.5f);
    Frames(6);  // 0.3 s: the scale is done
    ExpectNear(tip.GetLocalScale(), Vector3(1.0f));
    Frames(18);  // 0.6 s
    EXPECT_NEAR(alpha, 1, 1e-4f);
    Frames(1);
    EXPECT_LT(alpha, 1);
    EXPECT_EQ(callbackFrames, std::vector<int>{30});
    Frames(34);  // 1.183 s
    EXPECT_TRUE(s.IsActive());
    EXPECT_GT(alpha, 0);
    Frames(1);  // 1.2 s
    EXPECT_FLOAT_EQ(alpha, 0);
    EXPECT_FLOAT_EQ(tip.GetLocalPosition().y, 5);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, SequenceAppendJoinIntervalLoopsAndKill) {
    float a = 0, b = 0;
    std::vector<std::string> calls;
    auto fa = [&](float end, float d) {
        return Tween::To([&] { return a; }, [&](float v) { a = v; }, end, d);
    };
    auto fb = [&](float end, float d) {
        return Tween::To([&] { return b; }, [&](float v) { b = v; }, end, d);
    };
    Sequence s = Sequence::Create();
    // Join starts b together with a instead of after it, so the tweens take 0.5 s and the interval
    // brings the loop to 0.75 s. The "end" callback sits at that last moment.
    s.Append(fa(1, 0.5f).SetEase(Ease::Linear))
        .Join(fb(1, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { calls.push_back("end"); })
        .InsertCallback(0, [&] { calls.push_back("start"); });
    s.SetLoops(-1, LoopType::Restart);
    EXPECT_FLOAT_EQ(s.GetDuration(), 0.75f);
    Frames(15);  // 0.25 s
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_NEAR(b, 1, 1e-3f);
    Frames(29);  // 0.733 s
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(a, 1);
    // 51 frames are 0.85 s, or 0.1 s into the second loop, so a is at 0.1 / 0.5 = 0.2 and b at 0.1
    // / 0.25 = 0.4.
    Frames(7);  // 0.85 s: the second loop started the children over
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end", "start"}));
    EXPECT_NEAR(a, 0.2f, 1e-2f);
    EXPECT_NEAR(b, 0.4f, 1e-2f);
    s.Kill();
    Frames(10);
    EXPECT_NEAR(a, 0.2f, 1e-2f);
    EXPECT_FALSE(s.IsActive());
    // Killing the sequence takes its children with it.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Frames(15);
    Time::SetTimeScale(0);
    // Half a second passes with scaled time standing still: the scaled tween stays at 0.25, while
    // the one with SetUpdate(true) goes on from 0.25 to 0.75.
    Frames(30);
    EXPECT_NEAR(scaled, 0.25f, 1e-3f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-3f);
    Time::SetTimeScale(1);
    Frames(15);
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TweenTest, PauseKeepsTheValueAndRestartGoesBackToTheStart) {
    value = 0;
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear);
    Frames(30);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Enough frames to finish the tween if the pause did not hold it.
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    t.Play();
    Frames(15);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
    // Writes the start value at once, before the next frame, and leaves the tween playing for its
    // full second again.
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0);
    Frames(60);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StaleHandlesDoNothingToTweensMadeLater) {
    Tween old = FloatTo(1, 0.1f);
    Frames(10);
    EXPECT_FALSE(old.IsActive());
    float other = 0;
    Tween fresh = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1);  // may reuse the slot
    old.Kill();
    old.Complete();
    old.Pause();
    // The setters on an ended handle still return something to chain on, but must not reach the
    // tween that may now use its slot.
    old.SetLoops(-1).SetEase(Ease::InBack).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(60);
    EXPECT_FLOAT_EQ(other, 1);
    // A default-made handle refers to no tween, and calls on it do nothing.
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();
}

TEST_F(TweenTest, ATweenOnADestroyedTargetIsKilledSilently) {
    GameObject* go = GameObject::Create("Gone");
    Counters n;
    Tween t = Counted(DOMove(go->GetTransform(), {0, 0, 5}, 1), n);
    Counters ns;
    Sequence s = Sequence::Create();
    Transform& keep = GameObject::Create("Keep")->GetTransform();
    // One sequence spans both objects: the first half second moves the one about to be destroyed,
    // the second half moves the one that stays.
    s.Append(DOMoveZ(go->GetTransform(), 3, 0.5f)).Append(DOMoveZ(keep, 3, 0.5f));
    Frames(10);
    Destroy(go);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(n.completes, 0);
    // Unlike Kill, losing the target does not run OnKill, whose code might still use the dead
    // object.
    EXPECT_EQ(n.kills, 0);
    EXPECT_EQ(n.updates, 11);  // the object is freed at the end of the frame it was destroyed in
    t.Complete();
    EXPECT_EQ(n.completes, 0);
    // The sequence goes on without the dead part.
    Frames(60);
    EXPECT_FLOAT_EQ(keep.GetPosition().z, 3);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(TweenTest, EngineResetDropsEveryTween) {
    int updates = 0;
    FloatTo(1, 10).OnUpdate([&] { ++updates; });
    Frames(2);
    EXPECT_EQ(Tween::ActiveCount(), 1);
    // Drops the tween without a further update: the count stays at the 2 frames run before it.
    Engine::Reset();
    EXPECT_EQ(Tween::ActiveCount(), 0);
    Frames(2);
    EXPECT_EQ(updates, 2);
}

TEST_F(TweenTest, CustomCurveShapesTheTween) {
    value = 2.5f;
    FloatTo(5, 2).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    Frames(12);  // 10 % of the way in time, far less in value: a slow start
    // At 10 % of the time this curve has covered 0.028 of the change, giving 2.57. The limit is
    // half of what a linear ease would cover, 2.625.
    EXPECT_LT(value, 2.5f + 0.1f * 2.5f * 0.5f);
    Frames(48);  // half way
    EXPECT_NEAR(value, 3.75f, 1e-3f);
    Frames(60);
    EXPECT_FLOAT_EQ(value, 5);

    // A curve without keys is not valid, so it is refused with a log line.
    FloatTo(1, 1).SetEase(AnimationCurve());
    EXPECT_TRUE(LogHas("easing curve ignored"));
}

TEST_F(TweenTest, RotationTakesTheShorterWayRound) {
    Transform& t = GameObject::Create("R")->GetTransform();
    t.SetLocalEulerAngles({0, 350, 0});
    DOLocalRotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
    Frames(30);
    float y = t.GetLocalEulerAngles().y;
    // From 350 to 10 the short way is 20 degrees through 360, so half way reads as just above 0 or
    // just below 360. The long way round would pass 180.
    EXPECT_TRUE(y < 0.01f || y > 359.99f) << y;
    Frames(30);
    EXPECT_NEAR(t.GetLocalEulerAngles().y, 10, 1e-2f);
}

TEST_F(TweenTest, YoyoSequencePlaysBackToItsStart) {
    float a = 0, b = 0;
    int completes = 0;
    Sequence s = Sequence::Create();
    s.Append(Tween::To([&] { return a; }, [&](float v) { a = v; }, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::To([&] { return b; }, [&](float v) { b = v; }, 1, 0.5f).SetEase(Ease::Linear));
    // Two yoyo loops are one pass forward and one back, 1 s each, so OnComplete is due once, after
    // 2 s. On the way back the children run in reverse order: b returns before a.
    s.SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Frames(45);  // 0.75 s: a done, b half way
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    Frames(15);  // 1 s: the turn
    EXPECT_FLOAT_EQ(b, 1);
    Frames(30);  // 1.5 s: b played back to its start, a untouched yet
    EXPECT_NEAR(b, 0, 1e-3f);
    EXPECT_FLOAT_EQ(a, 1);
    Frames(15);  // 1.75 s: a half way back
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CallbacksThatEndTheirOwnTweenOrThrow) {
    // Completing itself from OnUpdate, and killing itself from OnComplete, each run once.
    Counters n;
    // Declared before it is assigned so that the callbacks can capture it by reference and act on
    // their own tween.
    Tween self;
    // Replaces the counting callback from Counted, as OnComplete does below, so both lambdas count
    // for themselves.
    self = Counted(FloatTo(1, 1), n).OnUpdate([&] {
        ++n.updates;
        if (n.updates == 3)
            self.Complete();
    });
    self.OnComplete([&] {
        ++n.completes;
        // The tween is already ending here, so this call must not run OnKill a second time.
        self.Kill();
    });
    Frames(10);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(n.completes, 1);
    EXPECT_EQ(n.kills, 1);
    EXPECT_FALSE(self.IsActive());

    // A throwing setter kills only its own tween.
    float other = 0;
    Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1, 1);
    Tween::To([] { return 0.0f; }, [](float) { throw 3; }, 1, 1);  // not a std::exception either
    Tween fine = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1);
    Frames(2);
    EXPECT_TRUE(LogHas("setter broke"));
    EXPECT_TRUE(LogHas("Exception in a tween; it is killed: unknown exception"));
    EXPECT_TRUE(fine.IsActive());
    EXPECT_GT(other, 0);
    // Both throwing tweens are gone, and so is self; fine is the one left.
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, SequenceRefusesTweensItCannotOwn) {
    Tween running = FloatTo(1, 1);
    // After a frame of its own the tween has started, and a sequence takes only tweens that have
    // not.
    Frames(1);
    Sequence s = Sequence::Create();
    s.Append(running);
    EXPECT_TRUE(LogHas("only a fresh tween"));
    EXPECT_TRUE(running.IsPlaying());  // still its own tween
    s.Append(Tween());
    EXPECT_TRUE(LogHas("already ended"));
    Tween forever = Tween::To([] { return 0.0f; }, [](float) {}, 1, 0.5f).SetLoops(-1);
    s.Append(forever);
    EXPECT_TRUE(LogHas("plays once inside a sequence"));
    // The two refused tweens added no time. The endless one was taken but counts as a single 0.5 s
    // pass.
    EXPECT_FLOAT_EQ(s.GetDuration(), 0.5f);
    forever.Kill();  // controlled through the sequence only
    EXPECT_TRUE(forever.IsActive());
}

TEST(CatmullRomPathTest, PassesThroughItsPointsAtConstantSpeed) {
    std::vector<Vector3> points = {{0, 0, 0}, {1, 2, 1}, {3, 2, -1}, {4, 0, 2}, {6, 1, 2}};
    CatmullRomPath path(points, 10);
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(path.EvaluateSpline(static_cast<float>(i)), points[static_cast<size_t>(i)], 1e-5f);
        // EvaluateSpline counts in points, so 1.0 is the second one, while Evaluate takes a
        // fraction of the path's length. GetFractionAtPoint converts between the two.
        ExpectNear(path.Evaluate(path.GetFractionAtPoint(i)), points[static_cast<size_t>(i)], 1e-4f);
    }
    // Equal steps of fraction are close to equal steps of distance.
    const int steps = 50;
    float expected = path.GetLength() / steps;
    for (int k = 0; k < steps; ++k) {
        float d = Distance(path.Evaluate(static_cast<float>(k) / steps),
                           path.Evaluate(static_cast<float>(k + 1) / steps));
        // Distances are straight lines between samples on a curve, so they match the mean step
        // only roughly.
        EXPECT_NEAR(d, expected, expected * 0.15f);
    }
}

TEST_F(TweenTest, PathTweenStartsWhereTheObjectIsAndEndsOnTheLastWaypoint) {
    Transform& t = GameObject::Create("Orb")->GetTransform();
    t.SetPosition({0, 1, 0});
    const Vector3 mid{2, 4, 1}, end{4, 0, 3};
    DOPath(t, {mid, end}, 1, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    float nearest = 1e9f;
    Vector3 first{};
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        if (f == 0)
            first = t.GetPosition();
        // At about 0.15 per frame some frame lands within about 0.075 of the waypoint, which is
        // why 0.1 is enough below.
        nearest = std::min(nearest, Distance(t.GetPosition(), mid));
    }
    EXPECT_LT(Distance(first, {0, 1, 0}), 0.3f);
    EXPECT_LT(nearest, 0.1f);  // a frame's step is about 0.15
    ExpectNear(t.GetPosition(), end);
}

TEST_F(TweenTest, PunchReturnsToTheStartValue) {
    struct Case {
        Vector3 punch;
        float duration;
        int vibrato;
        float elasticity;
    };
    const Case cases[] = {
        {Vector3(0.2f), 0.3f, 60, 0}, {Vector3(-0.2f), 0.15f, 1, 0}, {{0.5f, 0, 0}, 1, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        Transform& t = GameObject::Create("P")->GetTransform();
        const Vector3 start{1, 2, 1};
        t.SetLocalScale(start);
        Tween punch = DOPunchScale(t, c.punch, c.duration, c.vibrato, c.elasticity);
        // Distances are measured along the punch itself, so a negative punch also counts as
        // positive while it moves outward.
        const Vector3 dir = SafeNormalize(c.punch);
        float farthest = 0, past = 0;
        // The longest case takes 60 frames; the limit keeps a punch that does not end from hanging
        // the test.
        for (int f = 0; f < 200 && punch.IsActive(); ++f) {
            Frames(1);
            float along = Dot(t.GetLocalScale() - start, dir);
            farthest = std::max(farthest, along);
            past = std::min(past, along);
        }
        EXPECT_FALSE(punch.IsActive());
        // Compared exactly: an offset left by each punch would add up on an object punched many
        // times.
        EXPECT_EQ(t.GetLocalScale(), start);
        EXPECT_GT(farthest, 0.5f * Length(c.punch));
        if (c.elasticity == 0) {
            // With elasticity 0 the scale springs back to the start without passing it; with 1 it
            // must swing clearly to the other side.
            EXPECT_GE(past, -1e-5f);
        } else {
            EXPECT_LT(past, -0.05f * Length(c.punch));
        }
    }
}

}  // namespace
}  // namespace engine
