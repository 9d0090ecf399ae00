// SkinPanel: the skin wardrobe. The player wears any unlocked skin from the list, or buys a random
// locked one for a fixed price; the choice goes straight into the current world's save record.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ui/BasePanel.h"
#include "game/ui/SkinRoulette.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class SkinItemCom;

class SkinPanel : public BasePanel {
    POLYPOD_COMPONENT(SkinPanel)
public:
    /// "Root": the frame.
    engine::Ref<engine::RectTransform> RootTra;
    /// "Root/Close".
    engine::Ref<engine::Button> CloseBtn;
    /// "Root/Name": the title, written by the template only.
    engine::Ref<engine::Text> NameTxt;
    /// "Root/List": every active SkinItemCom child becomes an entry when the panel opens.
    engine::Ref<engine::RectTransform> ListTra;
    /// "Root/Open": buys a random locked skin.
    engine::Ref<engine::Button> OpenBtn;
    /// "Root/Open/Money": the price.
    engine::Ref<engine::Text> MoneyTxt;
    engine::Ref<engine::RectTransform> IconsTra;
    engine::Ref<engine::Image> LockImg;
    engine::Ref<engine::Image> SelectImg;
    /// The entries in list order; entry i is skin i.
    std::vector<engine::Ref<SkinItemCom>> SkinItems;

    void Awake() override;
    void Update() override;
    /// Collects and draws the entries around the worn skin and sets up the buy button.
    void Init() override;
    void Close() override;
    void CloseBtnCB() override;

    /// Wears skin index: saved as CurrentSkinIndex and put on the avatar. Outside the first drawing
    /// (isInit) the worn skin, a locked one or an unknown index changes nothing.
    void SelectItem(int index, bool isInit);
    /// Buys a random locked skin for Const::UnlockSkinMoney and wears it; nothing when the money
    /// is short, every skin is unlocked or a roulette is still spinning. The skin and the money
    /// are settled and saved first; the roulette that follows only shows the draw.
    void OpenBtnCB();

    /// True while the roulette of a purchase is spinning.
    bool IsSpinning() const { return m_Roulette.IsSpinning(); }
    const SkinRoulette& GetRoulette() const { return m_Roulette; }

private:
    /// Shown while a skin is locked, pressable while the price is affordable and no roulette spins.
    void RefreshOpenBtn();
    /// Frames the entry at index and draws every padlock from the save record.
    void DrawList(int selected);
    /// Frames the hopped-on entry only, keeping every padlock as it was before the purchase.
    void DrawHop(int highlighted);
    void Land();
    /// A card just hopped on or landed on swells and settles back.
    void Punch(int index, float scale);
    void SettlePunch(float dt);

    SkinRoulette m_Roulette;
    int m_PunchIndex = -1;
    float m_Punch = 0.0f;
};

}  // namespace game
