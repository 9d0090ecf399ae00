#include "game/foundation/EvtDispatcher.h"

#include <map>
#include <memory>
#include <string>

#include "engine/core/InvokeGuarded.h"
#include "engine/core/Log.h"

namespace game {

namespace {

using CallbackList = std::vector<Callback>;

// Lists are shared so that a pass keeps its list alive when a handler removes the whole entry.
std::map<Events, std::shared_ptr<CallbackList>>& Registry() {
    static std::map<Events, std::shared_ptr<CallbackList>> evts;
    return evts;
}

std::shared_ptr<CallbackList> Find(Events evt) {
    auto& evts = Registry();
    auto it = evts.find(evt);
    return it == evts.end() ? nullptr : it->second;
}

}  // namespace

void EvtDispatcher::AddListener(Events evt, Callback cb) {
    auto& slot = Registry()[evt];
    if (!slot)
        slot = std::make_shared<CallbackList>();
    slot->push_back(std::move(cb));
}

void EvtDispatcher::RemoveListener(Events evt, const Callback& cb) {
    auto list = Find(evt);
    if (!list)
        return;
    for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) {
        if (i < static_cast<int>(list->size()) && (*list)[static_cast<size_t>(i)] == cb) {
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (*it == cb) {
                    list->erase(it);
                    break;
                }
            }
        }
    }
}

void EvtDispatcher::RemoveListener(Events evt) {
    auto& evts = Registry();
    auto it = evts.find(evt);
    if (it == evts.end())
        return;
    it->second->clear();  // a pass in progress sees the empty list and stops
    evts.erase(it);
}

void EvtDispatcher::RemoveAllListener() {
    auto& evts = Registry();
    for (auto& [evt, list] : evts)
        list->clear();
    evts.clear();
}

bool EvtDispatcher::HasEvent(Events evt) {
    return Registry().count(evt) != 0;
}

void EvtDispatcher::Trigger(Events evt, const ObjectArray& param) {
    auto list = Find(evt);
    if (!list)
        return;
    int i = static_cast<int>(list->size()) - 1;
    while (i >= 0) {
        // A handler that removed others shrank the list under us: go on from its new top rather
        // than reading past the end.
        if (i >= static_cast<int>(list->size())) {
            i = static_cast<int>(list->size()) - 1;
            continue;
        }
        const auto index = static_cast<size_t>(i);
        --i;
        if (!(*list)[index]) {
            engine::Log::Error("evt is NULL!!");
            continue;
        }
        if (!(*list)[index].IsOwnerAlive()) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        // A copy: the handler may add listeners and so move the list's storage.
        const Callback cb = (*list)[index];
        engine::InvokeGuarded([&] { cb(param); },
                              [&] { return "Event is Trigger:" + GetEventName(evt) + ":"; });
    }
}

int EvtDispatcher::GetListenerCount(Events evt) {
    auto list = Find(evt);
    return list ? static_cast<int>(list->size()) : 0;
}

void EvtDispatcher::ResetForTests() {
    RemoveAllListener();
}

}  // namespace game
