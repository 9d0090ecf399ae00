// Internal: linked shader programs kept on disk between runs, so a start does not wait for the
// driver's compiler. A file is the driver's own binary behind a header naming the driver and the
// sources it was built from and a checksum; it is outside input, so a file that does not check out
// is logged and ignored, and the program is compiled and kept anew.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

class ProgramCache {
public:
    struct Binary {
        uint32_t format = 0;  // the driver's name for the layout of data
        std::vector<uint8_t> data;
    };

    /// Keeps nothing.
    ProgramCache() = default;
    /// Files live in folder, one a program; driver names the GL implementation (vendor,
    /// renderer, version), so binaries are never handed to another driver.
    ProgramCache(std::string folder, std::string driver);

    bool IsEnabled() const { return !m_Folder.empty(); }
    /// The binary kept for this program built from these sources by this driver, if any.
    std::optional<Binary> Find(const std::string& name, const std::string& sources) const;
    /// Writes the binary for the next run, whole or not at all.
    void Keep(const std::string& name, const std::string& sources, const Binary& binary) const;
    /// Drops the program's file: the driver would not take it.
    void Forget(const std::string& name) const;

private:
    std::string PathOf(const std::string& name) const;
    uint64_t KeyOf(const std::string& sources) const;

    std::string m_Folder;
    std::string m_Driver;
    mutable bool m_KeepFailed = false;  // said once
};

}  // namespace engine::detail
