/*
 * Implements the handle as an index and a generation that Core() resolves through TweenManager
 * each time it is used, so no core pointer is kept between calls. Settings write into the core
 * when it resolves and otherwise do nothing; queries then answer false or zero. Ending a tween
 * goes through the manager, while Pause, Play and Restart change the core directly. Those three
 * and Kill leave nested tweens alone, because the enclosing sequence decides their time.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/detail/TweenManager.h"
#include "engine/tween/detail/ValueTween.h"

namespace engine {

using detail::TweenCore;
using detail::TweenManager;

namespace {

template <class T>
TweenCore* Make(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration) {
    auto core = std::make_unique<detail::ValueTween<T>>(std::move(getter), std::move(setter), end);
    // Written as a test for greater than zero so that NaN becomes 0 along with negative durations.
    core->duration = duration > 0 ? duration : 0;
    return TweenManager::Get().Add(std::move(core));
}

}  // namespace

Tween::Tween(TweenCore* core) {
    // A null core leaves index and generation at 0, the same as a default handle.
    if (core != nullptr) {
        m_Index = core->slot;
        m_Generation = TweenManager::Get().GenerationOf(*core);
    }
}

TweenCore* Tween::Core() const {
    return TweenManager::Get().Resolve(m_Index, m_Generation);
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return Tween(Make<float>(std::move(getter), std::move(setter), end, duration));
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& end,
                float duration) {
    return Tween(Make<Vector2>(std::move(getter), std::move(setter), end, duration));
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
                float duration) {
    return Tween(Make<Vector3>(std::move(getter), std::move(setter), end, duration));
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end,
                float duration) {
    return Tween(Make<Color>(std::move(getter), std::move(setter), end, duration));
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Core()) {
        c->ease = ease;
        // The last easing call wins: a curve set earlier is dropped, or it would remain beside the
        // new ease.
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenCore* c = Core()) {
        std::string why;
        if (curve.IsValid(&why)) {
            // The core shares ownership of its own copy, so the caller may change or destroy the
            // curve afterwards.
            c->curve = std::make_shared<const AnimationCurve>(curve);
        } else {
            Log::Error("Tween easing curve ignored (" + why + "); easing linearly");
            // An earlier valid curve is dropped too, so a rejected one leads to linear easing and
            // not to the previous shape.
            c->curve.reset();
            c->ease = Ease::Linear;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenCore* c = Core()) {
        // Leaves either -1 or a positive count: -5 becomes -1, 0 becomes 1 and 3 stays 3. Other
        // code can then take a negative value as endless and need not handle zero.
        c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Core())
        c->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenCore* c = Core())
        c->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    // The target is set through the manager, which also serves the lookups by target, rather than
    // by writing a field here.
    if (TweenCore* c = Core())
        TweenManager::Get().SetTarget(*c, target);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // There is one slot for each kind of callback, so a second call replaces the first instead of
    // adding to it.
    if (TweenCore* c = Core())
        c->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Core())
        c->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Core())
        c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Core())
        c->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenCore* c = Core();
    if (c == nullptr || c->nested)
        return;
    // An endless tween has no end to jump to, so it is killed where it stands even when completion
    // was asked for. The second argument of Kill reports whether the target is already gone, in
    // which case the callbacks must stay silent.
    if (complete && c->loops >= 0) {
        TweenManager::Get().Complete(*c);
    } else {
        TweenManager::Get().Kill(*c, c->TargetDead());
    }
}

void Tween::Complete() {
    if (TweenCore* c = Core())
        TweenManager::Get().Complete(*c);
}

void Tween::Pause() {
    TweenCore* c = Core();
    if (c != nullptr && !c->nested)
        c->playing = false;
}

void Tween::Play() {
    TweenCore* c = Core();
    if (c != nullptr && !c->nested)
        c->playing = true;
}

void Tween::Restart() {
    TweenCore* c = Core();
    if (c == nullptr || c->nested)
        return;
    // Rewind resets the played state, and for a sequence its children as well. The elapsed time is
    // cleared separately so that the delay runs again.
    c->Rewind();
    c->elapsed = 0;
    c->playing = true;
    c->createdFrame = Time::GetFrameCount();  // counts from now, like a new tween
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    // A resolved core may already be completed, such as a child its sequence keeps for playing
    // backwards, so resolving alone does not mean it is playing.
    return c != nullptr && c->playing && !c->completed;
}

float Tween::GetDuration() const {
    TweenCore* c = Core();
    return c != nullptr ? static_cast<float>(c->duration) : 0.0f;
}

float Tween::GetElapsed() const {
    TweenCore* c = Core();
    // Reads position and not elapsed, so time spent in the delay is not reported.
    return c != nullptr ? static_cast<float>(c->position) : 0.0f;
}

int Tween::GetCompletedLoops() const {
    TweenCore* c = Core();
    return c != nullptr ? c->completedLoops : 0;
}

int Tween::ActiveCount() {
    return TweenManager::Get().ActiveCount();
}

void Tween::Install() {
    TweenManager::Get().InstallHooks();
}

int KillTweens(const Object* target, bool complete) {
    return TweenManager::Get().KillByTarget(target, complete);
}

int CompleteTweens(const Object* target) {
    return TweenManager::Get().CompleteByTarget(target);
}

}  // namespace engine
