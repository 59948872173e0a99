#include "scenes/SDSelectScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../play/PlaySceneTestSupport.h"
#include "engine/input/Menu.h"
#include "network/RecommendLayer.h"
#include "persistence/Config.h"
#include "persistence/GameStates.h"
#include "play/SDPlayScene.h"
#include "scenes/SDConfirmScene.h"
#include "scenes/SDMenuScene.h"
#include "scenes/SDNewGameConfirmScene.h"
#include "scenes/SDPauseScene.h"

namespace {

using playtest::near;
using playtest::positionOf;
using playtest::running;

constexpr engine::Point kNewGameOk{160, 425};
constexpr engine::Point kNewGameCancel{320, 425};

class SDSelectSceneTest : public playtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        captureLog();
    }
    void TearDown() override
    {
        RecommendLayer::resetShared();
        ScreenTest::TearDown();
    }

    SDSelectScene* open()
    {
        driver_.runScene(SDSelectScene::scene());
        return running<SDSelectScene>();
    }
    // A button, then the pen's slide and whatever follows it.
    void choose(const char* key)
    {
        tapKey(key);
        driver_.advance(0.5);
    }
    template <class Overlay> Overlay* shown() const
    {
        auto found = driver_.findAll([](engine::Node* node) { return dynamic_cast<Overlay*>(node) != nullptr; });
        return found.empty() ? nullptr : static_cast<Overlay*>(found.front());
    }
    bool shownAt(const char* key, const char* positionKey) const
    {
        const auto positions = positionsOf(key);
        return positions.size() == 1 && near(positions.front(), positionOf(positionKey));
    }
};

TEST_F(SDSelectSceneTest, AFreshInstallShowsThreeLocksNoContinueAndThePenAtEasy)
{
    SDSelectScene* selection = open();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(positionsOf("select_btn_suo"),
        (std::vector{
            positionOf("selectscene_suo_1"), positionOf("selectscene_suo_2"), positionOf("selectscene_suo_3")}));
    EXPECT_TRUE(positionsOf("select_btn_continue").empty());
    EXPECT_TRUE(positionsOf("select_btn_back").empty());
    EXPECT_TRUE(shownAt("select_btn_yumaobi", "selectscene_yumaobi_easy"));
    EXPECT_EQ(config().getCurrentLayer(), 1);
    EXPECT_EQ(RecommendLayer::sharedRecommendLayer()->getParent(), selection);
    EXPECT_EQ(RecommendLayer::sharedRecommendLayer()->getZOrder(), 999);
    EXPECT_TRUE(logged("screen view: SelectScene"));
}

TEST_F(SDSelectSceneTest, ThePenStartsAtTheStoredDifficulty)
{
    const struct {
        int modeNo;
        const char* pen;
    } cases[] = {
        {MODENO_MEDIUM, "selectscene_yumaobi_medium"},
        {MODENO_EXPERT, "selectscene_yumaobi_expert"},
        {123, "selectscene_yumaobi_easy"},
    };
    for (const auto& stored : cases) {
        SCOPED_TRACE(stored.modeNo);
        states().setModeNo(stored.modeNo);
        open();
        EXPECT_TRUE(shownAt("select_btn_yumaobi", stored.pen));
    }
}

TEST_F(SDSelectSceneTest, OnlyTheBackKeyLeavesForTheMenu)
{
    states().setIsContinue(false);
    open();
    tapKey("selectscene_back");
    tapKey("selectscene_continue");
    driver_.advance(0.5);
    EXPECT_NE(running<SDSelectScene>(), nullptr) << "hidden items take no touches";
    EXPECT_TRUE(driver_.playedEffects().empty());

    driver_.pressBack();
    driver_.step();
    EXPECT_NE(running<SDMenuScene>(), nullptr);
    EXPECT_EQ(driver_.playedEffects().size(), 1u);
    EXPECT_TRUE(logged("back to menu layer"));
}

