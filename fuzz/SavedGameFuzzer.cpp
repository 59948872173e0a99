// A saved game restored by the play scene: the board text, the notes text,
// the selection and the other values a continued game reads back, then one
// move, and the game saved again on the way back to the selection.
//
// Input: text fields separated by line feeds, in the order of kFields; the
// missing ones are stored empty.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LaunchedGame.h"
#include "app/DesktopHost.h"
#include "app/GameApp.h"
#include "engine/data/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestDriver.h"
#include "network/NetworkSettings.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"
#include "play/SDPlayScene.h"
#include "resources/ResourceManager.h"

namespace {

// The stored keys a continued game reads, as the store holds them.
constexpr const char* kFields[]
    = {"game_data_cell", "game_memo_data", "game_selectrow", "game_selectcol", "game_selectvalue", "game_isfillmode",
        "game_hint_times", "game_hint_value", "game_fillfail_times", "game_scorebase", "game_score",
        "game_time_secondtotal", "game_isautoselect", "game_isdisplaytime", "game_isbtnone_complete",
        "game_isbtnnine_complete", "game_time_second", "game_time_minute", "game_time_hour", "game_given_cell"};

constexpr const char* kDigitWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// One launched game for the whole run, as a player's would be.
struct FuzzedGame {
    FuzzedGame()
    {
        engine::FileUtils::instance().setWritablePath(fuzzing::runFolder("savedgame"));
        engine::FileUtils::instance().setResourceDirectory(GAME_ASSET_DIR);
        // Nothing listens there: no catalogue request leaves the machine.
        NetworkSettings::setCatalogueUrl("http://127.0.0.1:9/x.json");
        app = launchGame(std::make_unique<DesktopHost>("true"), driver);
        FUZZ_CHECK(app != nullptr);
    }
    engine::TestDriver driver;
    std::unique_ptr<GameApp> app;
};

FuzzedGame& game()
{
    // Never destroyed: the exit handlers run with the fuzzer's own threads about.
    static FuzzedGame* launched = new FuzzedGame();
    return *launched;
}

std::vector<std::string> fieldsOf(std::string_view text)
{
    std::vector<std::string> fields;
    while (fields.size() < std::size(kFields)) {
        const std::size_t feed = text.find('\n');
        fields.emplace_back(text.substr(0, feed));
        if (feed == std::string_view::npos)
            break;
        text.remove_prefix(feed + 1);
    }
    fields.resize(std::size(kFields));
    return fields;
}

engine::Point positionOf(const std::string& key)
{
    return ResourceManager::defaultResourceManager()->getItemPosition(key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quietLog();
    FuzzedGame& launched = game();
    GameStates& states = *launched.app->getGameStates();
    const std::vector<std::string> fields = fieldsOf({reinterpret_cast<const char*>(data), size});
    {
        const GameDataMananger::SaveBatch saveOnce;
        GameDataMananger* store = GameDataMananger::sharedGameDataMananger();
        for (std::size_t i = 0; i < fields.size(); ++i)
            store->setStringForKey(kFields[i], fields[i]);
        states.setIsContinue(true);
    }

    // The scene graph is what is under test, not the blending: a tiny frame draws it all cheaply.
    engine::Director::instance().getView().setFrameSize({24, 40});
    launched.driver.runScene(SDPlayScene::Scene());
    launched.driver.step(3);
    // A move on the restored board: the stored cell, then a digit.
    const int row = states.getSelectRow();
    const int col = states.getSelectCol();
    const bool onBoard = row >= 0 && row < 9 && col >= 0 && col < 9;
    launched.driver.tap(43.0f + 49 * (onBoard ? col : 4), 670.0f - 49 * (onBoard ? row : 4));
    launched.driver.tap(positionOf(std::string("playscene_btn_") + kDigitWords[size % 9]));
    launched.driver.step(2);
    launched.driver.pressBack();
    launched.driver.step(2);
    engine::Director::instance().reset();
    return 0;
}
