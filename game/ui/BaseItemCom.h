// BaseItemCom: an upgrade card of the main panel's bottom bar. It shows the next level's price (or
// the max word, "MAX" or "满级"), the level and the pips of the current rank, and buys a level for
// money or for a rewarded advertisement. A tap on a card the money does not reach shakes it and
// flashes its price red, so a refused purchase is never silent.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/data/BaseItemModel.h"
#include "game/foundation/Callback.h"

namespace game {

class BaseItemCom : public engine::Behaviour, public engine::IPointerClickHandler {
    POLYPOD_COMPONENT(BaseItemCom)
public:
    void Awake() override;
    void OnDestroy() override;

    /// Shows itemModel (which must outlive the card) and starts listening to money and evolution.
    void Init(BaseItemModel* itemModel);
    void RefreshUI(const ObjectArray& obj);
    /// One level more: for money (ifConsume) or as an advertisement's reward. Nothing at the cap.
    void AddLV(bool ifConsume);
    void ADButtonCB();
    /// Taps reach the card even while its button is dead: a refused purchase gets its feedback.
    void OnPointerClick(engine::PointerEventData& e) override;
    /// The shake and the red price of a purchase the money does not reach.
    void ShowRefused();

    /// The placement name sent with a card's advertisement, by item ID ("" for unknown IDs).
    static std::string GetPlacementName(int id);

    engine::Ref<engine::Text> ConsumeTxt;
    engine::Ref<engine::Text> LvTxt;
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<engine::Button> Btn;
    engine::Ref<engine::Button> Show;
    engine::Color InitColor = engine::Color::White();
    /// The button carrying the card's ADButton component.
    engine::Ref<engine::Button> ADButton;
    /// False during the 30 s after an advertisement purchase.
    bool ShowAD = true;
    engine::RoutineHandle iShowAD;
    bool IsWaitAD = false;
    BaseItemModel* ItemModel = nullptr;
    engine::Ref<engine::Transform> ShowList;

private:
    engine::Routine IShowADCooldown();
    void Unlisten();
    bool m_Listening = false;
    engine::Color m_PriceColor = engine::Color::White();
};

}  // namespace game
