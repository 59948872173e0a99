#include "engine/scene/Director.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextureCache.h"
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

// Counts the engine's live objects each time it is drawn.
class LiveObjectsProbe : public Node {
public:
    static LiveObjectsProbe* create() { return autoreleased(new LiveObjectsProbe()); }
    void draw(DrawTarget&, const AffineTransform&) override { counts.push_back(Ref::liveObjects()); }
    std::vector<std::size_t> counts;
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

// A scene's pictures outlive the emptying of the texture cache by the next
// scene's building (the scene still shows them), and go before the next
// scene is first drawn: the two scenes' pictures never reach the renderer
// side by side.
TEST(DirectorTest, TheLeavingScenesPicturesGoBeforeTheNextSceneIsDrawn)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("director-pictures-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    TestDriver driver;
    Image picture;
    picture.width = picture.height = 4;
    picture.rgba.assign(4 * 4 * 4, 200);
    const std::string path = (folder / "first.png").string();
    ASSERT_TRUE(Platform::current().savePng(picture, path));
    auto* first = Scene::create();
    first->addChild(Sprite::create(path));
    driver.runScene(first);

    TextureCache::instance().removeAllTextures();
    RefPtr<Scene> next = Scene::create();
    RefPtr<LiveObjectsProbe> probe = LiveObjectsProbe::create();
    next->addChild(probe.get());
    AutoreleasePool::current().drain();
    Director::instance().replaceScene(next.get());
    driver.step(2);
    ASSERT_EQ(probe->counts.size(), 2u);
    EXPECT_EQ(probe->counts[0], probe->counts[1]) << "the first scene's picture lived into the next one's first frame";
    fs::remove_all(folder);
}
