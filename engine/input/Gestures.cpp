/*
 * Turns the primary pointer's presses into gestures and delivers them to subscribers. The pointer
 * functions only update the current press and append to a queue. Handlers run later, when
 * DispatchGestures empties that queue in order. One shared state holds the subscriptions, the
 * press in progress and the last tap, which a second tap is compared with.
 */
#include "engine/input/Gestures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/InvokeGuarded.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/detail/InputState.h"

namespace engine {

namespace {

struct Subscription {
    GestureType type;
    Ref<Object> owner;
    // The owner's address, used only for comparison, so unsubscribing matches without going
    // through the Ref.
    const Object* ownerKey;
    Gestures::Handler handler;
};

struct GestureState {
    std::vector<Subscription> subscriptions;
    std::vector<Gesture> recognised;  // this frame's, in order
    bool pressed = false;
    bool movedTooFar = false;
    Vector2 pressPosition{0.0f};
    double pressTime = 0;
    int fingerId = -1;
    bool hasLastTap = false;
    Vector2 lastTapPosition{0.0f};
    double lastTapTime = 0;
};

GestureState& State() {
    static GestureState state;
    return state;
}

float DpiScale() {
    // Never below 1: at 192 dpi the 16 pixel tap distance becomes 32, while at 72 dpi it stays 16.
    return std::max(1.0f, Screen::GetDpi() / 96.0f);
}

bool Alive(const Subscription& s) {
    return s.owner && !s.owner->IsDestroying();
}

}  // namespace

namespace detail {

void GesturePointerDown(Vector2 position, int fingerId, double now) {
    GestureState& g = State();
    g.pressed = true;
    g.movedTooFar = false;
    g.pressPosition = position;
    g.pressTime = now;
    g.fingerId = fingerId;
    g.recognised.push_back(Gesture{GestureType::TouchStart, position, position, 0.0f, fingerId});
}

void GesturePointerMove(Vector2 position) {
    GestureState& g = State();
    if (g.pressed && glm::distance(position, g.pressPosition) > Gestures::kTapMaxDistance * DpiScale()) {
        // Stays set until the next press, so moving back to the start does not make the press a
        // tap again.
        g.movedTooFar = true;
    }
}

void GesturePointerUp(Vector2 position, double now) {
    GestureState& g = State();
    if (!g.pressed)
        return;
    g.pressed = false;
    GesturePointerMove(position);
    const float held = static_cast<float>(now - g.pressTime);
    if (g.movedTooFar || held > Gestures::kTapMaxDuration + 1e-6f) {
        // A long or dragged press also breaks the pair, so the tap after it counts as a first tap.
        g.hasLastTap = false;
        return;
    }
    g.recognised.push_back(Gesture{GestureType::SimpleTap, position, g.pressPosition, held, g.fingerId});
    // The interval runs from release to release. Taps released at 1.00 and 1.30 s are 0.30 apart,
    // within 0.35, and make a double tap if they are also close enough. One at 1.60 is then only a
    // SimpleTap, as the pair was cleared.
    const bool isDouble =
        g.hasLastTap && now - g.lastTapTime <= Gestures::kDoubleTapInterval + 1e-6 &&
        glm::distance(position, g.lastTapPosition) <= Gestures::kDoubleTapMaxDistance * DpiScale();
    if (isDouble) {
        g.recognised.push_back(Gesture{GestureType::DoubleTap, position, g.pressPosition, held, g.fingerId});
        g.hasLastTap = false;  // a third quick tap starts a new pair
    } else {
        g.hasLastTap = true;
        g.lastTapPosition = position;
        g.lastTapTime = now;
    }
}

void DispatchGestures() {
    GestureState& g = State();
    // Done even when no gesture is waiting, so subscriptions of destroyed owners do not pile up.
    std::erase_if(g.subscriptions, [](const Subscription& s) { return !Alive(s); });
    if (g.recognised.empty())
        return;
    std::vector<Gesture> gestures;
    // Gestures recognised while handlers run land in the emptied queue and wait for the next call.
    gestures.swap(g.recognised);
    for (const Gesture& gesture : gestures) {
        // Handlers may subscribe or unsubscribe; work on a copy and recheck each one.
        std::vector<Subscription> targets;
        for (const Subscription& s : g.subscriptions) {
            if (s.type == gesture.type)
                targets.push_back(s);
        }
        for (const Subscription& s : targets) {
            // An earlier handler of this same gesture may have destroyed this owner since the copy
            // was made.
            if (!Alive(s))
                continue;
            // Compares type and owner, just as Unsubscribe does, since subscriptions have no id of
            // their own.
            bool stillSubscribed = std::any_of(
                g.subscriptions.begin(), g.subscriptions.end(),
                [&](const Subscription& x) { return x.type == s.type && x.ownerKey == s.ownerKey; });
            if (!stillSubscribed)
                continue;
            InvokeGuarded([&] { s.handler(gesture); },
                          [] { return std::string("Exception in a gesture handler: "); });
        }
    }
}

void ResetGestures() {
    State() = GestureState{};
}

}  // namespace detail

void Gestures::Subscribe(GestureType type, Ref<Object> owner, Handler handler) {
    if (!owner || !handler) {
        Log::Error("Gestures::Subscribe needs a live owner and a handler; ignored");
        return;
    }
    detail::EnsureInputInstalled();
    // Read before owner is moved into the subscription. The same owner may subscribe twice to a
    // type, and both handlers are then called.
    const Object* key = owner.Get();
    State().subscriptions.push_back(Subscription{type, std::move(owner), key, std::move(handler)});
}

void Gestures::Unsubscribe(GestureType type, const Object* owner) {
    std::erase_if(State().subscriptions,
                  [&](const Subscription& s) { return s.type == type && s.ownerKey == owner; });
}

void Gestures::UnsubscribeAll(const Object* owner) {
    std::erase_if(State().subscriptions, [&](const Subscription& s) { return s.ownerKey == owner; });
}

int Gestures::GetSubscriptionCount(GestureType type) {
    int n = 0;
    for (const Subscription& s : State().subscriptions)
        n += s.type == type && Alive(s) ? 1 : 0;
    return n;
}

}  // namespace engine
