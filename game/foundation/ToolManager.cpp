/*
 * A set of separate helpers: delayed actions, world-to-UI positions, switching children on and
 * off, random draws, parsing of number lists, travel times, extremes and single-axis transform
 * edits. The delayed ones run as coroutines started on this object; the others work at once. The
 * weighted pickers share one walk over running sums, and the list parsers share Split and
 * ParsePiece, so a change to either reaches all its users.
 */
#include "game/foundation/ToolManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/foundation/VexaExtension.h"

namespace game {

engine::RoutineHandle ToolManager::DoAction(float _time, Action _action) {
    return StartCoroutine(IDoAction(_time, std::move(_action)));
}

engine::RoutineHandle ToolManager::DoAction(Action _action) {
    return StartCoroutine(IDoAction(std::move(_action)));
}

// _action is taken by value so that the coroutine frame owns it during the wait; a reference could
// outlive what it names.
engine::Routine ToolManager::IDoAction(float _time, Action _action) {
    co_await engine::WaitForSeconds{_time};
    if (_action)
        _action();
}

engine::Routine ToolManager::IDoAction(Action _action) {
    co_await engine::NextFrame{};
    if (_action)
        _action();
}

void ToolManager::DestroyObj(float _time, engine::Object* _obj) {
    // Tracks the object through a Ref, so one destroyed by something else during the wait is left
    // alone.
    engine::Ref<engine::Object> target(_obj);
    DoAction(_time, [target] {
        if (target)
            engine::Destroy(target.Get());
    });
}

engine::Vector3 ToolManager::GetUIPos(const engine::Vector3& coinPos) {
    engine::GameObject* root = engine::GameObject::Find("UIRoot/Root");
    return GetUIPos(coinPos, root ? root->GetComponent<engine::RectTransform>() : nullptr);
}

// Falls back step by step: without a camera coinPos comes back unchanged; without a root, or when
// the conversion finds no point, the screen position does.
engine::Vector3 ToolManager::GetUIPos(const engine::Vector3& coinPos, const engine::RectTransform* root) {
    engine::Camera* camera = engine::Camera::GetMain();
    const engine::Vector3 screen = camera ? camera->WorldToScreenPoint(coinPos) : coinPos;
    if (camera == nullptr || root == nullptr)
        return screen;
    // The UI is drawn in screen space: the UI camera sees screen pixels straight on.
    if (auto hit =
            engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*root, {screen.x, screen.y}))
        return *hit;
    return screen;
}

// The listed child indices get the opposite of _isActive: with true and {2}, child 2 goes off and
// the rest go on. An index out of range matches no child.
void ToolManager::SetAllChildActiveState(engine::Transform& _parent, bool _isActive,
                                         const std::vector<int>& _values) {
    for (int i = 0; i < _parent.GetChildCount(); ++i) {
        const bool listed = std::find(_values.begin(), _values.end(), i) != _values.end();
        _parent.GetChild(i)->GetGameObject().SetActive(listed ? !_isActive : _isActive);
    }
}

void ToolManager::SetSomeChildActiveState(bool _isActive, engine::Transform& _parent, int _startIndex) {
    // With true, children from _startIndex on are switched on and the earlier ones off; false
    // swaps the two groups.
    for (int i = 0; i < _parent.GetChildCount(); ++i)
        _parent.GetChild(i)->GetGameObject().SetActive((i < _startIndex) != _isActive);
}

bool ToolManager::Probability(int _probability) {
    // Range gives 0 to 99, so 30 succeeds for 0 to 29; 0 never succeeds and 100 always does.
    return engine::Random::Range(0, 100) < std::clamp(_probability, 0, 100);
}

namespace {

// Finds the entry whose running sum first reaches r, counting from 1. Weights {2, 0, 3} give index
// 0 for r 1 to 2 and index 2 for 3 to 5; a weight of 0 covers no r and is never picked. An r above
// the total gives -1.
int PickByWeight(const std::vector<int>& weights, int r) {
    int before = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const int including = before + weights[i];
        if (before < r && including >= r)
            return static_cast<int>(i);
        before = including;
    }
    return -1;
}

