/*
 * Keeps one set of display measurements for the whole process and clamps sizes and insets as they
 * are stored, so the getters return them unchecked.
 */
#include "engine/core/Screen.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 96;
    ScreenInsets safeArea;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::GetWidth() {
    return State().width;
}
int Screen::GetHeight() {
    return State().height;
}
float Screen::GetDpi() {
    return State().dpi;
}
// A zero or negative side becomes 1, so that width / height stays defined: 0 x 720 is kept as 1 x
// 720.
void Screen::SetSize(int width, int height) {
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
}
const ScreenInsets& Screen::GetSafeAreaInsets() {
    return State().safeArea;
}
void Screen::SetSafeAreaInsets(const ScreenInsets& insets) {
    auto clampPositive = [](int v) { return v > 0 ? v : 0; };
    State().safeArea = {clampPositive(insets.top), clampPositive(insets.bottom), clampPositive(insets.left),
                        clampPositive(insets.right)};
}

}  // namespace engine
