/*
 * Walks a live UI tree and returns its layout faults as text. CheckLayout turns the screen size
 * and insets into a safe box, and Collect descends through the active objects, testing what is
 * visible of each text and control against that box and each readable text against its own
 * rectangle. Collect also gathers the controls, because overlaps can only be judged once the list
 * is complete. Corners are read as they stand, so the UI must be laid out before the call, as
 * LayoutTest does.
 */
#include "tests/game/scenario/LayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::testing {
namespace {

struct Box {
    float x0, y0, x1, y1;
    // Half a unit or less counts as nothing, so neighbours that meet through rounding do not
    // overlap: 0 to 100 and 99.7 to 200 share only 0.3.
    bool Empty() const { return x1 - x0 <= 0.5f || y1 - y0 <= 0.5f; }
    // Disjoint boxes give an inverted result, which Empty catches: x ranges 0 to 10 and 20 to 30
    // give x0 = 20 and x1 = 10, a width of -10.
    Box Intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Takes the minimum and maximum over the corners, so a rotated or mirrored rectangle still yields
// an upright box with x0 <= x1 and y0 <= y1.
Box ScreenBox(const engine::RectTransform& rt) {
    const auto c = rt.GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

std::string Format(const Box& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f)-(%.0f,%.0f)", b.x0, b.y0, b.x1, b.y1);
    return buf;
}

// Climbs from the object and puts each parent's name in front, stopping before root: B under A
// under root gives "A/B".
std::string PathBelow(engine::GameObject& root, engine::GameObject& go) {
    std::string path = go.GetName();
    for (engine::Transform* t = go.GetTransform().GetParent(); t && &t->GetGameObject() != &root;
         t = t->GetParent())
        path = t->GetGameObject().GetName() + "/" + path;
    return path;
}

// The visible part of the rectangle: clipped by every mask above it (nothing when masked away).
std::optional<Box> VisibleBox(engine::GameObject& go, const engine::RectTransform& rt) {
    Box b = ScreenBox(rt);
    // The climb does not stop at the root being checked, since a mask above that root clips as
    // well.
    for (engine::Transform* t = go.GetTransform().GetParent(); t; t = t->GetParent()) {
        if (auto* mask = t->GetGameObject().GetComponent<engine::RectMask2D>();
            mask && mask->IsActiveAndEnabled()) {
            // The rectangle holds position and size, while Box holds edges: (10, 20, 100, 50)
            // becomes (10, 20)-(110, 70).
            const engine::Vector4 r = mask->GetScreenRect();
            b = b.Intersect({r.x, r.y, r.x + r.z, r.y + r.w});
        }
    }
    if (b.Empty())
        return std::nullopt;
    return b;
}

// The object is borrowed from the tree. The box is the visible part, so an area clipped away by a
// mask cannot cause an overlap.
struct Control {
    engine::GameObject* go;
    Box box;
};

// A button that is not interactable is no target and may be overlapped, though a text on the same
// object is still checked.
bool IsControl(engine::GameObject& go) {
    if (auto* b = go.GetComponent<engine::Button>(); b && b->IsActiveAndEnabled() && b->IsInteractable())
        return true;
    auto* field = go.GetComponent<engine::InputField>();
    return field && field->IsActiveAndEnabled();
}

// True when the text's laid-out size exceeds its box at the size drawn.
std::optional<std::string> Overflow(engine::Text& text, const engine::RectTransform& rt) {
    // Column 0 of the matrix is the local x axis in world space, so its length is the horizontal
    // scale at which the text is drawn.
    const engine::Matrix4x4 m = text.GetTransform().GetLocalToWorldMatrix();
    text.SetDirty();
    text.GetMesh(glm::length(engine::Vector3(m[0])));
    const engine::Vector2 need = text.GetLayout().preferredSize;
    const engine::Vector2 room = rt.GetRect().GetSize();
    // One unit of tolerance per axis: a need of 101 in a room of 100 passes, 101.5 is a fault.
    constexpr float kSlack = 1.0f;
    if (need.x <= room.x + kSlack && need.y <= room.y + kSlack)
        return std::nullopt;
    char buf[128];
    std::snprintf(buf, sizeof buf, "needs %.0fx%.0f in a %.0fx%.0f box at size %.0f", need.x, need.y, room.x,
                  room.y, text.GetUsedFontSize());
    return std::string(buf);
}

void Collect(engine::GameObject& root, engine::GameObject& go, const Box& safe,
             std::vector<Control>& controls, std::vector<std::string>& faults) {
    // An inactive object makes its whole subtree inactive, so the walk can stop here.
    if (!go.IsActiveInHierarchy())
        return;
    if (auto* rt = go.GetComponent<engine::RectTransform>()) {
        const std::optional<Box> visible = VisibleBox(go, *rt);
        auto* text = go.GetComponent<engine::Text>();
        // Text that is nearly transparent or consists of tags alone shows nothing to read, so it
        // is left out.
        const bool readable = text && text->IsActiveAndEnabled() && text->GetColor().a > 0.01f &&
                              !engine::TextLayout::StripTags(text->GetText()).empty();
        const bool control = IsControl(go);
        if (visible && (readable || control)) {
            const Box& b = *visible;
            if (b.x0 < safe.x0 - 1 || b.y0 < safe.y0 - 1 || b.x1 > safe.x1 + 1 || b.y1 > safe.y1 + 1)
                faults.push_back(PathBelow(root, go) + " " + Format(b) + " leaves the safe area " +
                                 Format(safe));
            if (control)
                controls.push_back({&go, b});
            if (readable) {
                // Measured against the full rectangle, not the visible part, so a text half hidden
                // by a mask is not reported for that.
                if (auto overflow = Overflow(*text, *rt))
                    faults.push_back(PathBelow(root, go) + " \"" + text->GetText() + "\" " + *overflow);
            }
        }
    }
    // Children are visited even when this object has no RectTransform or is masked away, since
    // they may lie elsewhere.
    for (engine::Transform* child : go.GetTransform().GetChildren())
        Collect(root, child->GetGameObject(), safe, controls, faults);
}

}  // namespace

std::vector<std::string> CheckLayout(engine::GameObject& root) {
    const engine::ScreenInsets& in = engine::Screen::GetSafeAreaInsets();
    // The box has y growing upwards. A 540 x 1170 screen with 44 at the top and 34 at the bottom
    // gives (0, 34)-(540, 1126).
    const Box safe{static_cast<float>(in.left), static_cast<float>(in.bottom),
                   static_cast<float>(engine::Screen::GetWidth() - in.right),
                   static_cast<float>(engine::Screen::GetHeight() - in.top)};
    std::vector<Control> controls;
    std::vector<std::string> faults;
    Collect(root, root, safe, controls, faults);
    for (size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 compares each pair once and no control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            engine::Transform& a = controls[i].go->GetTransform();
            engine::Transform& b = controls[j].go->GetTransform();
            if (a.IsChildOf(b) || b.IsChildOf(a))
                continue;  // a control drawn inside another is one target
            if (!controls[i].box.Intersect(controls[j].box).Empty())
                faults.push_back(PathBelow(root, *controls[i].go) + " " + Format(controls[i].box) +
                                 " overlaps " + PathBelow(root, *controls[j].go) + " " +
                                 Format(controls[j].box));
        }
    }
    return faults;
}

}  // namespace game::testing
