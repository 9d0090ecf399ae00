// The saved sound and music switches take effect as the records load, before anything sounds.
#include "engine/audio/Audio.h"
#include "engine/storage/Storage.h"
#include "tests/game/data/DataTest.h"

namespace game::testing {
namespace {

using engine::Audio;
using engine::AudioBus;

class SoundSettingsTest : public DataTest {};

TEST_F(SoundSettingsTest, TheSavedSwitchesMuteAsTheRecordsLoad) {
    struct Case {
        const char* stored;
        bool effectsMuted, musicMuted;
    };
    // In sequence, without a reset between: each load sets both ways.
    for (const Case c :
         {Case{R"({"Sound":false})", true, false}, Case{R"({"Sound":true,"Music":false})", false, true},
          Case{R"({"Sound":false,"Music":false})", true, true}, Case{"{}", false, false}}) {
        engine::Storage::Save("Settings", c.stored);
        DataContral::ResetForTests();
        DataContral::LoadRecords();
        EXPECT_EQ(Audio::IsMuted(AudioBus::Effects), c.effectsMuted) << c.stored;
        EXPECT_EQ(Audio::IsMuted(AudioBus::Music), c.musicMuted) << c.stored;
    }
}

}  // namespace
}  // namespace game::testing
