// Animator: plays keyframe clips on descendants' local position, rotation and scale, chosen by a
// small state machine of parameters (content lists it: see AnimatorData.h). It runs once a
// frame after Update and routines, in scaled time times its speed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorData.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Animator : public Behaviour {
    POLYPOD_COMPONENT(Animator)
public:
    /// The animators' frame hook, once (the first enabled animator installs it too).
    static void InstallHooks();
    ~Animator() override;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    /// A trigger holds until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Name of the state playing (the one being blended into during a transition).
    const std::string& GetCurrentStateName();
    bool IsInTransition() const { return m_BlendDuration > 0 && m_BlendTime < m_BlendDuration; }
    /// Seconds of clip played in the current state, divided by the clip length.
    float GetNormalizedTime() const;
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    /// Advances by dt seconds (already scaled) and writes the pose; the frame loop calls it.
    void Evaluate(float dt);

    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Parameters", m_Parameters);
        v("Clips", m_Clips);
        v("States", m_States);
        v("AnyState", m_AnyState);
        v("DefaultState", m_DefaultState);
        v("Speed", m_Speed);
    }

    // Content, also settable from code before the animator is first used (its first frame or
    // parameter call), when it binds its clips and reads the rest pose.
    std::vector<AnimatorParameter>& Parameters() { return m_Parameters; }
    std::vector<AnimationClip>& Clips() { return m_Clips; }
    std::vector<AnimatorState>& States() { return m_States; }
    std::vector<AnimatorTransition>& AnyStateTransitions() { return m_AnyState; }
    void SetDefaultState(std::string name) { m_DefaultState = std::move(name); }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class ParamType { Bool, Float, Int, Trigger };
    enum class Property { Position, Rotation, Scale };
    struct Param {
        std::string name;
        ParamType type;
        float value;
    };
    struct Binding {
        Ref<Transform> transform;
        Property property;
        Vector3 rest;  // position or scale
        Quaternion restRotation;
        Vector3 pose;  // this frame's target, before blending
        Quaternion poseRotation;
        Vector3 from;  // pose when the transition began
        Quaternion fromRotation;
        Vector3 written;
        Quaternion writtenRotation;
    };
    struct Track {
        int binding;
        const std::vector<AnimationKey>* keys;
    };
    struct Clip {
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
    };
    struct Transition {
        int to = -1;
        const AnimatorTransition* data = nullptr;
        std::vector<int> params;  // per condition, -1 when unknown
    };
    struct State {
        int clip = -1;
        int speedParam = -1;
        std::vector<Transition> transitions;
    };

    void Build();
    Param* FindParam(std::string_view name, ParamType type);
    int ParamIndex(std::string_view name) const;
    int BindingFor(Transform& transform, Property property);
    Transition MakeTransition(const AnimatorTransition& data);
    bool Holds(const Transition& t) const;
    void Enter(int state, float blend);
    void Sample();
    void Write(float blendWeight);

    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimationClip> m_Clips;
    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_AnyState;
    std::string m_DefaultState;
    float m_Speed = 1;

    bool m_Built = false;
    std::vector<Param> m_Params;
    std::vector<Binding> m_Bindings;
    std::vector<Clip> m_RunClips;
    std::vector<State> m_RunStates;
    std::vector<Transition> m_RunAny;
    std::vector<std::string> m_Reported;
    int m_State = -1;
    float m_StateTime = 0;
    float m_BlendTime = 0;
    float m_BlendDuration = 0;
    bool m_Registered = false;
};

}  // namespace engine
