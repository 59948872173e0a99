#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

using namespace engine;

namespace {

class CountingNode : public Node {
public:
    static CountingNode* create() { return autoreleased(new CountingNode()); }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }

    int ticks = 0;
    int updates = 0;
};

} // namespace

TEST(SchedulerTest, TimersFireOnTheirIntervalOfExactFrames)
{
    struct Case {
        float interval;
        int frames;
        int expectedTicks;
    };
    const Case cases[] = {
        {1.0f, 59, 0},
        {1.0f, 60, 1},
        {1.0f, 600, 10},
        {0.1f, 6, 1},
        {0.1f, 600, 100},
        {0.0f, 5, 5},
        {34.0f, 34 * 60, 1},
    };
    for (const Case& c : cases) {
        TestDriver driver;
        Scene* scene = Scene::create();
        CountingNode* node = CountingNode::create();
        scene->addChild(node);
        driver.runScene(scene);
        node->schedule(scheduleSelector(&CountingNode::tick), c.interval);
        driver.step(c.frames);
        EXPECT_EQ(node->ticks, c.expectedTicks) << "interval " << c.interval << ", frames " << c.frames;
    }
}

TEST(SchedulerTest, SchedulesStopWhenUnscheduledOrOffStage)
{
    TestDriver driver;
    RefPtr<Scene> scene(Scene::create()); // not on stage yet: nothing else keeps it
    CountingNode* node = CountingNode::create();
    scene->addChild(node);
    node->schedule(scheduleSelector(&CountingNode::tick), 0.5f);
    node->scheduleUpdate();
    driver.step(10);
    EXPECT_EQ(node->updates, 0) << "off stage: paused";

    driver.runScene(scene.get());
    driver.advance(1.0);
    EXPECT_EQ(node->ticks, 2);
    EXPECT_EQ(node->updates, 60) << "entered at the end of the first frame";

    RefPtr<Node> keep(node);
    node->removeFromParent(false); // leaves the stage, keeps its schedules paused
    driver.advance(2.0);
    EXPECT_EQ(node->ticks, 2);
    scene->addChild(node);
    driver.advance(0.5);
    EXPECT_EQ(node->ticks, 3);

    node->unschedule(scheduleSelector(&CountingNode::tick));
    node->unscheduleUpdate();
    const int updates = node->updates;
    driver.advance(2.0);
    EXPECT_EQ(node->ticks, 3);
    EXPECT_EQ(node->updates, updates);
}

TEST(SchedulerTest, RemovalWithCleanupEndsSchedulesAndPausedDirectorFreezesThem)
{
    TestDriver driver;
    Scene* scene = Scene::create();
    CountingNode* node = CountingNode::create();
    scene->addChild(node);
    driver.runScene(scene);
    node->schedule(scheduleSelector(&CountingNode::tick), 0.25f);

    Director::instance().pause();
    driver.advance(1.0);
    EXPECT_EQ(node->ticks, 0);
    Director::instance().resume();
    driver.advance(1.0);
    EXPECT_EQ(node->ticks, 4);

    RefPtr<Node> keep(node);
    node->removeFromParent(true);
    scene->addChild(node);
    driver.advance(1.0);
    EXPECT_EQ(node->ticks, 4);
}
