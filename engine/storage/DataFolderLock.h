// A lock on the data folder, held for the life of the process, so that two games never play on
// one save and overwrite each other's progress.
#pragma once

#include <string>

namespace engine {

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock on "<folder>/polypod.lock" without waiting. False when another process (or
    /// another lock in this one) holds it, or the file cannot be made; why says which.
    bool Acquire(const std::string& folder, std::string& why);
    void Release();
    bool IsHeld() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

}  // namespace engine
