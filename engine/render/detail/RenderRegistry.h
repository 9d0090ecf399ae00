// Live renderer components by type, kept by their OnEnable/OnDisable so a frame never scans
// the scene graph.
#pragma once

#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T>
class RenderRegistry {
public:
    static void Add(T* item) {
        auto& all = Items();
        if (std::find(all.begin(), all.end(), item) == all.end())
            all.push_back(item);
    }
    static void Remove(T* item) {
        auto& all = Items();
        all.erase(std::remove(all.begin(), all.end(), item), all.end());
    }
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine::detail
