// A tween of one value read and written through a getter and a setter.
#pragma once

#include "engine/tween/detail/TweenCore.h"

namespace engine::detail {

// Blends as start + (end - start) * k with k unclamped, so overshooting eases and the raised
// progress of incremental loops go past the end value; ValueTween reads its start once through the
// getter and sends each blend to the setter.
inline float Mix(float a, float b, float k) {
    return a + (b - a) * k;
}
inline Vector2 Mix(const Vector2& a, const Vector2& b, float k) {
    return a + (b - a) * k;
}
inline Vector3 Mix(const Vector3& a, const Vector3& b, float k) {
    return a + (b - a) * k;
}
inline Color Mix(const Color& a, const Color& b, float k) {
    return {Mix(a.r, b.r, k), Mix(a.g, b.g, k), Mix(a.b, b.b, k), Mix(a.a, b.a, k)};
}

template <class T>
class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_End(end) {}

protected:
    void Startup() override {
        if (m_Getter)
            m_Start = m_Getter();
    }
    void Apply(float eased, int loop) override {
        // Loop 1 at eased 0.5 becomes 1.5, so a tween from 0 to 10 writes 15.
        if (loopType == LoopType::Incremental)
            eased += static_cast<float>(loop);
        if (m_Setter)
            m_Setter(Mix(m_Start, m_End, eased));
    }

    std::function<T()> m_Getter;
    std::function<void(T)> m_Setter;
    T m_Start{};
    T m_End;
};

}  // namespace engine::detail
