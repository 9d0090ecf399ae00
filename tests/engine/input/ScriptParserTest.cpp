#include <gtest/gtest.h>

#include <string>

#include "engine/input/ScriptParser.h"

namespace engine {
namespace {

TEST(ScriptParser, ReadsEveryCommand) {
    const char* text =
        "# a comment line\n"
        "wait 0.5\n"
        "frames 12   # trailing comment\n"
        "\n"
        "down 0.25 0.75\n"
        "move 1 0\n"
        "up\n"
        "drag 0 0.5 1 0.5 0.25\n"
        "key Space\n"
        "click UIRoot/Root/MainPanel/Buttom/Start\n"
        "waitfor UIRoot/Root/Win Panel 3\n"
        "focus lost\n"
        "focus gained\n"
        "screenshot shots/one.png\n"
        "quit\n";
    ScriptParseResult r = ScriptParser::Parse(text, "t.script");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 13u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].kind, ScriptCommandKind::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 0.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, ScriptCommandKind::Frames);
    EXPECT_EQ(c[1].frames, 12);
    EXPECT_EQ(c[2].kind, ScriptCommandKind::Down);
    EXPECT_EQ(c[2].line, 5);
    EXPECT_EQ(c[2].from, Vector2(0.25f, 0.75f));
    EXPECT_EQ(c[3].kind, ScriptCommandKind::Move);
    EXPECT_EQ(c[3].from, Vector2(1.0f, 0.0f));
    EXPECT_EQ(c[4].kind, ScriptCommandKind::Up);
    EXPECT_EQ(c[5].kind, ScriptCommandKind::Drag);
    EXPECT_EQ(c[5].from, Vector2(0.0f, 0.5f));
    EXPECT_EQ(c[5].to, Vector2(1.0f, 0.5f));
    EXPECT_FLOAT_EQ(c[5].seconds, 0.25f);
    EXPECT_EQ(c[6].kind, ScriptCommandKind::Key);
    EXPECT_EQ(c[6].key, Key::Space);
    EXPECT_EQ(c[7].kind, ScriptCommandKind::Click);
    EXPECT_EQ(c[7].text, "UIRoot/Root/MainPanel/Buttom/Start");
    EXPECT_EQ(c[8].kind, ScriptCommandKind::WaitFor);
    EXPECT_EQ(c[8].text, "UIRoot/Root/Win Panel");
    EXPECT_FLOAT_EQ(c[8].seconds, 3.0f);
    EXPECT_EQ(c[9].kind, ScriptCommandKind::Focus);
    EXPECT_FALSE(c[9].focused);
    EXPECT_TRUE(c[10].focused);
    EXPECT_EQ(c[11].kind, ScriptCommandKind::Screenshot);
    EXPECT_EQ(c[11].text, "shots/one.png");
    EXPECT_EQ(c[12].kind, ScriptCommandKind::Quit);
    EXPECT_EQ(c[12].line, 15);
}

TEST(ScriptParser, KeyNamesIgnoreCaseAndDigitsMapToNumberKeys) {
    ScriptParseResult r = ScriptParser::Parse("key s\nkey ESCAPE\nkey 7\nkey f2\n", "k");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.commands[0].key, Key::S);
    EXPECT_EQ(r.commands[1].key, Key::Escape);
    EXPECT_EQ(r.commands[2].key, Key::Num7);
    EXPECT_EQ(r.commands[3].key, Key::F2);
}

// Each bad line sits on line 3 after two good ones; the error must name that line and the file.
TEST(ScriptParser, BadLineNamesItsLineNumber) {
    const char* bad[] = {
        "jump 1",                   // unknown command
        "wait",                     // missing argument
        "wait -1",                  // negative time
        "wait soon",                // not a number
        "frames 2.5",               // not whole
        "down 0.5",                 // one coordinate
        "down 1.5 0.5",             // outside the screen
        "move 0.5 0.5 0.5",         // extra argument
        "up now",                   // up takes nothing
        "drag 0 0 1 1",             // no seconds
        "drag 0 0 1 1 x",           // bad seconds
        "key",                      // no key
        "key Hyper",                // unknown key
        "click",                    // no path
        "waitfor UIRoot/Root",      // no seconds
        "waitfor UIRoot/Root ten",  // bad seconds
        "focus away",               // neither lost nor gained
        "screenshot",               // no file
        "quit now",                 // quit takes nothing
        "Wait 1",                   // commands are lower case
        "wait 3601",                // more than an hour
        "wait 1e30",                // a typo that would hold the run for ever
        "frames 216001",            // more than an hour of frames
        "drag 0 0 1 1 4000",        // a drag longer than an hour
        "waitfor UIRoot/Root 1e9",  // as for waits
    };
    for (const char* line : bad) {
        std::string text = "wait 0\n# fine\n" + std::string(line) + "\nquit\n";
        ScriptParseResult r = ScriptParser::Parse(text, "bad.script");
        EXPECT_FALSE(r.Ok()) << line;
        EXPECT_EQ(r.errorLine, 3) << line;
        EXPECT_EQ(r.error.rfind("bad.script:3: ", 0), 0u) << line << " -> " << r.error;
        EXPECT_TRUE(r.commands.empty()) << line;
    }
}

TEST(ScriptParser, ByteOrderMarkIsSkippedAndLongBadLinesAreQuotedCut) {
    ScriptParseResult bom = ScriptParser::Parse("\xEF\xBB\xBFwait 1\nquit\n", "bom.script");
    ASSERT_TRUE(bom.Ok()) << bom.error;
    ASSERT_EQ(bom.commands.size(), 2u);
    EXPECT_EQ(bom.commands[0].kind, ScriptCommandKind::Wait);

    // Only at the very start: elsewhere it is part of a (bad) command.
    EXPECT_FALSE(ScriptParser::Parse("wait 1\n\xEF\xBB\xBFquit\n", "b").Ok());

    const std::string longLine = "jump " + std::string(10000, 'x');
    ScriptParseResult cut = ScriptParser::Parse(longLine, "long.script");
    ASSERT_FALSE(cut.Ok());
    EXPECT_LT(cut.error.size(), 400u);
    EXPECT_NE(cut.error.find("... [cut, 10005 bytes]"), std::string::npos) << cut.error;
}

TEST(ScriptParser, EmptyAndCommentOnlyTextIsAnEmptyScript) {
    ScriptParseResult r = ScriptParser::Parse("\n  # nothing\n\t\n", "e");
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.commands.empty());
}

}  // namespace
}  // namespace engine
