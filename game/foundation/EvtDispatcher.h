// EvtDispatcher: the process-wide publish/subscribe hub of the game's events.
#pragma once

#include "game/foundation/Callback.h"
#include "game/foundation/Events.h"

namespace game {

/// One registry for the whole process; scene loads do not touch it. Listeners run last registered
/// first. Owners remove their callbacks when they are destroyed; a callback whose owner (an engine
/// object) has been freed without doing so is dropped, uncalled, when its event is next triggered.
class EvtDispatcher {
public:
    /// Appends cb to evt's list (creating the entry); the same callback may be added twice.
    static void AddListener(Events evt, Callback cb);
    /// Removes every callback equal to cb from evt's list; the entry stays, even when empty.
    static void RemoveListener(Events evt, const Callback& cb);
    /// Clears evt's list and removes its entry.
    static void RemoveListener(Events evt);
    static void RemoveAllListener();
    /// Whether evt has an entry, empty or not.
    static bool HasEvent(Events evt);
    /// Calls evt's callbacks from the last registered to the first on the live list: a handler may
    /// remove itself; one added during the pass runs from the next trigger on. A throwing handler is
    /// logged and the others still run.
    static void Trigger(Events evt, const ObjectArray& param = {});

    /// The callbacks in evt's list (0 without an entry).
    static int GetListenerCount(Events evt);
    /// Empties the registry so a test starts clean.
    static void ResetForTests();
};

}  // namespace game