TEST_F(SDSelectSceneTest, ALockedDifficultyShowsItsNoticeUntilOkOrTheBackKey)
{
    const struct {
        const char* button;
        const char* notice;
        const char* position;
        int selectedMode;
    } cases[] = {
        {"selectscene_medium", "confirm_layer_medium", "confirmlayer_medium", 1},
        {"selectscene_hard", "confirm_layer_hard", "confirmlayer_hard", 2},
        {"selectscene_expert", "confirm_layer_expert", "confirmlayer_hard", 3},
    };
    open();
    for (const auto& locked : cases) {
        SCOPED_TRACE(locked.button);
        for (bool byBackKey : {false, true}) {
            choose(locked.button);
            EXPECT_EQ(config().selectedMode, locked.selectedMode);
            ASSERT_NE(shown<SDConfirmScene>(), nullptr);
            EXPECT_TRUE(shownAt(locked.notice, locked.position));
            EXPECT_EQ(config().getCurrentLayer(), 3);
            choose("selectscene_easy");
            EXPECT_EQ(config().selectedMode, locked.selectedMode) << "the menu is off under the notice";

            if (byBackKey)
                driver_.pressBack();
            else
                tapKey("confirmbtn_medium_ok");
            driver_.step();
            EXPECT_EQ(shown<SDConfirmScene>(), nullptr);
            EXPECT_NE(running<SDSelectScene>(), nullptr) << "the back key closes only the notice";
            EXPECT_EQ(config().getCurrentLayer(), 1);
        }
    }
    EXPECT_TRUE(logged("unlock "));
    EXPECT_TRUE(logged("back to select layer"));
    EXPECT_FALSE(logged("back to menu layer"));
}

TEST_F(SDSelectSceneTest, ASavedGameAsksBeforeANewGameAndCancelKeepsIt)
{
    states().setIsUnlockHard(true);
    states().setIsContinue(true);
    open();
    EXPECT_FALSE(positionsOf("select_btn_continue").empty());

    for (bool byBackKey : {false, true}) {
        choose("selectscene_hard");
        ASSERT_NE(shown<SDNewGameConfirmScene>(), nullptr);
        EXPECT_TRUE(shownAt("confirm_layer_easy", "confirmlayer_easy"));
        EXPECT_EQ(config().getCurrentLayer(), 2);
        if (byBackKey)
            driver_.pressBack();
        else
            driver_.tap(kNewGameCancel);
        driver_.step();
        EXPECT_EQ(shown<SDNewGameConfirmScene>(), nullptr);
        EXPECT_NE(running<SDSelectScene>(), nullptr);
        EXPECT_EQ(config().getCurrentLayer(), 1);
        EXPECT_TRUE(states().getIsContinue()) << "the saved game is kept";
    }
    EXPECT_TRUE(logged("new 1"));

    choose("selectscene_hard");
    driver_.tap(kNewGameOk);
    driver_.tap(kNewGameOk);
    driver_.step();
    ASSERT_NE(running<SDPlayScene>(), nullptr);
    EXPECT_EQ(states().getModeNo(), MODENO_HARD);
    EXPECT_EQ(states().getplayedCountHard(), 1) << "one new game, not the saved one";
}

TEST_F(SDSelectSceneTest, AnUnlockedDifficultyStartsItsGameOnce)
{
    states().setIsUnlockMedium(true);
    SDSelectScene* selection = open();
    // Both follow-ups run before the director changes scenes.
    selection->MediumSequenceCallBack();
    selection->MediumSequenceCallBack();
    driver_.step();
    ASSERT_NE(running<SDPlayScene>(), nullptr);
    EXPECT_EQ(states().getModeNo(), MODENO_MEDIUM);
    const auto lines = loggedLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "screen view: Play_Medium"), 1);
}

TEST_F(SDSelectSceneTest, ContinueSlidesThePenThenTakesUpTheSavedGame)
{
    states().setIsContinue(true);
    open();
    tapKey("selectscene_continue");
    driver_.advance(0.1);
    EXPECT_NE(running<SDSelectScene>(), nullptr) << "the pen is still on its way";
    driver_.advance(0.4);
    ASSERT_NE(running<SDPlayScene>(), nullptr);
    EXPECT_TRUE(states().getIsContinue());
    EXPECT_EQ(driver_.playedEffects().size(), 1u);
}

TEST_F(SDSelectSceneTest, TheFirstEasyGameShowsTheTutorialAndLaterOnesStartAtOnce)
{
    SDSelectScene* selection = open();
    choose("selectscene_easy");
    SDPauseScene* tutorial = shown<SDPauseScene>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getParent(), selection);
    EXPECT_EQ(tutorial->getZOrder(), 1);
    EXPECT_TRUE(states().getIsPause());
    EXPECT_EQ(states().getModeNo(), MODENO_EASY);

    driver_.pressBack();
    driver_.step();
    ASSERT_NE(running<SDMenuScene>(), nullptr) << "the back key abandons the tutorial";

    open();
    choose("selectscene_easy");
    EXPECT_EQ(shown<SDPauseScene>(), nullptr);
    EXPECT_NE(running<SDPlayScene>(), nullptr);
    EXPECT_TRUE(logged("screen view: Play_Easy"));
}

} // namespace
