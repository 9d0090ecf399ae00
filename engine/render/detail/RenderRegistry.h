// Live renderer components by type, kept by their OnEnable/OnDisable so a frame never scans
// the scene graph.
#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine::detail {

template <class T>
class RenderRegistry {
public:
    static void Add(T* item) {
        State& s = Get();
        if (s.index.emplace(item, s.items.size()).second)
            s.items.push_back(item);
    }
    /// Leaves a hole closed at the next Items(): a level torn down removes hundreds of renderers,
    /// and erasing each from the middle of the list made that quadratic.
    static void Remove(T* item) {
        State& s = Get();
        auto it = s.index.find(item);
        if (it == s.index.end())
            return;
        s.items[it->second] = nullptr;
        s.index.erase(it);
        // Closed here too once they are half the list: a run that draws nothing never reads it.
        if (++s.holes > s.index.size())
            Close(s);
    }
    /// In the order they were added.
    static const std::vector<T*>& Items() {
        State& s = Get();
        if (s.holes > 0)
            Close(s);
        return s.items;
    }

private:
    struct State {
        std::vector<T*> items;
        std::unordered_map<T*, size_t> index;  // position in items
        size_t holes = 0;
    };
    static State& Get() {
        static State state;
        return state;
    }
    static void Close(State& s) {
        s.items.erase(std::remove(s.items.begin(), s.items.end(), nullptr), s.items.end());
        for (size_t i = 0; i < s.items.size(); ++i)
            s.index[s.items[i]] = i;
        s.holes = 0;
    }
};

}  // namespace engine::detail
