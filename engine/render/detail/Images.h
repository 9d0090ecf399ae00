// Image files in and out (stb underneath).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

/// Reads a PNG/JPEG/... as RGBA8, first row at the top unless flipVertically.
bool LoadImageRGBA(const std::string& path, bool flipVertically, std::vector<uint8_t>& pixels, int& width,
                   int& height, std::string& error);
/// Writes tightly packed RGBA8 pixels (first row at the top) as a PNG.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace engine::detail
