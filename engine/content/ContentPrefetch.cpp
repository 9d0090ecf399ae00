/*
 * Parses content files before the loader needs them and holds the results until someone takes
 * them. Requests turn names into file paths and queue them for one worker thread, which shares a
 * map of items and a queue with the callers under a mutex; the Now calls parse on the calling
 * thread into a second map that has no lock. Take looks in that second map first and then asks the
 * worker, and either way a result is handed out once. Where there is no worker, requests do
 * nothing and only the Now calls fill anything.
 */
#include "engine/content/ContentPrefetch.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/core/Application.h"

#ifndef __EMSCRIPTEN__
#include <sched.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace engine {

namespace {

using nlohmann::json;

// The same parse as the loaders': comments allowed, errors as exceptions.
std::optional<json> ReadAndParse(const std::string& file) {
    std::string text;
    std::string why;
    if (!Application::ReadFile(file, text, why))
        return std::nullopt;
    try {
        return json::parse(text, nullptr, true, true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Walks the whole tree, so a "prefab" string counts at any depth: {"children": [{"prefab":
// "Map/L1"}]} yields Map/L1. Repeats stay in the list; the callers drop them when they queue or
// parse.
void CollectPrefabs(const json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (auto it = node.find("prefab"); it != node.end() && it->is_string())
            out.push_back(it->get<std::string>());
        for (const json& value : node)
            CollectPrefabs(value, out);
    } else if (node.is_array()) {
        for (const json& value : node)
            CollectPrefabs(value, out);
    }
}

// The result can be shorter than the input, since invalid names are left out. Each string is a
// lookup key later, so it must be built exactly as the loader builds it: with root "content",
// "Main" gives content/Scenes/Main.json.
std::vector<std::string> SceneFiles(const std::vector<std::string>& names) {
    const std::string root = Application::GetContentPath();
    std::vector<std::string> files;
    for (const std::string& name : names) {
        if (Resources::IsValidName(name))
            files.push_back(detail::SceneFile(root, name));
    }
    return files;
}

std::vector<std::string> ResourceFiles(const std::vector<std::string>& paths) {
    const std::string root = Application::GetContentPath();
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        if (Resources::IsValidName(path))
            files.push_back(detail::ResourceFile(root, path, ".json"));
    }
    return files;
}

// Files ParseScenesNow and ParseResourcesNow parsed on the game's thread, until they are taken or dropped.
std::unordered_map<std::string, json>& ParsedHere() {
    // No lock guards this map, so only one thread may touch it; the worker's results reach it
    // through TakeFromWorker.
    static std::unordered_map<std::string, json> parsed;
    return parsed;
}

std::optional<json> TakeParsedHere(const std::string& file) {
    auto it = ParsedHere().find(file);
    if (it == ParsedHere().end())
        return std::nullopt;
    std::optional<json> parsed = std::move(it->second);
    ParsedHere().erase(it);
    return parsed;
}

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {

std::optional<json> TakeFromWorker(const std::string&) {
    return std::nullopt;
}

}  // namespace

void ContentPrefetch::RequestScenes(const std::vector<std::string>&, bool) {}
void ContentPrefetch::RequestResources(const std::vector<std::string>&, bool) {}
std::optional<nlohmann::json> ContentPrefetch::Take(const std::string& file) {
    return TakeParsedHere(file);
}
void ContentPrefetch::ForgetScenes(const std::vector<std::string>& names) {
    for (const std::string& file : SceneFiles(names))
        ParsedHere().erase(file);
}
void ContentPrefetch::Discard() {
    ParsedHere().clear();
}
void ContentPrefetch::WaitForQueued() {}
bool ContentPrefetch::HasWorker() {
    return false;
}

#else

namespace {

enum class ItemState { Queued, Parsing, Parsed };

// The item, not the queue entry, says whether a file is still wanted: taking or forgetting a file
// erases the item and leaves its name in the queue for Run to skip.
struct Item {
    ItemState state = ItemState::Queued;
    bool withPrefabs = false;
    std::optional<json> parsed;  // empty once parsed: unreadable or not JSON
};

int CoresAvailable() {
#ifdef __linux__
    // Counts the cores this thread may run on, not those of the machine: a game pinned to one core
    // of eight gets 1 and so no worker.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

class Worker {
public:
    bool HasCore() const { return m_HasCore; }

    ~Worker() {
        {
            // m_Stop is set under the mutex so the worker cannot miss it between testing its
            // condition and going to sleep. The join then waits for at most the file being parsed;
            // the rest of the queue is abandoned.
            std::lock_guard lock(m_Mutex);
            m_Stop = true;
            m_Wake.notify_all();
        }
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void Request(const std::vector<std::string>& files, bool withPrefabs) {
        if (!m_HasCore)
            return;
        {
            std::lock_guard lock(m_Mutex);
            m_Root = Application::GetContentPath();
            for (const std::string& file : files)
                QueueLocked(file, withPrefabs);
            if (!m_Thread.joinable())
                m_Thread = std::thread([this] { Run(); });
            m_Wake.notify_all();
        }
    }

    std::optional<json> Take(const std::string& file) {
        std::lock_guard lock(m_Mutex);
        auto it = m_Items.find(file);
        if (it == m_Items.end())
            return std::nullopt;
        std::optional<json> parsed;
        if (it->second.state == ItemState::Parsed)
            parsed = std::move(it->second.parsed);
        // One the worker has not finished is the caller's to read: the frame never waits on it.
        // Erased either way, so the next request reads it anew.
        m_Items.erase(it);
        return parsed;
    }

    void Forget(const std::vector<std::string>& files) {
        std::lock_guard lock(m_Mutex);
        for (const std::string& file : files)
            m_Items.erase(file);  // its queue entry is skipped, a parse in flight dropped
    }

    void WaitForQueued() {
        std::unique_lock lock(m_Mutex);
        // Both tests are needed: the queue is already empty while the last file is being parsed.
        // Without a worker nothing is queued and this returns at once.
        m_Done.wait(lock, [&] { return m_Queue.empty() && !m_Busy; });
    }

    void Discard() {
        std::lock_guard lock(m_Mutex);
        m_Queue.clear();
        m_Items.clear();
        // Tells a parse in flight that its result, and the prefabs it names, are no longer wanted;
        // clearing the queue and the items alone would still let those prefabs be queued.
        ++m_Generation;
        m_Done.notify_all();
    }

private:
    void QueueLocked(const std::string& file, bool withPrefabs) {
        // emplace changes nothing for a file that already has an item, so the first request's
        // withPrefabs stands, and prefabs that name each other are not queued round and round
        // while their items remain.
        if (m_Items.emplace(file, Item{ItemState::Queued, withPrefabs, std::nullopt}).second)
            m_Queue.push_back(file);
    }

    void Run() {
        std::unique_lock lock(m_Mutex);
        while (true) {
            m_Wake.wait(lock, [&] { return m_Stop || !m_Queue.empty(); });
            if (m_Stop)
                return;
            std::string file = std::move(m_Queue.front());
            m_Queue.pop_front();
            auto it = m_Items.find(file);
            // A queue entry can be stale: request, take and request again leave the name in the
            // queue twice, and after the first is parsed the second finds the state Parsed and is
            // skipped.
            if (it == m_Items.end() || it->second.state != ItemState::Queued) {
                m_Done.notify_all();  // (for WaitForQueued)
                continue;             // taken by the loader before the worker reached it
            }
            it->second.state = ItemState::Parsing;
            m_Busy = true;
            const uint64_t generation = m_Generation;
            const std::string root = m_Root;
            const bool withPrefabs = it->second.withPrefabs;
            lock.unlock();
            std::optional<json> parsed = ReadAndParse(file);
            std::vector<std::string> prefabs;
            if (parsed && withPrefabs)
                CollectPrefabs(*parsed, prefabs);
            lock.lock();
            m_Busy = false;
            if (generation != m_Generation) {
                m_Done.notify_all();
                continue;  // discarded while it was parsed
            }
            // Looked up again because the item may be gone. If it was taken and requested anew its
            // state is Queued, so this result is dropped and the new queue entry gets its own
            // parse.
            if (auto found = m_Items.find(file);
                found != m_Items.end() && found->second.state == ItemState::Parsing) {
                found->second.parsed = std::move(parsed);
                found->second.state = ItemState::Parsed;
            }  // else the loader took it meanwhile and read it itself
            // Runs also when the file was taken during the parse, so its prefabs are still fetched
            // ahead. They are queued with withPrefabs set, which follows nesting to any depth.
            for (const std::string& prefab : prefabs) {
                if (Resources::IsValidName(prefab))
                    QueueLocked(detail::ResourceFile(root, prefab, ".json"), true);
            }
            m_Done.notify_all();
        }
    }

    // On a single core the worker would only take turns with the frames it should spare.
    const bool m_HasCore = CoresAvailable() > 1;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;  // work queued, or stop
    std::condition_variable m_Done;  // the worker finished a file or skipped one (WaitForQueued)
    std::deque<std::string> m_Queue;
    std::unordered_map<std::string, Item> m_Items;  // queued, being parsed or parsed, not taken
    std::string m_Root;
    uint64_t m_Generation = 0;
    bool m_Busy = false;  // the worker is parsing a file
    bool m_Stop = false;
    std::thread m_Thread;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

std::optional<json> TakeFromWorker(const std::string& file) {
    return TheWorker().Take(file);
}

}  // namespace

void ContentPrefetch::RequestScenes(const std::vector<std::string>& names, bool withPrefabs) {
    TheWorker().Request(SceneFiles(names), withPrefabs);
}

void ContentPrefetch::RequestResources(const std::vector<std::string>& paths, bool withPrefabs) {
    TheWorker().Request(ResourceFiles(paths), withPrefabs);
}

std::optional<nlohmann::json> ContentPrefetch::Take(const std::string& file) {
    // ParseNow moves the worker's results into this map, so it is asked first.
    if (std::optional<json> parsed = TakeParsedHere(file))
        return parsed;
    return TheWorker().Take(file);
}

void ContentPrefetch::ForgetScenes(const std::vector<std::string>& names) {
    const std::vector<std::string> files = SceneFiles(names);
    for (const std::string& file : files)
        ParsedHere().erase(file);
    TheWorker().Forget(files);
}

void ContentPrefetch::Discard() {
    ParsedHere().clear();
    TheWorker().Discard();
}

void ContentPrefetch::WaitForQueued() {
    TheWorker().WaitForQueued();
}

bool ContentPrefetch::HasWorker() {
    return TheWorker().HasCore();
}

#endif

namespace {

// Uses files as a stack: prefabs found in one file are pushed and parsed before the files still
// waiting. A file enters the map after its prefabs are pushed, and one already there is skipped,
// so if A names B and B names A the second A ends the loop.
void ParseNow(std::vector<std::string> files, bool withPrefabs) {
    const std::string root = Application::GetContentPath();
    while (!files.empty()) {
        const std::string file = std::move(files.back());
        files.pop_back();
        if (ParsedHere().count(file) != 0)
            continue;
        // What the worker finished is moved here; what it has not, it no longer gets.
        std::optional<json> parsed = TakeFromWorker(file);
        if (!parsed)
            parsed = ReadAndParse(file);
        if (!parsed)
            continue;  // the loader reads it again and says what is wrong
        if (withPrefabs) {
            std::vector<std::string> prefabs;
            CollectPrefabs(*parsed, prefabs);
            for (const std::string& prefab : prefabs) {
                // A loaded template is not read again: its text would wait here for nothing.
                if (Resources::IsValidName(prefab) && !Resources::IsLoaded(prefab))
                    files.push_back(detail::ResourceFile(root, prefab, ".json"));
            }
        }
        ParsedHere().emplace(file, std::move(*parsed));
    }
}

}  // namespace

void ContentPrefetch::ParseScenesNow(const std::vector<std::string>& names, bool withPrefabs) {
    ParseNow(SceneFiles(names), withPrefabs);
}

void ContentPrefetch::ParseResourcesNow(const std::vector<std::string>& paths, bool withPrefabs) {
    ParseNow(ResourceFiles(paths), withPrefabs);
}

}  // namespace engine
