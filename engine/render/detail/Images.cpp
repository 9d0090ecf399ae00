/*
 * Decodes image files into RGBA8 pixel vectors and encodes RGBA8 pixels as PNG, through a private
 * copy of stb compiled here.
 */
#include "engine/render/detail/Images.h"

// Static so another module's copy of stb can never clash with this one at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_THREAD_LOCALS
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine::detail {

bool LoadImageRGBA(const std::string& path, bool flipVertically, std::vector<uint8_t>& pixels, int& width,
                   int& height, std::string& error) {
    // The flip setting is global to this copy of stb and outlives the call, so it is set on every
    // load.
    stbi_set_flip_vertically_on_load(flipVertically ? 1 : 0);
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return false;
    }
    // The 4 passed to stbi_load forces four channels whatever the file holds, so a 3x2 image gives
    // 24 bytes.
    pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace engine::detail