int LoggedPick(const std::vector<int>& weights, int r) {
    const int index = PickByWeight(weights, r);
    engine::Log::Info(std::to_string(r) + "--" + std::to_string(index));
    return index;
}

}  // namespace

int ToolManager::GetIndexByWeight(const std::vector<int>& Probabilitys) {
    const int sum = std::accumulate(Probabilitys.begin(), Probabilitys.end(), 0);
    return LoggedPick(Probabilitys, engine::Random::Range(1, sum + 1));
}

// Draws up to num different indices by zeroing each drawn weight, which changes the caller's
// vector; pass a copy if the weights are needed again.
std::vector<int> ToolManager::GetIndexByWeight(int num, std::vector<int>& Probabilitys) {
    std::vector<int> drawn;
    const int count = std::min(num, static_cast<int>(Probabilitys.size()));
    for (int n = 0; n < count; ++n) {
        const int index = GetIndexByWeight(Probabilitys);
        if (index < 0)
            break;  // every weight left is 0
        drawn.push_back(index);
        Probabilitys[static_cast<size_t>(index)] = 0;
    }
    return drawn;
}

// The fractions are of a fixed 100, not of their sum, so what they leave over means no pick: {0.2,
// 0.5} gives 0 for 1 to 20, 1 for 21 to 70 and -1 above.
int ToolManager::GetIndexByProbability(const std::vector<float>& Probabilitys) {
    std::vector<int> percent;
    percent.reserve(Probabilitys.size());
    for (float p : Probabilitys)
        percent.push_back(static_cast<int>(p * 100.0f));
    return LoggedPick(percent, engine::Random::Range(1, 101));
}

// Draws distinct values from min up to but not including max, by removing each from the pool. When
// the range holds fewer than sum, an error is logged and the list comes back shorter.
std::vector<int> ToolManager::getRandoms(int sum, int min, int max) {
    std::vector<int> pool;
    for (int v = min; v < max; ++v)
        pool.push_back(v);
    if (max - min < sum)
        engine::Log::Error("参数不对！");
    std::vector<int> out;
    while (static_cast<int>(out.size()) < sum && !pool.empty()) {
        const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
        out.push_back(pool[static_cast<size_t>(at)]);
        pool.erase(pool.begin() + at);
    }
    return out;
}

namespace {

// Empty pieces are kept: "1,,2" gives three pieces and an empty text gives one, so callers decide
// what an empty piece means.
std::vector<std::string> Split(const std::string& str, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = str.find(separator, start);
        pieces.push_back(str.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + 1;
    }
}

template <class T>
T ParsePiece(const std::string& piece) {
    T value{};
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    // from_chars skips no spaces and refuses a leading plus, so both are stepped over first.
    while (first != last && *first == ' ')
        ++first;
    if (first != last && *first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole piece must be used up: "12a" gives 0 and an error, as does a number too large for
    // T.
    if (ec != std::errc() || end != last) {
        engine::Log::Error("ToolManager: cannot read \"" + piece + "\" as a number");
        return T{};
    }
    return value;
}

}  // namespace

std::vector<float> ToolManager::GetListByStr(const std::string& str, char separator) {
    return GetListFloatByStr(str, separator);
}

// Appends to out without clearing it; an empty piece becomes a logged 0, unlike in
// GetListIntByStr, which drops it.
void ToolManager::GetListByStr(const std::string& str, char separator, std::vector<int>& out) {
    for (const std::string& piece : Split(str, separator))
        out.push_back(ParsePiece<int>(piece));
}

std::vector<float> ToolManager::GetListFloatByStr(const std::string& str, char separator) {
    std::vector<float> out;
    for (const std::string& piece : Split(str, separator))
        out.push_back(ParsePiece<float>(piece));
    return out;
}

std::vector<int> ToolManager::GetListIntByStr(const std::string& str, char separator) {
    std::vector<int> out;
    for (const std::string& piece : Split(str, separator)) {
        if (!piece.empty())
            out.push_back(ParsePiece<int>(piece));
    }
    return out;
}

bool ToolManager::InOffsetRange(float x1, float x2, float _offset) {
    return std::fabs(x1 - x2) <= _offset;
}

float ToolManager::DistanceXZ(const engine::Vector3& a, const engine::Vector3& b) {
    return VexaExtension::DistanceXZ(a, b);
}

// Sums the legs from the start through each point: from (0, 0, 0) via (3, 0, 0) to (3, 0, 4) at
// speed 2 it is 7 / 2 = 3.5.
float ToolManager::GetMoveTime(const engine::Vector3& _startPoint, float _speed,
                               const std::vector<engine::Vector3>& _path) {
    if (_path.empty())
        return 0.0f;
    float length = glm::distance(_startPoint, _path.front());
    for (size_t i = 1; i < _path.size(); ++i)
        length += glm::distance(_path[i - 1], _path[i]);
    return length / _speed;
}

float ToolManager::GetMoveTime(const engine::Vector3& _startPoint, const engine::Vector3& _endPoint,
                               float _speed) {
    return glm::distance(_startPoint, _endPoint) / _speed;
}

namespace {

// Index of the best value, or -1 when there is nothing to choose: fewer than two values, or all
// equal. The strict comparison keeps the first of tied values, so the maximum of {3, 7, 7} is
// index 1.
template <class T, class Better>
int IndexOfExtreme(const std::vector<T>& values, Better better) {
    if (values.size() < 2)
        return -1;
    if (std::all_of(values.begin(), values.end(), [&](const T& v) { return v == values.front(); }))
        return -1;
    size_t best = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        if (better(values[i], values[best]))
            best = i;
    }
    return static_cast<int>(best);
}

}  // namespace

