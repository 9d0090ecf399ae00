/*
 * Makes the UI component types known to the component registry and then installs the UI system. It
 * is the one entry point here, meant to run before code that depends on those registrations.
 */
#include "engine/ui/UiComponents.h"
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RegisterUiComponents() {
    // Registration is by concrete type: Text has its own line, while its base Graphic has none.
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<GraphicRaycaster>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<PointerDownButton>();
    ComponentRegistry::Register<InputField>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<Joystick>();
    ComponentRegistry::Register<SafeArea>();
    ComponentRegistry::Register<ScaleToFit>();
    // Installed last, so the component types above are already registered when the UI system is
    // set up.
    UiSystem::Install();
}

}  // namespace engine
