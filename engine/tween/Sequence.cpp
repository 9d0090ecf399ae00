/*
 * Each builder call resolves the handle to its core afresh through AsSequence and passes a time on
 * to SequenceCore, which holds the timeline. Appends use the current duration, joins use
 * LastStart() and inserts use the caller's time. When the handle resolves to no sequence, the call
 * changes nothing but still returns the handle, so a chain can go on.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine {

namespace {

detail::SequenceCore* AsSequence(detail::TweenCore* core) {
    return dynamic_cast<detail::SequenceCore*>(core);
}

}  // namespace

Sequence Sequence::Create() {
    Sequence s;
    detail::TweenCore* core = detail::TweenManager::Get().Add(std::make_unique<detail::SequenceCore>());
    s.m_Index = core->slot;
    s.m_Generation = detail::TweenManager::Get().GenerationOf(*core);
    return s;
}

Sequence& Sequence::Append(Tween tween) {
    // With duration at 2, a tween spanning one second is placed at 2 and Place raises duration to
    // 3, where the next append lands.
    if (auto* s = AsSequence(Core()))
        s->Place(s->duration, tween.Core());
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* s = AsSequence(Core()))
        s->Place(s->LastStart(), tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (auto* s = AsSequence(Core()))
        s->Place(atTime, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = AsSequence(Core()))
        s->Extend(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = AsSequence(Core()))
        s->PlaceCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto* s = AsSequence(Core()))
        s->PlaceCallback(atTime, std::move(callback));
    return *this;
}

}  // namespace engine