int ToolManager::GetMaxValue(const std::vector<int>& values) {
    return IndexOfExtreme(values, std::greater<int>());
}
int ToolManager::GetMaxValue(const std::vector<float>& values) {
    return IndexOfExtreme(values, std::greater<float>());
}
int ToolManager::GetMaxValue(const std::vector<int64_t>& values) {
    return IndexOfExtreme(values, std::greater<int64_t>());
}
int ToolManager::GetMinValue(const std::vector<int>& values) {
    return IndexOfExtreme(values, std::less<int>());
}
int ToolManager::GetMinValue(const std::vector<float>& values) {
    return IndexOfExtreme(values, std::less<float>());
}

namespace {
// The vector is read as a copy, changed on one axis and written back whole, so the other two axes
// keep their values.
template <int Axis>
void SetLocalScaleAxis(engine::Transform& t, float v) {
    engine::Vector3 s = t.GetLocalScale();
    s[Axis] = v;
    t.SetLocalScale(s);
}
template <int Axis>
void SetLocalPositionAxis(engine::Transform& t, float v) {
    engine::Vector3 p = t.GetLocalPosition();
    p[Axis] = v;
    t.SetLocalPosition(p);
}
template <int Axis>
void SetPositionAxis(engine::Transform& t, float v) {
    engine::Vector3 p = t.GetPosition();
    p[Axis] = v;
    t.SetPosition(p);
}
}  // namespace

void ToolManager::SetLocalScaleX(engine::Transform& t, float v) {
    SetLocalScaleAxis<0>(t, v);
}
void ToolManager::SetLocalScaleY(engine::Transform& t, float v) {
    SetLocalScaleAxis<1>(t, v);
}
void ToolManager::SetLocalScaleZ(engine::Transform& t, float v) {
    SetLocalScaleAxis<2>(t, v);
}
void ToolManager::SetLocalPositionX(engine::Transform& t, float v) {
    SetLocalPositionAxis<0>(t, v);
}
void ToolManager::SetLocalPositionY(engine::Transform& t, float v) {
    SetLocalPositionAxis<1>(t, v);
}
void ToolManager::SetLocalPositionZ(engine::Transform& t, float v) {
    SetLocalPositionAxis<2>(t, v);
}
void ToolManager::SetPositionX(engine::Transform& t, float v) {
    SetPositionAxis<0>(t, v);
}
void ToolManager::SetPositionY(engine::Transform& t, float v) {
    SetPositionAxis<1>(t, v);
}
void ToolManager::SetPositionZ(engine::Transform& t, float v) {
    SetPositionAxis<2>(t, v);
}

}  // namespace game
