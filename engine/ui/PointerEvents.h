// Pointer event data and the handler interfaces UI components implement to receive pointer
// events from the EventSystem (the first object up the hierarchy with a handler gets the event).
#pragma once

#include "engine/math/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position{0.0f};       // screen pixels, origin bottom-left
    Vector2 delta{0.0f};          // pixels since the last event
    Vector2 pressPosition{0.0f};  // where the pointer went down
    GameObject* pointerPress = nullptr;
    bool dragging = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
    /// True to start dragging as soon as the pointer goes down (a joystick), instead of after the
    /// pointer moved past the drag threshold (a scroll view, so taps still click).
    virtual bool DragsImmediately() const { return false; }
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
