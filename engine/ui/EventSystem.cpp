/*
 * Turns one pointer's position and pressed flag into enter, exit, press, drag, click and selection
 * events. ProcessPointer raycasts the canvases, finds the handler at or above the hit with
 * HandlerObject and delivers through Send. Press and release are recognised by comparing with the
 * previous call, so it must also be called when the pointer comes up. The objects of a gesture are
 * kept in State() between calls, so the release can be matched with the press that began it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ComponentCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct PointerState {
    Ref<GameObject> enter, press, clickTarget, drag, selected;
    bool pressed = false, dragging = false, eligibleForClick = false, overUi = false;
    Vector2 pressPosition{0.0f}, last{0.0f};
};

PointerState& State() {
    static PointerState state;
    return state;
}
bool g_Enabled = true;

/// The first object at or above go with an active handler of type H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go ? &go->GetTransform() : nullptr; t != nullptr; t = t->GetParent()) {
        for (const auto& c : t->GetGameObject().GetAllComponents()) {
            if (detail::CastComponent<H>(c.get()) != nullptr && c->IsActiveAndEnabled())
                return &t->GetGameObject();
        }
    }
    return nullptr;
}

/// Sends the event to every active handler of type H on the object.
template <class H, class Fn>
bool Send(GameObject* go, Fn&& fn) {
    if (go == nullptr)
        return false;
    bool sent = false;
    // Collected before any call, because a handler may add components and so invalidate the loop
    // over GetAllComponents.
    std::vector<H*> handlers;
    for (const auto& c : go->GetAllComponents()) {
        if (auto* h = detail::CastComponent<H>(c.get()); h != nullptr && c->IsActiveAndEnabled())
            handlers.push_back(h);
    }
    for (H* h : handlers) {
        fn(*h);
        sent = true;
    }
    return sent;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& p) {
    std::vector<RaycastResult> hits;
    int rank = 0;
    for (Canvas* canvas : UiSystem::GetCanvasesInDrawOrder()) {
        // Canvases drawn later get a higher rank, so the sort below puts their hits first; depth
        // decides within one canvas, and ties keep the order of the raycasts.
        ++rank;
        for (auto* raycaster : canvas->GetGameObject().GetComponents<GraphicRaycaster>()) {
            if (raycaster->IsActiveAndEnabled())
                raycaster->Raycast(p, rank, hits);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.canvasRank != b.canvasRank)
            return a.canvasRank > b.canvasRank;
        return a.depth > b.depth;
    });
    return hits;
}

GameObject* EventSystem::RaycastTopmost(const Vector2& p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject() {
    return State().overUi;
}
GameObject* EventSystem::GetCurrentSelected() {
    return State().selected.Get();
}

void EventSystem::SetSelected(GameObject* object) {
    PointerState& s = State();
    if (s.selected.Get() == object)
        return;
    GameObject* old = s.selected.Get();
    // Changed before the events, so handlers that ask for the selection see the new object.
    s.selected = object;
    Send<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::SetEnabled(bool enabled) {
    g_Enabled = enabled;
}
bool EventSystem::IsEnabled() {
    return g_Enabled;
}

// Forgets a gesture in progress without sending exit, up, end-drag or deselect events.
void EventSystem::Reset() {
    State() = PointerState{};
    g_Enabled = true;
}

void EventSystem::ProcessPointer(const Vector2& position, bool pressed) {
    PointerState& s = State();
    GameObject* hit = RaycastTopmost(position);
    s.overUi = hit != nullptr;
    PointerEventData e;
    e.position = position;
    e.delta = position - s.last;
    e.pressPosition = s.pressPosition;
    e.dragging = s.dragging;
    e.pointerPress = s.press.Get();

    GameObject* enter = HandlerObject<IPointerEnterHandler>(hit);
    GameObject* exitTarget = s.enter.Get();
    // Moving between two children of the same handler changes hit but not enter, so no events are
    // sent.
    if (enter != exitTarget) {
        Send<IPointerExitHandler>(exitTarget, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        s.enter = enter;
    }

    const bool down = pressed && !s.pressed;
    const bool up = !pressed && s.pressed;
    if (down) {
        // e was filled with the position of the previous press, so both copies are renewed.
        s.pressPosition = e.pressPosition = position;
        s.eligibleForClick = true;
        s.dragging = e.dragging = false;
        // Pressing where nothing is selectable passes nullptr and clears the selection.
        SetSelected(HandlerObject<ISelectHandler>(hit));
        GameObject* press = HandlerObject<IPointerDownHandler>(hit);
        e.pointerPress = press;
        Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        s.clickTarget = HandlerObject<IPointerClickHandler>(hit);
        // An object that takes clicks but no pointer down still counts as pressed; otherwise the
        // release branch would refuse its click.
        s.press = press ? press : s.clickTarget.Get();
        s.drag = HandlerObject<IDragHandler>(hit);
        bool immediate = false;
        Send<IDragHandler>(s.drag.Get(),
                           [&](IDragHandler& h) { immediate = immediate || h.DragsImmediately(); });
        if (immediate) {
            s.dragging = e.dragging = true;
            Send<IDragHandler>(s.drag.Get(), [&](IDragHandler& h) { h.OnBeginDrag(e); });
        }
    } else if (pressed) {
        GameObject* drag = s.drag.Get();
        // Movement below kDragThreshold leaves the press a plain click, so a slightly shaky tap
        // still works.
        if (drag != nullptr && !s.dragging && glm::length(position - s.pressPosition) >= kDragThreshold) {
            s.dragging = e.dragging = true;
            Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(e); });
            // When the drag handler is itself the pressed object, it keeps the press and can still
            // be clicked on release.
            if (s.press.Get() != drag) {  // the drag takes the pointer: the pressed button lets go
                Send<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                s.eligibleForClick = false;
                s.press.Reset();
            }
        }
        // Also reached in the call that began the drag here, so OnBeginDrag can be followed by
        // OnDrag at once.
        if (drag != nullptr && s.dragging && e.delta != Vector2(0.0f)) {
            Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
        }
    } else if (up) {
        // Empty when a drag took the pointer, so OnPointerUp is not sent a second time.
        GameObject* press = s.press.Get();
        Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickNow = HandlerObject<IPointerClickHandler>(hit);
        // The release must find the same click handler as the press did; sliding off a button
        // before letting go does not click it.
        if (press != nullptr && s.eligibleForClick && clickNow != nullptr &&
            clickNow == s.clickTarget.Get()) {
            Send<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
        if (s.dragging)
            Send<IDragHandler>(s.drag.Get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
        s.press.Reset();
        s.clickTarget.Reset();
        s.drag.Reset();
        s.dragging = false;
    }
    // Stored last, as the next call derives its press, release and delta from these.
    s.pressed = pressed;
    s.last = position;
}

}  // namespace engine
