// The records of an Animator's content: parameters, keyframe clips on descendants and a state
// machine of clips with transitions on parameter conditions. All are listed through Visit, so a
// prefab's JSON defines them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

/// "Type": "Bool", "Float", "Int" or "Trigger"; "Default" is its starting value (0/1 for bools).
struct AnimatorParameter {
    std::string Name;
    std::string Type = "Bool";
    float Default = 0;

    void Visit(FieldVisitor& v) {
        v("Name", Name);
        v("Type", Type);
        v("Default", Default);
    }
};

/// A value at a time in seconds; rotations are Euler degrees and may pass 360 to spin.
struct AnimationKey {
    float Time = 0;
    Vector3 Value{0.0f};

    void Visit(FieldVisitor& v) {
        v("Time", Time);
        v("Value", Value);
    }
};

/// Keys of one property of one descendant: "Path" from the animator's object ("" or "." for the
/// object itself, "Lid/Hinge" for a descendant), "Property" "localPosition", "localRotation" or
/// "localScale". Values between keys are interpolated linearly.
struct AnimationTrack {
    std::string Path;
    std::string Property = "localPosition";
    std::vector<AnimationKey> Keys;

    void Visit(FieldVisitor& v) {
        v("Path", Path);
        v("Property", Property);
        v("Keys", Keys);
    }
};

/// "Length" 0 means the time of the last key. A looping clip wraps; otherwise it holds its end.
struct AnimationClip {
    std::string Name;
    float Length = 0;
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;

    void Visit(FieldVisitor& v) {
        v("Name", Name);
        v("Length", Length);
        v("Loop", Loop);
        v("Tracks", Tracks);
    }
};

/// "Mode": "If" / "IfNot" (bools and triggers), "Greater" / "Less" (floats, ints), "Equals" /
/// "NotEqual" (ints).
struct AnimatorCondition {
    std::string Parameter;
    std::string Mode = "If";
    float Threshold = 0;

    void Visit(FieldVisitor& v) {
        v("Parameter", Parameter);
        v("Mode", Mode);
        v("Threshold", Threshold);
    }
};

/// Taken when every condition holds (and, with HasExitTime, once the state's normalized time
/// reached ExitTime); the pose blends into the new state over Duration seconds.
struct AnimatorTransition {
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    float Duration = 0.25f;
    bool HasExitTime = false;
    float ExitTime = 1;

    void Visit(FieldVisitor& v) {
        v("To", To);
        v("Conditions", Conditions);
        v("Duration", Duration);
        v("HasExitTime", HasExitTime);
        v("ExitTime", ExitTime);
    }
};

/// A state plays one clip ("Clip" empty: the rest pose) at Speed, times the float parameter
/// named by SpeedParameter when there is one (a walk cycle that follows the walking speed).
struct AnimatorState {
    std::string Name;
    std::string Clip;
    float Speed = 1;
    std::string SpeedParameter;
    std::vector<AnimatorTransition> Transitions;

    void Visit(FieldVisitor& v) {
        v("Name", Name);
        v("Clip", Clip);
        v("Speed", Speed);
        v("SpeedParameter", SpeedParameter);
        v("Transitions", Transitions);
    }
};

}  // namespace engine
