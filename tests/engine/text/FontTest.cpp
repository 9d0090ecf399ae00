#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/Font.h"

namespace engine {
namespace {

const char* const kFaces[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                              "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"};

std::shared_ptr<Font> LoadFaces() {
    std::vector<std::string> files;
    for (const char* file : kFaces) {
        if (!std::filesystem::exists(file))
            return nullptr;
        files.emplace_back(file);
    }
    return Font::Load(files);
}

// A glyph's metrics and its pixels as they sit in the atlas.
struct Drawn {
    float advance;
    Vector2 bearing, size;
    std::vector<uint8_t> pixels;
    bool operator==(const Drawn&) const = default;
};

Drawn Draw(Font& font, char32_t codepoint, int pixelSize) {
    const Glyph& g = font.GetGlyph(codepoint, pixelSize);
    Drawn d{g.advance, g.bearing, g.size, {}};
    if (!g.visible)
        return d;
    const int n = GlyphAtlas::kPageSize;
    const uint8_t* page = font.GetAtlas().GetPixels(g.page);
    const int x0 = static_cast<int>(g.uv.x * n + 0.5f), y0 = static_cast<int>(g.uv.y * n + 0.5f);
    const int x1 = static_cast<int>(g.uv.z * n + 0.5f), y1 = static_cast<int>(g.uv.w * n + 0.5f);
    for (int y = y0; y < y1; ++y)
        d.pixels.insert(d.pixels.end(), page + (static_cast<size_t>(y) * n + x0) * 4,
                        page + (static_cast<size_t>(y) * n + x1) * 4);
    return d;
}

// The faces keep every size they were set to; a glyph must come out the same whichever sizes
// were set before it, also once more sizes than are kept have come and gone.
TEST(FontTest, AGlyphIsTheSameWhicheverSizesCameBeforeIt) {
    std::shared_ptr<Font> mixed = LoadFaces();
    if (!mixed)
        GTEST_SKIP() << "the game's font files are not installed";
    std::vector<int> sizes;
    for (int size = 12; size < 60; ++size)  // more than a face keeps
        sizes.push_back(size);
    for (int size : {20, 47, 20, 13, 59, 20})  // back to sizes kept, and to evicted ones
        sizes.push_back(size);
    // Other characters at each step, so every step rasterises under the sizes set before it.
    auto codepoints = [](size_t step) {
        const auto k = static_cast<char32_t>(step);
        return std::vector<char32_t>{U'A' + k % 26, U'a' + k % 26, U'一' + k, U'😀' + k % 10};
    };
    std::vector<Drawn> drawn;
    for (size_t step = 0; step < sizes.size(); ++step) {
        for (char32_t c : codepoints(step))
            drawn.push_back(Draw(*mixed, c, sizes[step]));
    }
    size_t i = 0;
    for (size_t step = 0; step < sizes.size(); ++step) {
        for (char32_t c : codepoints(step)) {
            std::shared_ptr<Font> alone = LoadFaces();  // this size only
            EXPECT_EQ(drawn[i++], Draw(*alone, c, sizes[step]))
                << "U+" << std::hex << static_cast<uint32_t>(c) << std::dec << " at " << sizes[step];
        }
    }
}

}  // namespace
}  // namespace engine
