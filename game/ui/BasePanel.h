// BasePanel: the base of every screen. UIRoot creates a panel from its template, gives it a sorting
// order, then runs Init and Show; Close runs just before the panel's object is destroyed.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class BasePanel : public engine::Behaviour {
public:
    virtual int GetCurrentSortLayer() const { return currentSortLayer; }
    /// The first-frame step: the panel's canvas draws by its own order, not its parent's.
    void Start() override;
    /// Set-up, run once by UIRoot right after creation. The base keeps an open tutorial panel on top.
    virtual void Init();
    virtual void CloseBtnCB() {}
    /// Tear-down (listener removal, hand-over), run just before the object is destroyed.
    virtual void Close() {}

    /// Stores the order and applies it to the panel's canvas when it has one.
    void SetCurrentSortLayer(int l);
    /// Close(), then destroys the panel object (at the end of the frame).
    void Destroy();
    void Show();
    void Hide();

protected:
    int currentSortLayer = -1;
};

}  // namespace game
