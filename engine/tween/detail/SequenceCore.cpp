/*
 * Plays a flat list of tweens and callbacks, each with a start time, by moving a playhead over it.
 * Place and PlaceCallback fill the list and stretch the duration, and refuse once the sequence has
 * started. Apply turns eased progress into a time, settles any change of loop, and lets MoveTo
 * bring the children there. m_Playhead and m_Loop carry the state from one update to the next.
 */
#include "engine/tween/detail/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine::detail {

bool SequenceCore::Place(double start, TweenCore* tween) {
    if (started) {
        Log::Error("Sequence: nothing can be added once the sequence has started");
        return false;
    }
    if (tween == nullptr) {
        Log::Error("Sequence: the tween to add has already ended");
        return false;
    }
    if (tween == this || tween->nested || tween->started) {
        Log::Error("Sequence: only a fresh tween that is in no other sequence can be added");
        return false;
    }
    if (tween->loops < 0) {
        Log::Error("Sequence: a tween that loops for ever plays once inside a sequence");
        // An endless child would have no finite span, and the sequence's duration could not be
        // computed from it.
        tween->loops = 1;
    }
    if (start < 0)
        start = 0;
    tween->nested = true;
    m_Items.push_back({start, tween, {}});
    m_LastStart = start;
    // A maximum, since the tween may lie inside the existing timeline: with duration 5, a span of
    // 2 placed at 1 leaves 5, and placed at 4 gives 6.
    duration = std::max(duration, start + tween->SpanInSequence());
    return true;
}

void SequenceCore::PlaceCallback(double at, std::function<void()> callback) {
    if (started) {
        Log::Error("Sequence: nothing can be added once the sequence has started");
        return;
    }
    if (at < 0)
        at = 0;
    m_Items.push_back({at, nullptr, std::move(callback)});
    duration = std::max(duration, at);
}

void SequenceCore::CollectChildren(std::vector<TweenCore*>& out) const {
    for (const Item& item : m_Items) {
        if (item.tween != nullptr)
            out.push_back(item.tween);
    }
}

void SequenceCore::RewindChildren() {
    // Last to first, so when two children drive the same value the earlier one restores its start
    // value last.
    for (size_t i = m_Items.size(); i-- > 0;) {
        TweenCore* child = m_Items[i].tween;
        if (child != nullptr && !child->killed)
            child->Rewind();
    }
    // Starts are never below 0, so -1 lies before all of them and a callback at time 0 runs again;
    // a playhead of 0 would skip it.
    m_Playhead = -1;
}

void SequenceCore::Rewind() {
    if (started)
        RewindChildren();
    m_Loop = -1;
    completed = false;
    position = 0;
    completedLoops = 0;
}

void SequenceCore::Apply(float eased, int loop) {
    if (m_Loop >= 0 && loop != m_Loop) {
        // Finish the loop we were in at its turning point before entering the next.
        const bool wasBackward = loopType == LoopType::Yoyo && (m_Loop & 1) != 0;
        // Without this step, a frame going from 0.9 of one loop to 0.1 of the next would miss
        // callbacks and tween ends in the last tenth. Odd yoyo loops run backwards and so finish
        // at 0. Yoyo needs no rewind, as the next loop sets off from that same point.
        MoveTo(wasBackward ? 0 : duration);
        // A callback run by MoveTo may have killed the sequence, and then nothing more may be
        // played.
        if (killed)
            return;
        if (loopType != LoopType::Yoyo)
            RewindChildren();
    }
    m_Loop = loop;
    MoveTo(static_cast<double>(eased) * duration);
}

void SequenceCore::MoveTo(double at) {
    TweenManager& manager = TweenManager::Get();
    if (at >= m_Playhead) {
        for (size_t i = 0; i < m_Items.size() && !killed; ++i) {
            Item& item = m_Items[i];
            if (item.tween == nullptr) {
                // The range excludes the old playhead and includes the new one, so a callback runs
                // once per pass: moving from 1 to 2 runs one at 2, but not one at 1, which ran
                // earlier. Moving backwards runs none.
                if (m_Playhead < item.start && item.start <= at && item.callback)
                    item.callback();
                continue;
            }
            TweenCore* child = item.tween;
            if (child->killed)
                continue;
            if (child->TargetDead()) {
                manager.Kill(*child, true);
                continue;
            }
            const double local = at - item.start;
            // A child past its span is skipped only once completed, so a frame that jumps over its
            // end still brings it to its final value.
            if (local < 0 || (child->completed && local >= child->SpanInSequence()))
                continue;
            child->GotoInSequence(local);
        }
    } else {
        // Backwards (a yoyo): later tweens first, so earlier ones have the last word.
        for (size_t i = m_Items.size(); i-- > 0 && !killed;) {
            TweenCore* child = m_Items[i].tween;
            if (child == nullptr || child->killed || !child->started)
                continue;
            if (child->TargetDead()) {
                manager.Kill(*child, true);
                continue;
            }
            // A playhead before the child's start is clamped to 0, which takes the child back to
            // its start value instead of leaving it partway.
            const double local = std::max(0.0, at - m_Items[i].start);
            if (local >= child->SpanInSequence())
                continue;
            // The child finished on the way forward; clearing the flag makes it playable again now
            // that the playhead is back inside its span.
            child->completed = false;
            child->GotoInSequence(local);
        }
    }
    m_Playhead = at;
}

}  // namespace engine::detail
