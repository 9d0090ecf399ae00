#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so Lay and the tests can dereference font
    // without checking it.
    void SetUp() override {
        font = Fonts::GetDefault();
        if (!font)
            GTEST_SKIP() << "no system font";
    }
    TextLayoutResult Lay(std::string_view text, TextSettings s = {}) {
        TextLayoutResult r;
        TextLayout::Build(*font, text, s, r);
        return r;
    }
    static float Height(const GlyphQuad& q) { return q.max.y - q.min.y; }
    std::shared_ptr<Font> font;
};

// The first and third H are compared for equal height because both must be laid out at size 50;
// the middle one gets 2 units of slack around half that height.
TEST_F(TextLayoutTest, SizeTagMakesSmallerGlyphsAndClosingRestores) {
    TextSettings s;
    s.fontSize = 50;
    auto r = Lay("H<size=25>H</size>H", s);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_NEAR(Height(r.quads[1]), Height(r.quads[0]) / 2, 2.0f);
    EXPECT_FLOAT_EQ(Height(r.quads[2]), Height(r.quads[0]));
    // all three sit on one baseline: the bottoms of flat-bottomed capitals match
    EXPECT_NEAR(r.quads[1].min.y, r.quads[0].min.y, 1.0f);
}

TEST_F(TextLayoutTest, RichTagsTable) {
    // No literal case contains a space, so a tag shown as text adds one quad per character. With
    // rich text off, the colour case gives 15 for the opening tag, 2 for "ab" and 8 for the
    // closing tag: 25. The malformed size tag gives 10 + 1 and the unknown one 9 + 1.
    struct Case {
        const char* text;
        bool rich;
        size_t quads;  // visible glyphs
    } cases[] = {
        {"<color=#ff0000>ab</color>c", true, 3},
        {"<b>a</b>", true, 1},
        {"<color=#ff0000>ab</color>", false, 25},  // tags shown as text when rich text is off
        {"<size=abc>x", true, 11},                 // malformed tag stays literal
        {"<unknown>x", true, 10},
    };
    for (const Case& c : cases) {
        TextSettings s;
        s.richText = c.rich;
        EXPECT_EQ(Lay(c.text, s).quads.size(), c.quads) << c.text;
    }
    TextSettings s;
    auto r = Lay("<color=#ff0000>a</color>b", s);
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.quads[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(r.quads[1].color, Color::White());
    EXPECT_EQ(TextLayout::StripTags("<b>关卡</b> <size=20>1</size>"), "关卡 1");
}

TEST_F(TextLayoutTest, BoldIsWider) {
    const Glyph plain = font->GetGlyph('W', 40, false);
    const Glyph bold = font->GetGlyph('W', 40, true);
    EXPECT_GT(bold.size.x, plain.size.x);
}

TEST_F(TextLayoutTest, ChineseAndEmojiHaveGlyphs) {
    // The space makes no quad, so two Chinese characters and five emoji give 7, with the emoji at
    // indices 2 to 6.
    auto r = Lay("关卡 💎🪙🔒⚙👆");
    ASSERT_EQ(r.quads.size(), 7u);
    EXPECT_FALSE(r.quads[0].colorGlyph);
    for (size_t i = 2; i < r.quads.size(); ++i)
        EXPECT_TRUE(r.quads[i].colorGlyph) << i;
    // emoji are scaled to the text size, not drawn at the font's 109 px strike
    EXPECT_LT(Height(r.quads[2]), 32 * 1.5f);
    // With the bound above, this allows heights from 19.2 to 48, which a glyph drawn at the full
    // 109 px would miss.
    EXPECT_GT(Height(r.quads[2]), 32 * 0.6f);
}

// Above the face's 109 px strike an emoji is stretched from one stored bitmap, so one that grows on
// screen (the win panel's cup) takes no atlas room at every size it passes through.
TEST_F(TextLayoutTest, ALargeEmojiIsStoredOnceAndDrawnAtEverySize) {
    const char32_t octopus = U'\U0001F419';
    // Held by value, so the GetGlyph calls below cannot change the numbers they are compared with.
    const Glyph first = font->GetGlyph(octopus, 150);
    if (!first.color)
        GTEST_SKIP() << "no colour emoji face";
    ASSERT_TRUE(first.visible);
    // Read after the first glyph is stored. The 30 sizes in the loop must leave this number alone,
    // while their metrics still grow in proportion: 180 px must come out 1.2 times as tall as 150
    // px.
    const uint32_t written = font->GetAtlas().GetVersion();
    for (int size = 151; size <= 180; ++size) {
        const Glyph g = font->GetGlyph(octopus, size);
        EXPECT_EQ(g.page, first.page);
        EXPECT_EQ(g.uv, first.uv);
        EXPECT_NEAR(g.size.y, first.size.y * static_cast<float>(size) / 150.0f, 1.0f) << size;
        EXPECT_NEAR(g.bearing.y, first.bearing.y * static_cast<float>(size) / 150.0f, 1.0f) << size;
    }
    EXPECT_EQ(font->GetAtlas().GetVersion(), written) << "nothing more was written to the atlas";
    const Glyph small = font->GetGlyph(octopus, 40);
    EXPECT_NE(small.uv, first.uv) << "below the strike it has a bitmap of its own, filtered down";
    EXPECT_NEAR(small.size.y, first.size.y * 40.0f / 150.0f, 1.0f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    TextSettings s;
    s.fontSize = 20;
    // Each three-letter word is expected on its own line. The Chinese text has no spaces to break
    // at: its eight characters are about 20 wide each, so three fit in 60 and at least three lines
    // are needed.
    s.extent = {60, 200};
    auto words = Lay("aaa bbb ccc", s);
    EXPECT_EQ(words.lineCount, 3);
    EXPECT_LE(words.preferredSize.x, 60.0f);
    auto cjk = Lay("关卡关卡关卡关卡", s);
    EXPECT_GE(cjk.lineCount, 3);
    for (const GlyphQuad& q : cjk.quads)
        EXPECT_LE(q.max.x, 62.0f);
    s.wrap = false;
    EXPECT_EQ(Lay("aaa bbb ccc", s).lineCount, 1);
    // Wrapping is still off here, so line breaks in the text work without it, and the trailing one
    // opens an empty third line.
    EXPECT_EQ(Lay("a\nb\n", s).lineCount, 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesTextInTheBox) {
    struct Case {
        TextAnchor anchor;
        float centreX, centreY;  // expected centre of the glyphs as a fraction of the box
    } cases[] = {
        {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::UpperLeft, -1, -1},
        {TextAnchor::LowerRight, -1, -1},
    };
    for (const Case& c : cases) {
        TextSettings s;
        s.fontSize = 20;
        s.alignment = c.anchor;
        s.extent = {400, 200};
        auto r = Lay("Hello", s);
        ASSERT_FALSE(r.quads.empty());
        // The box of all glyphs is gathered from impossible extremes. Y grows upward from the
        // bottom of the 200-high box, so upper text has a maxY near 200 and lower text a minY near
        // 0.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (auto& q : r.quads) {
            minX = std::min(minX, q.min.x), maxX = std::max(maxX, q.max.x);
            minY = std::min(minY, q.min.y), maxY = std::max(maxY, q.max.y);
        }
        if (c.anchor == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((minX + maxX) / 2, 200, 4);
            // More slack than across, because the ink of a word without descenders need not sit in
            // the middle of its line.
            EXPECT_NEAR((minY + maxY) / 2, 100, 8);
        } else if (c.anchor == TextAnchor::UpperLeft) {
            EXPECT_LT(minX, 5);
            EXPECT_GT(maxY, 180);
        } else {
            EXPECT_GT(maxX, 395);
            EXPECT_LT(minY, 20);
        }
    }
}

TEST(GlyphAtlasTest, SyncUploadsOnceThenOnlyChangedRows) {
    GlyphAtlas atlas;
    auto slot = atlas.Allocate(4, 4);
    ASSERT_EQ(slot.page, 0);
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    atlas.Write(slot, 4, 4, px.data());
    int creates = 0, updates = 0, lastRows = 0;
    // The first callback stands for creating a texture and returns 1, 2 and so on as its id; the
    // second records how many rows an update covers.
    TextureSink sink{[&](int, int, const void*) { return static_cast<uint32_t>(++creates); },
                     [&](uint32_t, int, int, int, int h, const void*) { ++updates, lastRows = h; }};
    EXPECT_EQ(atlas.SyncPage(0, sink), 1u);
    // Nothing was written since the last sync, so the same id comes back without an update. After
    // the second Write, one update of 4 rows is expected, not a whole page.
    EXPECT_EQ(atlas.SyncPage(0, sink), 1u);
    EXPECT_EQ(updates, 0);
    auto second = atlas.Allocate(4, 4);
    atlas.Write(second, 4, 4, px.data());
    atlas.SyncPage(0, sink);
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(lastRows, 4);
    EXPECT_EQ(atlas.Allocate(5000, 4).page, -1);  // too big: refused, not crashed
}

// The drawing side keeps no copy of the pages: when its textures come back blank (a new device),
// every page goes up again whole, once, on the texture it already has.
TEST(GlyphAtlasTest, ANewGenerationUploadsEveryPageWholeOnce) {
    GlyphAtlas atlas;
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    atlas.Write(atlas.Allocate(4, 4), 4, 4, px.data());
    // The sink reads this through a reference, so setting it to 2 below acts as the change of
    // device.
    uint32_t generation = 1;
    int creates = 0, updates = 0, lastY = -1, lastRows = 0;
    TextureSink sink{
        [&](int, int, const void*) { return static_cast<uint32_t>(++creates); },
        [&](uint32_t, int, int y, int, int h, const void*) { ++updates, lastY = y, lastRows = h; },
        [&] { return generation; }};
    EXPECT_EQ(atlas.SyncPage(0, sink), 1u);
    atlas.SyncPage(0, sink);
    EXPECT_EQ(updates, 0) << "same generation, nothing changed";
    generation = 2;
    EXPECT_EQ(atlas.SyncPage(0, sink), 1u);
    atlas.SyncPage(0, sink);
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(lastY, 0);
    EXPECT_EQ(lastRows, GlyphAtlas::kPageSize);
}

// Best fit measures every size it tries; only the size it draws may take atlas space, and the
// measure must agree with the layout drawn, or a text chosen to fit would overflow its box.
TEST(TextMeasureTest, MeasuresAsBuildDoesWithoutRasterising) {
    // Gives a new Font with an untouched atlas at each call, or null unless both files exist.
    auto fresh = [] {
        std::vector<std::string> files;
        for (const char* file : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                 "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"}) {
            if (std::filesystem::exists(file))
                files.emplace_back(file);
        }
        return files.size() == 2 ? Font::Load(files) : nullptr;
    };
    if (!fresh())
        GTEST_SKIP() << "the game's font files are not installed";
    struct Case {
        const char* text;
        float size, ppu, width;
        bool bold;
    };
    const Case cases[] = {
        {"Polypod", 40, 0.5f, 0, false},
        {"<b>1.25K</b> 🪙 x2", 33, 0.45f, 0, false},
        {"按住并左右拖动，带着触手穿过最好的门", 38, 0.5f, 200, true},
        {"a\tb\nc <size=80>big</size> <color=#ff0000>red</color>", 27, 1.0f, 120, false},
    };
    for (const Case& c : cases) {
        TextSettings s;
        s.fontSize = c.size;
        s.pixelsPerUnit = c.ppu;
        s.extent = {c.width, 500};
        s.bold = c.bold;
        std::shared_ptr<Font> font = fresh();
        TextLayoutResult measured, built, builtAlone;
        TextLayout::Measure(*font, c.text, s, measured);
        // Must come before Build, which stores glyphs in this same atlas; version 0 shows that
        // measuring wrote nothing.
        EXPECT_EQ(font->GetAtlas().GetVersion(), 0u) << c.text;
        EXPECT_TRUE(measured.quads.empty()) << c.text;
        TextLayout::Build(*font, c.text, s, built);
        // Laid out on a font that was never measured with. Equal quads show that measuring first
        // leaves no trace in a later Build.
        TextLayout::Build(*fresh(), c.text, s, builtAlone);
        EXPECT_EQ(measured.preferredSize, builtAlone.preferredSize) << c.text;
        EXPECT_EQ(measured.lineCount, builtAlone.lineCount) << c.text;
        ASSERT_EQ(built.quads.size(), builtAlone.quads.size()) << c.text;
        for (size_t i = 0; i < built.quads.size(); ++i) {
            EXPECT_EQ(built.quads[i].min, builtAlone.quads[i].min) << c.text;
            EXPECT_EQ(built.quads[i].max, builtAlone.quads[i].max) << c.text;
        }
    }
}

}  // namespace
}  // namespace engine
