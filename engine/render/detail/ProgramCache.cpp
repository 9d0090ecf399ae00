/*
 * Stores compiled program binaries on disk, one file per program name, each with a header that
 * ties it to the driver string and the shader sources. Find hands back a binary only after the
 * sizes, magic, version, key and checksum agree; otherwise it returns nothing and the caller has
 * to compile. Keep writes a temporary file and renames it over the old one, and Forget deletes a
 * file. File errors are logged or ignored, not passed on.
 */
#include "engine/render/detail/ProgramCache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'P', 'P', 'G', 'B'};
// Raise this when the header or the data layout changes, so that Find turns down files in the old
// layout.
constexpr uint32_t kVersion = 1;
// Programs are a few kilobytes; anything this big is not one of ours.
constexpr uint64_t kMaxBinaryBytes = uint64_t{16} << 20;

// The file's header, before the binary. The cache stays on the machine that wrote it, so the
// fields are in its own byte order.
struct Header {
    // The fields add up to 32 bytes with each one naturally aligned, so the struct can be written
    // and read as raw bytes without padding.
    char magic[4];
    uint32_t version;
    uint64_t key;
    uint32_t format;
    uint32_t size;
    uint64_t checksum;
};

// Passing an earlier result as hash continues it, so several pieces can be hashed as one run of
// bytes.
uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

ProgramCache::ProgramCache(std::string folder, std::string driver)
    : m_Folder(std::move(folder)), m_Driver(std::move(driver)) {}

// Everything but ASCII letters and digits becomes a dash, so "mesh/depth" gives "mesh-depth.bin"
// and a name cannot lead out of the folder.
std::string ProgramCache::PathOf(const std::string& name) const {
    std::string file = name;
    for (char& c : file) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain)
            c = '-';
    }
    return m_Folder + "/" + file + ".bin";
}

uint64_t ProgramCache::KeyOf(const std::string& sources) const {
    const uint64_t driver = Fnv1a(m_Driver.data(), m_Driver.size());
    // The zero byte marks where the driver string ends: without it, driver "ab" with sources "c"
    // would hash the same as "a" with "bc".
    const char separator = '\0';
    return Fnv1a(sources.data(), sources.size(), Fnv1a(&separator, 1, driver));
}

std::optional<ProgramCache::Binary> ProgramCache::Find(const std::string& name,
                                                       const std::string& sources) const {
    if (!IsEnabled())
        return std::nullopt;
    const std::string path = PathOf(name);
    std::error_code ec;
    if (!fs::exists(path, ec))
        return std::nullopt;
    auto damaged = [&](const std::string& why) -> std::optional<Binary> {
        Log::Info("Renderer: the kept " + name + " program " + path + " is damaged (" + why +
                  "); compiling it instead");
        return std::nullopt;
    };
    const uintmax_t fileSize = fs::file_size(path, ec);
    if (ec)
        return damaged("cannot be read: " + ec.message());
    // This has to come before the subtractions below, which are unsigned and would wrap for a
    // shorter file.
    if (fileSize < sizeof(Header))
        return damaged("shorter than its header");
    if (fileSize - sizeof(Header) > kMaxBinaryBytes)
        return damaged("too large");
    std::ifstream in(path, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)))
        return damaged("cannot be read");
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || header.version != kVersion)
        return damaged("not a program file of this game");
    // Once this holds, header.size is also within kMaxBinaryBytes, which bounds the resize below.
    if (header.size != fileSize - sizeof(Header))
        return damaged("holds " + std::to_string(fileSize - sizeof(Header)) + " bytes, its header says " +
                       std::to_string(header.size));
    // Another driver, or shaders changed since: not damage, the file is simply replaced.
    if (header.key != KeyOf(sources))
        return std::nullopt;
    Binary binary;
    binary.format = header.format;
    binary.data.resize(header.size);
    if (!in.read(reinterpret_cast<char*>(binary.data.data()), static_cast<std::streamsize>(header.size)))
        return damaged("cannot be read");
    // The checksum covers the binary alone; the header is covered by the comparisons above.
    if (Fnv1a(binary.data.data(), binary.data.size()) != header.checksum)
        return damaged("its checksum does not match");
    return binary;
}

void ProgramCache::Keep(const std::string& name, const std::string& sources, const Binary& binary) const {
    // The size limit matches the one in Find and keeps the cast to 32 bits below from losing
    // anything.
    if (!IsEnabled() || binary.data.empty() || binary.data.size() > kMaxBinaryBytes)
        return;
    const std::string path = PathOf(name);
    const std::string partial = path + ".partial";
    std::error_code ec;
    // A failure here needs no check of its own: the file then cannot be opened and written stays
    // false.
    fs::create_directories(m_Folder, ec);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.version = kVersion;
    header.key = KeyOf(sources);
    header.format = binary.format;
    header.size = static_cast<uint32_t>(binary.data.size());
    header.checksum = Fnv1a(binary.data.data(), binary.data.size());
    bool written = false;
    {
        // The inner block closes the file before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        written = out.write(reinterpret_cast<const char*>(&header), sizeof(header)) &&
                  out.write(reinterpret_cast<const char*>(binary.data.data()),
                            static_cast<std::streamsize>(binary.data.size())) &&
                  out.flush();
    }
    // A rename replaces the old file in one step: a run stopped halfway leaves the old one or none.
    if (written)
        fs::rename(partial, path, ec);
    if (!written || ec) {
        fs::remove(partial, ec);
        // Only the first failure of this cache object is logged; later ones just remove the
        // partial file.
        if (m_KeepFailed)
            return;
        m_KeepFailed = true;
        Log::Info("Renderer: cannot keep the " + name + " program in " + m_Folder +
                  "; programs are compiled next time too");
    }
}

void ProgramCache::Forget(const std::string& name) const {
    if (!IsEnabled())
        return;
    std::error_code ec;
    // A file that does not exist is not an error here, and other failures are ignored.
    fs::remove(PathOf(name), ec);
}

}  // namespace engine::detail
