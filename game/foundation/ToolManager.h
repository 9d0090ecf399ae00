// ToolManager: the process-wide utility object. Every delayed action of the game runs as a routine
// on it, so stopping its routines cancels them all before a scene change; plus child show/hide
// helpers by index, weighted random picks and small transform and parsing helpers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stack>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/foundation/MonoSingleton.h"

namespace engine {
class RectTransform;
}

namespace game {

class ToolManager : public MonoSingleton<ToolManager> {
    POLYPOD_COMPONENT(ToolManager)
public:
    using Action = std::function<void()>;

    /// Runs _action after _time seconds of scaled time, on this object.
    engine::RoutineHandle DoAction(float _time, Action _action);
    /// Runs _action on the next frame, on this object.
    engine::RoutineHandle DoAction(Action _action);
    /// Waits _time seconds of scaled time, then runs _action if set. Start it on the ToolManager.
    static engine::Routine IDoAction(float _time, Action _action);
    /// Waits one frame, then runs _action if set.
    static engine::Routine IDoAction(Action _action);
    /// Destroys _obj after _time seconds (nothing when it is gone by then).
    void DestroyObj(float _time, engine::Object* _obj);

    /// A world position as a world point of the UI plane: projected to the screen by the main
    /// camera, then cast onto the UI root's "Root" rectangle ("UIRoot/Root"). When there is no
    /// camera, no UI root or the cast misses, the screen point itself (z the depth from the camera).
    static engine::Vector3 GetUIPos(const engine::Vector3& coinPos);
    /// As above, onto the given UI rectangle.
    static engine::Vector3 GetUIPos(const engine::Vector3& coinPos, const engine::RectTransform* root);

    /// Children listed in _values take !_isActive, every other child _isActive: with false and one
    /// index it shows exactly that child.
    static void SetAllChildActiveState(engine::Transform& _parent, bool _isActive,
                                       const std::vector<int>& _values);
    /// Child i is active when (i < _startIndex) != _isActive: with false the first _startIndex
    /// children show and the rest hide.
    static void SetSomeChildActiveState(bool _isActive, engine::Transform& _parent, int _startIndex);

    /// True with a chance of _probability percent (clamped to 0..100).
    static bool Probability(int _probability);
    /// A weighted pick: r in [1, sum] lands in the first index whose running total reaches it;
    /// logs r, "--" and the index; -1 (also logged) when none does.
    static int GetIndexByWeight(const std::vector<int>& Probabilitys);
    /// Up to num distinct weighted picks in draw order; each drawn weight is set to 0 in the
    /// caller's array. Stops early when nothing is left to draw.
    static std::vector<int> GetIndexByWeight(int num, std::vector<int>& Probabilitys);
    /// As the weighted pick with r in [1, 100], each probability counted as whole percent.
    static int GetIndexByProbability(const std::vector<float>& Probabilitys);
    /// sum distinct integers from [min, max) in random order. When the range holds fewer, logs
    /// "参数不对！" and returns all of them.
    static std::vector<int> getRandoms(int sum, int min, int max);

    /// Splits at separator and parses each piece; an unparsable piece (an empty one too) logs an
    /// error and reads as 0.
    static std::vector<float> GetListByStr(const std::string& str, char separator);
    static void GetListByStr(const std::string& str, char separator, std::vector<int>& out);
    static std::vector<float> GetListFloatByStr(const std::string& str, char separator);
    /// As above, but empty pieces are skipped.
    static std::vector<int> GetListIntByStr(const std::string& str, char separator);

    static bool InOffsetRange(float x1, float x2, float _offset);
    static float DistanceXZ(const engine::Vector3& a, const engine::Vector3& b);
    /// Seconds to walk from _startPoint along _path at _speed units per second.
    static float GetMoveTime(const engine::Vector3& _startPoint, float _speed,
                             const std::vector<engine::Vector3>& _path);
    static float GetMoveTime(const engine::Vector3& _startPoint, const engine::Vector3& _endPoint,
                             float _speed);

    /// Index of the first greatest (least) element; -1 for fewer than 2 elements or all equal.
    static int GetMaxValue(const std::vector<int>& values);
    static int GetMaxValue(const std::vector<float>& values);
    /// Big integers are 64-bit here.
    static int GetMaxValue(const std::vector<int64_t>& values);
    static int GetMinValue(const std::vector<int>& values);
    static int GetMinValue(const std::vector<float>& values);

    static void SetLocalScaleX(engine::Transform& t, float v);
    static void SetLocalScaleY(engine::Transform& t, float v);
    static void SetLocalScaleZ(engine::Transform& t, float v);
    static void SetLocalPositionX(engine::Transform& t, float v);
    static void SetLocalPositionY(engine::Transform& t, float v);
    static void SetLocalPositionZ(engine::Transform& t, float v);
    static void SetPositionX(engine::Transform& t, float v);
    static void SetPositionY(engine::Transform& t, float v);
    static void SetPositionZ(engine::Transform& t, float v);

    /// The T component of each child that has one, in child order.
    template <class T>
    static void AddChildrenToArray(const engine::Transform& parent, std::vector<T*>& out) {
        ForEachChildComponent<T>(parent, [&](T* c) { out.push_back(c); });
    }
    template <class T>
    static void AddChildrenToList(const engine::Transform& parent, std::vector<T*>& out) {
        AddChildrenToArray(parent, out);
    }
    template <class T>
    static void AddChildrenToQueue(const engine::Transform& parent, std::deque<T*>& out) {
        ForEachChildComponent<T>(parent, [&](T* c) { out.push_back(c); });
    }
    template <class T>
    static void AddChildrenToStack(const engine::Transform& parent, std::stack<T*>& out) {
        ForEachChildComponent<T>(parent, [&](T* c) { out.push(c); });
    }
    /// Keyed 1, 2, 3 ... in child order.
    template <class T>
    static void AddChildrenToDictionary(const engine::Transform& parent, std::map<int, T*>& out) {
        int key = 1;
        ForEachChildComponent<T>(parent, [&](T* c) { out[key++] = c; });
    }
    /// Appends from's elements to to, converted to To.
    template <class From, class To>
    static void ChangeListType(const std::vector<From>& from, std::vector<To>& to) {
        for (const From& f : from)
            to.push_back(static_cast<To>(f));
    }

private:
    template <class T, class Fn>
    static void ForEachChildComponent(const engine::Transform& parent, Fn fn) {
        for (engine::Transform* child : parent.GetChildren()) {
            if (T* c = child->GetGameObject().template GetComponent<T>())
                fn(c);
        }
    }
};

}  // namespace game
