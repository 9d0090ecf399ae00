// ContentPrefetch: content files read and parsed on a worker thread before the loader asks for
// them, so the frames that build a scene spend no time on text. What the loader takes is exactly
// what it would have parsed itself; a file the worker could not read or parse is left to the
// loader, whose messages stay as they were. The worker only reads files: it makes no objects and
// logs nothing. There is no worker in the web build, nor when the game may run on one core only:
// then a file is parsed when it is used, unless a caller with frames to spare parsed it ahead on
// its own thread (ParseScenesNow, ParseResourcesNow).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class ContentPrefetch {
public:
    /// Queues scenes (by name) and resources (by path, as Resources::Load takes them) for the
    /// worker, starting it on first use. withPrefabs: after each file, the prefabs it names are
    /// queued too; ask for that only where their templates are not loaded yet, as a parsed file
    /// nobody takes waits until Discard. A file is queued once until it is taken or discarded;
    /// names that are not resource names are skipped.
    static void RequestScenes(const std::vector<std::string>& names, bool withPrefabs = false);
    static void RequestResources(const std::vector<std::string>& paths, bool withPrefabs = false);

    /// The parsed file when the worker has finished it. Empty when it was never queued, when the
    /// worker has not finished it (it is dropped: the caller reads it itself and never waits for
    /// the worker) and when it could not be read or parsed.
    static std::optional<nlohmann::json> Take(const std::string& file);

    /// Reads and parses the scenes' files (withPrefabs: and the files of the prefabs they name
    /// whose templates are not loaded, and theirs) on this thread now, for the loaders to take: a
    /// caller with frames to spare gives the text a frame of its own, also where there is no worker.
    /// What the worker has parsed already is taken from it; a file that cannot be read or parsed
    /// is left to the loader, as for a request.
    static void ParseScenesNow(const std::vector<std::string>& names, bool withPrefabs = false);
    static void ParseResourcesNow(const std::vector<std::string>& paths, bool withPrefabs = false);

    /// Drops the scenes' files (queued or parsed, not taken): the caller will not load them.
    static void ForgetScenes(const std::vector<std::string>& names);
    /// Drops everything queued or parsed and not taken; an engine reset does this too.
    static void Discard();

    /// Blocks until the worker has parsed everything queued so far (for tests and tools).
    static void WaitForQueued();
    /// False where requests are ignored (the web build, a single core).
    static bool HasWorker();
};

}  // namespace engine
