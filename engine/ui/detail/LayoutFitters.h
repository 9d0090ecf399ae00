// The enabled layout fitters of one type (safe areas, scale-to-fit popups), kept by their
// OnEnable/OnDisable so the layout pass refreshes them without scanning the scene.
#pragma once

#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T>
class LayoutFitters {
public:
    static void Add(T* item) {
        if (std::find(Items().begin(), Items().end(), item) == Items().end())
            Items().push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }
    /// Refreshes each active one; a copy of the list, so a refresh may enable or disable others.
    static void RefreshAll() {
        const std::vector<T*> live = Items();
        for (T* item : live) {
            if (item->IsActiveAndEnabled())
                item->Refresh();
        }
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine::detail
