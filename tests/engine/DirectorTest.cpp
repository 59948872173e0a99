#include "engine/scene/Director.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

class JournalScene : public Scene {
public:
    static JournalScene* create(std::string name, Journal* journal)
    {
        auto* scene = new JournalScene();
        scene->name_ = std::move(name);
        scene->journal_ = journal;
        return autoreleased(scene);
    }
    void onEnter() override
    {
        Scene::onEnter();
        journal_->push_back(name_ + ":enter");
    }
    void onExit() override
    {
        journal_->push_back(name_ + ":exit");
        Scene::onExit();
    }
    void cleanup() override
    {
        journal_->push_back(name_ + ":cleanup");
        Scene::cleanup();
    }

private:
    std::string name_;
    Journal* journal_ = nullptr;
};

} // namespace

TEST(DirectorTest, SceneChangesHappenAtTheNextFrame)
{
    Journal journal; // outlives the driver, whose reset still reports exits
    TestDriver driver;
    driver.runScene(JournalScene::create("menu", &journal));
    EXPECT_EQ(journal, (Journal{"menu:enter"}));

    journal.clear();
    Director::instance().replaceScene(JournalScene::create("play", &journal));
    EXPECT_TRUE(journal.empty()) << "nothing changes until the next frame";
    driver.step();
    EXPECT_EQ(journal, (Journal{"menu:exit", "menu:cleanup", "play:enter"}));
}

TEST(DirectorTest, PushKeepsTheSceneUnderneathAndPopReturnsToIt)
{
    Journal journal; // outlives the driver, whose reset still reports exits
    TestDriver driver;
    JournalScene* menu = JournalScene::create("menu", &journal);
    driver.runScene(menu);
    Director::instance().pushScene(JournalScene::create("help", &journal));
    driver.step();
    Director::instance().popScene();
    driver.step();
    EXPECT_EQ(journal, (Journal{"menu:enter", "menu:exit", "help:enter", "help:exit", "help:cleanup", "menu:enter"}));
    EXPECT_EQ(Director::instance().getRunningScene(), menu);

    journal.clear();
    Director::instance().popScene(); // the last scene: the director ends
    driver.step();
    EXPECT_TRUE(Director::instance().hasEnded());
    EXPECT_EQ(journal, (Journal{"menu:exit", "menu:cleanup"}));
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
}

TEST(DirectorTest, StoppedAnimationRunsNoFrames)
{
    Journal journal; // outlives the driver, whose reset still reports exits
    TestDriver driver;
    driver.runScene(JournalScene::create("menu", &journal));
    const auto frames = Director::instance().getTotalFrames();
    Director::instance().stopAnimation();
    driver.step(30);
    EXPECT_EQ(Director::instance().getTotalFrames(), frames);
    Director::instance().startAnimation();
    driver.step(30);
    EXPECT_EQ(Director::instance().getTotalFrames(), frames + 30);
}
