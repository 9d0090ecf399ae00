#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::~DataFolderLock() {
    Release();
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& why) {
    Release();
    const std::string path = folder + "/polypod.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // flock, not fcntl: the lock belongs to this open file, is dropped by the kernel when the
    // process dies however it dies, and a second open in the same process is refused too.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        why = error == EWOULDBLOCK ? "another Polypod is running on the data folder " + folder
                                   : "cannot lock " + path + ": " + std::strerror(error);
        return false;
    }
    // The holder's process id, for whoever looks at the file.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && write(fd, pid.data(), pid.size()) < 0) {
        // Only informative; the lock itself is held.
    }
    m_Fd = fd;
    return true;
}

void DataFolderLock::Release() {
    if (m_Fd >= 0)
        close(m_Fd);
    m_Fd = -1;
}

}  // namespace engine
