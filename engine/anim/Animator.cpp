/*
 * Samples keyframe clips and writes the result to transforms, with a parameter-driven state
 * machine choosing the clip. Enabled animators sit in one shared list that a frame hook walks,
 * calling Evaluate. The first Evaluate or parameter call runs Build, which turns named content
 * into indices and pointers and reads the rest pose. Evaluate then takes at most one transition,
 * advances the clocks, has Sample fill the target pose in the bindings and has Write blend it onto
 * the transforms. The content lists must not change after Build, because runtime tracks and
 * transitions point into them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// A function-local static, so the list exists on first use whatever the order of static
// initialisation. The pointers are borrowed: OnDisable and the destructor take them out.
std::vector<Animator*>& Running() {
    static std::vector<Animator*> animators;
    return animators;
}

// Holds the end values outside the keyed range and interpolates inside it: with keys at 0 s and 2
// s, t = 0.5 gives s = 0.25, a quarter of the way to the second value. Keys must be sorted by
// Time, which Build sees to.
Vector3 SampleKeys(const std::vector<AnimationKey>& keys, float t) {
    if (keys.empty())
        return Vector3(0.0f);
    if (t <= keys.front().Time)
        return keys.front().Value;
    if (t >= keys.back().Time)
        return keys.back().Value;
    // The early returns leave t strictly between the first and last key, so both next and next - 1
    // are valid. Among keys sharing a time this lands past the last of them, which then starts the
    // segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const AnimationKey& k) { return time < k.Time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.Time - a.Time;
    const float s = span > 0 ? (t - a.Time) / span : 1.0f;
    return a.Value + (b.Value - a.Value) * s;
}

}  // namespace

// Reached from both registration and OnEnable; the flag stops a second call from adding another
// hook, which would advance animators twice a frame.
void Animator::InstallHooks() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Engine::AddHook(FrameHook::Animators, [] {
        const float dt = Time::GetDeltaTime();
        // Index loop: an animator's evaluation never adds animators, but a removal may happen.
        auto& list = Running();
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->Evaluate(dt * list[i]->GetSpeed());
    });
    Engine::AddResetHook([] { Running().clear(); });
}

// Leaves the list even if OnDisable did not run first, since the frame hook would dereference a
// stale pointer. Removing an absent pointer does nothing.
Animator::~Animator() {
    auto& list = Running();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Animator::OnEnable() {
    InstallHooks();
    // Keeps an animator in the list once; a second entry would evaluate it twice a frame.
    if (!m_Registered) {
        Running().push_back(this);
        m_Registered = true;
    }
}

void Animator::OnDisable() {
    auto& list = Running();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_Registered = false;
}

// Resolves names in order of dependency: parameters, clips, states that refer to both,
// transitions, then the starting state. Bad entries are logged and the rest still loads. Where
// clips or states share a name the last one wins, whereas ParamIndex returns the first match.
void Animator::Build() {
    if (m_Built)
        return;
    m_Built = true;
    const std::string who = "Animator on '" + GetGameObject().GetName() + "': ";

    for (const AnimatorParameter& p : m_Parameters) {
        ParamType type;
        if (p.Type == "Bool") {
            type = ParamType::Bool;
        } else if (p.Type == "Float") {
            type = ParamType::Float;
        } else if (p.Type == "Int") {
            type = ParamType::Int;
        } else if (p.Type == "Trigger") {
            type = ParamType::Trigger;
        } else {
            Log::Error(who + "parameter '" + p.Name + "' has unknown type '" + p.Type + "'");
            continue;
        }
        // Triggers start cleared whatever Default says. Unknown types were skipped above, so
        // positions here can differ from m_Parameters; go through ParamIndex.
        m_Params.push_back({p.Name, type, type == ParamType::Trigger ? 0.0f : p.Default});
    }

    for (AnimationClip& c : m_Clips) {
        Clip clip;
        clip.loop = c.Loop;
        float last = 0;
        for (AnimationTrack& track : c.Tracks) {
            Property property;
            if (track.Property == "localPosition") {
                property = Property::Position;
            } else if (track.Property == "localRotation") {
                property = Property::Rotation;
            } else if (track.Property == "localScale") {
                property = Property::Scale;
            } else {
                Log::Error(who + "clip '" + c.Name + "' animates unknown property '" + track.Property + "'");
                continue;
            }
            Transform* target =
                (track.Path.empty() || track.Path == ".") ? &GetTransform() : GetTransform().Find(track.Path);
            if (target == nullptr) {
                Log::Error(who + "clip '" + c.Name + "' names missing child '" + track.Path + "'");
                continue;
            }
            if (track.Keys.empty())
                continue;
            // Sorts the content's own keys, since the runtime track points at them instead of
            // copying. Being stable, it keeps keys of equal time in listed order, so two keys at 1
            // s make a jump from the first value to the second.
            std::stable_sort(track.Keys.begin(), track.Keys.end(),
                             [](const AnimationKey& a, const AnimationKey& b) { return a.Time < b.Time; });
            last = std::max(last, track.Keys.back().Time);
            clip.tracks.push_back({BindingFor(*target, property), &track.Keys});
        }
        clip.length = c.Length > 0 ? c.Length : last;
        // Pushed even when no track survived, so a clip has the same index here as in m_Clips;
        // states rely on that.
        m_RunClips.push_back(std::move(clip));
    }

    for (const AnimatorState& s : m_States) {
        State state;
        if (!s.Clip.empty()) {
            for (size_t i = 0; i < m_Clips.size(); ++i) {
                if (m_Clips[i].Name == s.Clip)
                    state.clip = static_cast<int>(i);
            }
            if (state.clip < 0)
                Log::Error(who + "state '" + s.Name + "' plays missing clip '" + s.Clip + "'");
        }
        if (!s.SpeedParameter.empty()) {
            state.speedParam = ParamIndex(s.SpeedParameter);
            if (state.speedParam < 0) {
                Log::Error(who + "state '" + s.Name + "' speed follows missing parameter '" +
                           s.SpeedParameter + "'");
            }
        }
        m_RunStates.push_back(std::move(state));
    }
    // Transitions after all states exist, so they can name any of them.
    for (size_t i = 0; i < m_States.size(); ++i) {
        for (const AnimatorTransition& t : m_States[i].Transitions) {
            Transition run = MakeTransition(t);
            // MakeTransition marks an unusable transition with to = -1. Dropping it here lets
            // Evaluate index m_RunStates by to without a check.
            if (run.to >= 0)
                m_RunStates[i].transitions.push_back(std::move(run));
        }
    }
    for (const AnimatorTransition& t : m_AnyState) {
        Transition run = MakeTransition(t);
        if (run.to >= 0)
            m_RunAny.push_back(std::move(run));
    }

    // The first state is the fallback: a default name that matches nothing leaves 0 here, logs the
    // error and plays that state. With no states this stays -1 and Evaluate does nothing.
    int initial = m_States.empty() ? -1 : 0;
    if (!m_DefaultState.empty()) {
        for (size_t i = 0; i < m_States.size(); ++i) {
            if (m_States[i].Name == m_DefaultState)
                initial = static_cast<int>(i);
        }
        if (initial >= 0 && m_States[static_cast<size_t>(initial)].Name != m_DefaultState) {
            Log::Error(who + "default state '" + m_DefaultState + "' does not exist");
        }
    }
    Enter(initial, 0);
}

// Finds or creates the one binding for a transform and property, so clips that animate the same
// thing share it and can blend. The rest pose is read on creation, during Build and before this
// animator has written anything. It returns an index because m_Bindings may reallocate as it
// grows.
int Animator::BindingFor(Transform& transform, Property property) {
    for (size_t i = 0; i < m_Bindings.size(); ++i) {
        if (m_Bindings[i].transform.Get() == &transform && m_Bindings[i].property == property) {
            return static_cast<int>(i);
        }
    }
    Binding b;
    b.transform = Ref<Transform>(&transform);
    b.property = property;
    b.rest = property == Property::Scale ? transform.GetLocalScale() : transform.GetLocalPosition();
    b.restRotation = transform.GetLocalRotation();
    b.pose = b.from = b.written = b.rest;
    b.poseRotation = b.fromRotation = b.writtenRotation = b.restRotation;
    m_Bindings.push_back(b);
    return static_cast<int>(m_Bindings.size()) - 1;
}

Animator::Transition Animator::MakeTransition(const AnimatorTransition& data) {
    Transition t;
    t.data = &data;
    for (size_t i = 0; i < m_States.size(); ++i) {
        if (m_States[i].Name == data.To)
            t.to = static_cast<int>(i);
    }
    const std::string who = "Animator on '" + GetGameObject().GetName() + "': ";
    if (t.to < 0)
        Log::Error(who + "transition to missing state '" + data.To + "'");
    for (const AnimatorCondition& c : data.Conditions) {
        int p = ParamIndex(c.Parameter);
        if (p < 0)
            Log::Error(who + "transition to '" + data.To + "' tests missing parameter '" + c.Parameter + "'");
        // Kept parallel to Conditions, so an unknown parameter still adds its -1; Holds then
        // refuses the transition.
        t.params.push_back(p);
    }
    // With nothing to test, Holds would succeed at once and the state would be left as soon as it
    // was entered.
    if (data.Conditions.empty() && !data.HasExitTime) {
        Log::Error(who + "transition to '" + data.To + "' has neither conditions nor an exit time; ignored");
        t.to = -1;
    }
    return t;
}

int Animator::ParamIndex(std::string_view name) const {
    for (size_t i = 0; i < m_Params.size(); ++i) {
        if (m_Params[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Builds first, so parameters can be set before the first frame. A trigger also answers to Bool;
// other type mismatches count as missing and return null, which setters ignore and getters turn
// into false or 0.
Animator::Param* Animator::FindParam(std::string_view name, ParamType type) {
    Build();
    int i = ParamIndex(name);
    if (i >= 0 &&
        (m_Params[static_cast<size_t>(i)].type == type ||
         (type == ParamType::Bool && m_Params[static_cast<size_t>(i)].type == ParamType::Trigger))) {
        return &m_Params[static_cast<size_t>(i)];
    }
    // Once per name: a game that sets a missing parameter every frame must not flood the log.
    std::string key(name);
    if (std::find(m_Reported.begin(), m_Reported.end(), key) == m_Reported.end()) {
        m_Reported.push_back(key);
        Log::Error("Animator on '" + GetGameObject().GetName() + "': no parameter '" + key +
                   "' of that type");
    }
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, ParamType::Bool))
        p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) {
    Param* p = FindParam(name, ParamType::Bool);
    return p != nullptr && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, ParamType::Float))
        p->value = value;
}
float Animator::GetFloat(std::string_view name) {
    Param* p = FindParam(name, ParamType::Float);
    return p != nullptr ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, which is exact for whole numbers up to 16,777,216; Equals and NotEqual
    // compare exactly.
    if (Param* p = FindParam(name, ParamType::Int))
        p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) {
    Param* p = FindParam(name, ParamType::Int);
    return p != nullptr ? static_cast<int>(p->value) : 0;
}
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, ParamType::Trigger))
        p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, ParamType::Trigger))
        p->value = 0;
}

const std::string& Animator::GetCurrentStateName() {
    static const std::string none;
    Build();
    return m_State >= 0 ? m_States[static_cast<size_t>(m_State)].Name : none;
}

// Not wrapped, so it counts loops: 3 s into a 2 s clip gives 1.5. A state with no clip or zero
// length reports 1, so an exit time up to 1 is met at once.
float Animator::GetNormalizedTime() const {
    if (m_State < 0)
        return 0;
    int clip = m_RunStates[static_cast<size_t>(m_State)].clip;
    float length = clip >= 0 ? m_RunClips[static_cast<size_t>(clip)].length : 0;
    return length > 0 ? m_StateTime / length : 1.0f;
}

bool Animator::Holds(const Transition& t) const {
    if (t.data->HasExitTime && GetNormalizedTime() < t.data->ExitTime)
        return false;
    for (size_t i = 0; i < t.data->Conditions.size(); ++i) {
        const AnimatorCondition& c = t.data->Conditions[i];
        if (t.params[i] < 0)
            return false;
        const float v = m_Params[static_cast<size_t>(t.params[i])].value;
        // Conditions are joined by "and". A Mode not listed below leaves this false and blocks the
        // transition.
        bool ok = false;
        if (c.Mode == "If") {
            ok = v != 0;
        } else if (c.Mode == "IfNot") {
            ok = v == 0;
        } else if (c.Mode == "Greater") {
            ok = v > c.Threshold;
        } else if (c.Mode == "Less") {
            ok = v < c.Threshold;
        } else if (c.Mode == "Equals") {
            ok = v == c.Threshold;
        } else if (c.Mode == "NotEqual") {
            ok = v != c.Threshold;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Blends from the last written pose rather than the old state's target, so interrupting a blend
// halfway causes no jump. A zero or negative blend becomes duration 0, which Evaluate treats as
// full weight.
void Animator::Enter(int state, float blend) {
    for (Binding& b : m_Bindings) {
        b.from = b.written;
        b.fromRotation = b.writtenRotation;
    }
    m_State = state;
    m_StateTime = 0;
    m_BlendTime = 0;
    m_BlendDuration = blend > 0 ? blend : 0;
}

void Animator::Evaluate(float dt) {
    Build();
    if (m_State < 0)
        return;
    // One transition a frame: any-state ones first, then the current state's.
    const Transition* taken = nullptr;
    for (const Transition& t : m_RunAny) {
        // Without the first test, an any-state condition that stays true would keep re-entering
        // its own target and hold it at time 0.
        if (t.to != m_State && Holds(t)) {
            taken = &t;
            break;
        }
    }
    if (taken == nullptr) {
        for (const Transition& t : m_RunStates[static_cast<size_t>(m_State)].transitions) {
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (taken != nullptr) {
        // Uses up the triggers of the transition taken; triggers it does not test stay set. The
        // indices are valid because Holds rejects a transition with a -1 in params.
        for (size_t i = 0; i < taken->params.size(); ++i) {
            Param& p = m_Params[static_cast<size_t>(taken->params[i])];
            if (p.type == ParamType::Trigger)
                p.value = 0;
        }
        Enter(taken->to, taken->data->Duration);
    }

    const State& state = m_RunStates[static_cast<size_t>(m_State)];
    float rate = m_States[static_cast<size_t>(m_State)].Speed;
    if (state.speedParam >= 0)
        rate *= m_Params[static_cast<size_t>(state.speedParam)].value;
    // Neither clock moves on the frame of a transition. With Duration 0.25 and dt 0.05 the weight
    // is 0 on that frame, then 0.2, 0.4 and so on up to 1. The blend ignores the state's rate, so
    // a slowed or stopped state still blends in on time.
    if (taken == nullptr)
        m_StateTime += dt * rate;
    if (m_BlendDuration > 0)
        m_BlendTime = std::min(m_BlendTime + (taken == nullptr ? dt : 0.0f), m_BlendDuration);
    Sample();
    Write(m_BlendDuration > 0 ? m_BlendTime / m_BlendDuration : 1.0f);
}

void Animator::Sample() {
    // Resetting first means a property the current clip does not animate returns to rest instead
    // of keeping the previous clip's value.
    for (Binding& b : m_Bindings) {
        b.pose = b.rest;
        b.poseRotation = b.restRotation;
    }
    const int clipIndex = m_RunStates[static_cast<size_t>(m_State)].clip;
    if (clipIndex < 0)
        return;
    const Clip& clip = m_RunClips[static_cast<size_t>(clipIndex)];
    float t = m_StateTime;
    if (clip.length > 0) {
        // Looping wraps: 2.5 s into a 2 s clip samples at 0.5. fmod keeps the sign, so a loop
        // running backwards at -0.5 becomes 1.5 below.
        t = clip.loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
        if (t < 0)
            t += clip.length;
    }
    for (const Track& track : clip.tracks) {
        Binding& b = m_Bindings[static_cast<size_t>(track.binding)];
        Vector3 v = SampleKeys(*track.keys, t);
        if (b.property == Property::Rotation) {
            b.poseRotation = Euler(v);
        } else {
            b.pose = v;
        }
    }
}

// Full weight uses the target itself, so a finished blend lands on it without rounding. The
// written value is recorded even when the transform already matches and the setter is skipped,
// because Enter starts the next blend from it.
void Animator::Write(float weight) {
    for (Binding& b : m_Bindings) {
        Transform* t = b.transform.Get();
        if (t == nullptr)
            continue;
        if (b.property == Property::Rotation) {
            Quaternion q = weight >= 1 ? b.poseRotation : Slerp(b.fromRotation, b.poseRotation, weight);
            b.writtenRotation = q;
            if (q != t->GetLocalRotation())
                t->SetLocalRotation(q);
        } else {
            Vector3 v = weight >= 1 ? b.pose : b.from + (b.pose - b.from) * weight;
            b.written = v;
            if (b.property == Property::Position) {
                if (v != t->GetLocalPosition())
                    t->SetLocalPosition(v);
            } else if (v != t->GetLocalScale()) {
                t->SetLocalScale(v);
            }
        }
    }
}

}  // namespace engine
