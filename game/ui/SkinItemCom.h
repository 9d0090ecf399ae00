// SkinItemCom: one entry of the skin list. It shows its skin's picture, a padlock while the skin is
// locked and a frame while it is worn; tapping an unlocked entry wears that skin.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/foundation/Callback.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class SkinItemCom : public engine::Behaviour {
    POLYPOD_COMPONENT(SkinItemCom)
public:
    /// The entry's own button.
    engine::Ref<engine::Button> Btn;
    /// "Lock": the padlock.
    engine::Ref<engine::Transform> Lock;
    /// "Icons": one picture per skin; only this entry's is shown.
    engine::Ref<engine::Transform> Icons;
    /// "GreyIcons": grey pictures, left as the template has them.
    engine::Ref<engine::Transform> GreyIcons;
    /// "Select": the frame around the worn skin.
    engine::Ref<engine::Transform> Select;
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<engine::Text> InfoTxt;
    /// The entry's position among its siblings, which is its skin index.
    int Index = 0;

    void Awake() override;
    void OnDestroy() override;

    /// Takes the skin index from the sibling position, shows that skin's picture, hooks the button
    /// and listens to OnMoneyChange (once, however often it runs).
    void Init();
    /// On every money change: the padlock and the button follow the skin's saved state again,
    /// the selection frame stays as it is.
    void RefreshUI(const ObjectArray& obj);
    /// The frame shows when isSelect; the padlock and a dead button while the skin is locked.
    void ChangeState(bool isSelect);
    /// The frame, the padlock and the button as given.
    void Draw(bool isSelect, bool locked, bool pressable);
    /// A roulette hop: the frame without its tick while highlighted, the padlock as given and a
    /// dead button.
    void DrawHop(bool highlighted, bool locked);
    void Hide();
    /// Wears this entry's skin through the open skin panel.
    void BtnCB();
    /// Puts the rendered picture of this entry's skin on its icon (SkinThumbnails draws it).
    void ShowThumbnail();

private:
    void Unlisten();
    bool m_Listening = false;
};

}  // namespace game
