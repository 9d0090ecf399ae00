// A punch: the value kicks towards start + punch and springs back in shrinking swings, ending
// exactly on its start value.
#pragma once

#include "engine/tween/detail/TweenCore.h"

namespace engine::detail {

class PunchTween : public TweenCore {
public:
    PunchTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& punch,
               int vibrato, float elasticity);

protected:
    void Startup() override;
    void Apply(float eased, int) override;

private:
    std::function<Vector3()> m_Getter;
    std::function<void(Vector3)> m_Setter;
    Vector3 m_Punch;
    int m_Vibrato;
    float m_Elasticity;
    Vector3 m_Start{0.0f};
    std::vector<float> m_Ends;       // cumulative fraction of the duration at the end of each swing
    std::vector<Vector3> m_Offsets;  // offset from the start reached at the end of each swing
};

}  // namespace engine::detail
