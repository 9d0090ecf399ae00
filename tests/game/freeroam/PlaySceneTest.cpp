// The whole free-roam visit in the shipped game: from the new-level popup of a booted runner level
// into the arena, the crowd and the countdown, the win panel's payout and back to the runner.
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/foundation/Localization.h"
#include "game/runner/GameContral.h"
#include "game/ui/MainPanel.h"
#include "game/ui/NewLevelPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/freeroam/FreeRoamTest.h"

namespace game::testing {
namespace {

class PlaySceneTest : public FreeRoamTest {
protected:
    // Boots the game, then opens the runner level after a won fifth one, whose main panel offers
    // the arena: the popup as it opens.
    NewLevelPanel* OpenOfferingLevel() {
        engine::SceneManager::LoadScene("Boot");
        if (!FramesUntil([] { return GameContral::Inst && GameContral::Inst->IsReady && UIRoot::Inst; },
                         10.0f))
            return nullptr;
        DataContral::playerData->Level = 5;
        UIRoot::Inst->Close<MainPanel>();  // as the win panel's collect does
        engine::SceneManager::LoadScene("LoadScene");
        if (!FramesUntil([] { return UIRoot::Inst && UIRoot::Inst->Get<NewLevelPanel>() != nullptr; },
                         5.0f)) {
            ADD_FAILURE() << engine::SceneManager::GetActiveSceneName() << " "
                          << DataContral::playerData->Level;
            return nullptr;
        }
        return UIRoot::Inst->Get<NewLevelPanel>();
    }
};

TEST_F(PlaySceneTest, LoadsOnItsOwnWithoutErrors) {
    LoadData();
    engine::SceneManager::LoadScene("Play");
    Frames(120);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
    ASSERT_TRUE(FreePlayer::Inst);
    ASSERT_TRUE(AIMap::Inst);
    const size_t people = engine::FindObjectsOfType<AI>().size();
    EXPECT_GE(people, 40u - 3u) << "40 to 59 at the start (a few may be caught already)";
    EXPECT_LE(people, 59u);
    for (const auto& line : engine::Log::GetCaptured())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(PlaySceneTest, TheCrowdWandersAndGrowsByOneEveryFiveSeconds) {
    LoadData();
    engine::SceneManager::LoadScene("Play");
    Frames(1);
    ASSERT_TRUE(FreePlayer::Inst);
    // The monster is parked in a corner, away from every spawn area, so nobody is caught.
    FreePlayer::Inst->GetTransform().SetPosition({27.0f, 0.65f, 27.0f});
    Frames(1);
    std::vector<engine::Ref<AI>> people;
    std::vector<engine::Vector3> start;
    for (AI* person : engine::FindObjectsOfType<AI>()) {
        people.emplace_back(person);
        start.push_back(person->GetTransform().GetPosition());
    }
    const size_t n = people.size();
    ASSERT_GE(n, 40u);
    ASSERT_LE(n, 59u);
    Frames(120);
    float walked = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(people[i]);
        const engine::Vector3 d = people[i]->GetTransform().GetPosition() - start[i];
        walked += std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_NEAR(people[i]->GetTransform().GetPosition().y, 0.0f, 0.2f) << "on the floor";
    }
    EXPECT_GT(walked / static_cast<float>(n), 2.0f) << "two seconds at 2.5 units/s, less the pauses";
    Frames(3 * 60 + 10);  // past 5 s since the start
    EXPECT_EQ(engine::FindObjectsOfType<AI>().size(), n + 1);
    Frames(5 * 60);
    EXPECT_EQ(engine::FindObjectsOfType<AI>().size(), n + 2);
    EXPECT_EQ(FreePlayer::Inst->InitNum, DataContral::GetCurrentWorld().Num.GetLV()) << "nobody was caught";
}

// People copied while the arena waits prepared make the crowd a plain first frame makes: the same
// people where the same draws put them, with the ids (shirts, seeds, contact order) a copy made
// there would take, and the copies left over serve the spawns that follow.
TEST_F(PlaySceneTest, ACrowdCopiedAheadIsTheCrowdOfAPlainVisit) {
    LoadData();
    struct Person {
        uint64_t id;       // counted from an object made just before the load
        std::string dump;  // on the first frame, before a shirt is picked by the absolute id
        bool operator==(const Person&) const = default;
    };
    auto visit = [this](int ahead) {
        engine::SceneManager::PrepareScene("Play");
        for (int made = 0; made < ahead; made += 10)
            AIMap::MakePeopleAhead(*engine::SceneManager::GetPreparedRoots("Play"),
                                   std::min(10, ahead - made));
        engine::Random::InitState(11);
        const uint64_t before = engine::GameObject::Create("Before")->GetInstanceID();
        engine::SceneManager::LoadScene("Play");
        std::vector<std::vector<Person>> seen;
        for (int frames : {1, 5 * 60 + 10}) {
            Frames(frames);
            std::vector<Person> crowd;
            for (AI* p : engine::FindObjectsOfType<AI>()) {
                crowd.push_back({p->GetGameObject().GetInstanceID() - before,
                                 seen.empty() ? engine::DumpObject(p->GetGameObject()) : ""});
            }
            crowd.push_back({engine::GameObject::Create("After")->GetInstanceID() - before, ""});
            seen.push_back(std::move(crowd));
            // Parked away from every spawn area, so that nobody is caught.
            FreePlayer::Inst->GetTransform().SetPosition({27.0f, 0.65f, 27.0f});
        }
        return seen;
    };
    visit(0);  // the first visit also fills caches and pools, whose objects take ids
    const auto plain = visit(0);
    ASSERT_GE(plain[0].size(), 41u);
    ASSERT_GT(plain[1].size(), plain[0].size()) << "one more person after 5 s";
    for (int ahead : {25, AIMap::kMaxFirstCrowd, AIMap::kMaxFirstCrowd + 5}) {
        const auto copied = visit(ahead);
        for (size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(copied[i].size(), plain[i].size()) << ahead << " made ahead, look " << i;
            for (size_t k = 0; k < plain[i].size(); ++k)
                EXPECT_EQ(copied[i][k], plain[i][k])
                    << ahead << " made ahead, look " << i << ", person " << k;
        }
    }
    for (const auto& line : engine::Log::GetCaptured())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(PlaySceneTest, ADeclinedPopupLetsGoOfTheArenaMadeBehindIt) {
    NewLevelPanel* popup = OpenOfferingLevel();
    ASSERT_NE(popup, nullptr);
    Frames(3);
    ASSERT_EQ(AIMap::CountPeopleAhead(), AIMap::kMaxFirstCrowd);
    popup->CloseBtnCB();
    Frames(1);
    EXPECT_FALSE(engine::SceneManager::IsScenePrepared("Play"));
    EXPECT_EQ(AIMap::CountPeopleAhead(), 0);
    EXPECT_NE(engine::SceneManager::GetActiveSceneName(), "Play");
}

TEST_F(PlaySceneTest, AcceptedPopupLeadsThroughTheVisitToTheWinPanelAndBackToTheRunner) {
    NewLevelPanel* popup = OpenOfferingLevel();
    ASSERT_NE(popup, nullptr);
    DataContral::GetCurrentWorld().Income.SetLV(0);
    // Before and behind the popup the arena is built and its first crowd copied, a share a frame.
    Frames(3);
    EXPECT_TRUE(engine::SceneManager::IsScenePrepared("Play"));
    EXPECT_EQ(AIMap::CountPeopleAhead(), AIMap::kMaxFirstCrowd);
    popup->GetBtnCB();
    ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveSceneName() == "Play"; }, 3.0f));
    ASSERT_TRUE(FramesUntil([] { return FreePlayer::Inst && AIMap::Inst; }, 1.0f));
    const int first = static_cast<int>(engine::FindObjectsOfType<AI>().size());
    EXPECT_EQ(AIMap::CountPeopleAhead(), AIMap::kMaxFirstCrowd - first) << "the first crowd took its copies";
    MainPanel* main = UIRoot::Inst->Get<MainPanel>();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->Level->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(main->GetTransform().Find("LevelBack")->GetGameObject().IsActiveSelf())
        << "the level title's backing stays on screen without its title";
    Frames(2);
    EXPECT_TRUE(main->TimeTra->GetGameObject().IsActiveSelf());
    EXPECT_EQ(main->TimeValue->GetText(), "50");
    Frames(61);
    EXPECT_EQ(main->TimeValue->GetText(), Localization::Format("freeroam.seconds", {"49"}));
    const float reward = AIMap::GetReward();
    EXPECT_NEAR(reward, (DataContral::GetCurrentWorld().Income.GetValue() + 1.0f) * 20.0f, 1e-4f);

    ASSERT_TRUE(FramesUntil([] { return UIRoot::Inst->Get<WinPanel>() != nullptr; }, 50.0f));
    EXPECT_EQ(main->TimeValue->GetText(), Localization::Format("freeroam.seconds", {"0"}));
    WinPanel* win = UIRoot::Inst->Get<WinPanel>();
    EXPECT_NEAR(win->Money, static_cast<float>(static_cast<int>(reward)), 1e-4f);
    EXPECT_FALSE(win->AddSkinProgress);
    EXPECT_FALSE(FreePlayer::Inst->GetGameObject().IsActiveSelf()) << "the visit is over";

    win->GetCB();
    ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveSceneName() == "S2"; }, 10.0f));
    EXPECT_EQ(DataContral::playerData->Level, 6);
    for (const auto& line : engine::Log::GetCaptured())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace game::testing
