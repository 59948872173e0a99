#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

using namespace engine;

namespace {

// Records its stage notifications in a shared journal.
class JournalNode : public Node {
public:
    static JournalNode* create(std::string name, std::vector<std::string>* journal)
    {
        auto* node = new JournalNode();
        node->name_ = std::move(name);
        node->journal_ = journal;
        return autoreleased(node);
    }
    void onEnter() override
    {
        journal_->push_back(name_ + ":enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        journal_->push_back(name_ + ":entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        journal_->push_back(name_ + ":exit");
        Node::onExit();
    }

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

std::vector<int> tagsInOrder(const Node& parent)
{
    std::vector<int> tags;
    for (const auto& child : parent.getChildren())
        tags.push_back(child->getTag());
    return tags;
}

} // namespace

TEST(NodeTest, ChildrenSortByZOrderThenArrival)
{
    AutoreleasePool pool;
    RefPtr<Node> parent(Node::create());
    parent->addChild(Node::create(), 2, 1);
    parent->addChild(Node::create(), 0, 2);
    parent->addChild(Node::create(), 2, 3);
    parent->addChild(Node::create(), -1, 4);
    EXPECT_EQ(tagsInOrder(*parent), (std::vector<int>{4, 2, 1, 3}));

    parent->reorderChild(parent->getChildByTag(1), 2); // re-arrives after 3
    EXPECT_EQ(tagsInOrder(*parent), (std::vector<int>{4, 2, 3, 1}));

    parent->removeChildByTag(2);
    EXPECT_EQ(tagsInOrder(*parent), (std::vector<int>{4, 3, 1}));
    EXPECT_EQ(parent->getChildByTag(2), nullptr);
}

TEST(NodeTest, TransformsFollowAnchorScaleAndParents)
{
    AutoreleasePool pool;
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);

    const Rect box = child->boundingBox();
    EXPECT_EQ(box, (Rect{{-10, 0}, {40, 20}}));
    const Point world = child->convertToWorldSpace({20, 10}); // the anchor
    EXPECT_FLOAT_EQ(world.x, 120);
    EXPECT_FLOAT_EQ(world.y, 220);
    const Point back = child->convertToNodeSpace({120, 220});
    EXPECT_NEAR(back.x, 20, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);

    child->setRotation(90); // clockwise: local +x points down
    const Point turned = child->convertToWorldSpace({40, 10});
    EXPECT_NEAR(turned.x, 120, 1e-3);
    EXPECT_NEAR(turned.y, 180, 1e-3);
}

TEST(NodeTest, StageNotificationsReachTheWholeTree)
{
    std::vector<std::string> journal; // outlives the driver, whose reset still reports exits
    TestDriver driver;
    Scene* scene = Scene::create();
    JournalNode* parent = JournalNode::create("parent", &journal);
    parent->addChild(JournalNode::create("child", &journal));
    scene->addChild(parent);
    EXPECT_TRUE(journal.empty());

    driver.runScene(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:enter", "child:enter", "parent:entered", "child:entered"}));
    EXPECT_TRUE(parent->isRunning());

    journal.clear();
    parent->addChild(JournalNode::create("late", &journal)); // joins a running tree at once
    EXPECT_EQ(journal, (std::vector<std::string>{"late:enter", "late:entered"}));

    journal.clear();
    RefPtr<Node> keep(parent);
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:exit", "child:exit", "late:exit"}));
    EXPECT_FALSE(parent->isRunning());
}
