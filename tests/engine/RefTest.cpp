#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

using namespace engine;

TEST(RefTest, PoolReleasesWhatNobodyKept)
{
    const std::size_t before = Ref::liveObjects();
    RefPtr<Node> kept;
    {
        AutoreleasePool pool;
        kept = Node::create();
        Node::create();
        Node::create();
        EXPECT_EQ(Ref::liveObjects(), before + 3);
        EXPECT_EQ(pool.size(), 3u);
    }
    EXPECT_EQ(Ref::liveObjects(), before + 1);
    EXPECT_EQ(kept->retainCount(), 1u);
    kept.reset();
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST(RefTest, ChildrenLiveAsLongAsTheirParent)
{
    const std::size_t before = Ref::liveObjects();
    {
        AutoreleasePool pool;
        RefPtr<Node> parent(Node::create());
        Node* child = Node::create();
        parent->addChild(child);
        pool.drain();
        EXPECT_EQ(child->retainCount(), 1u);
        EXPECT_EQ(child->getParent(), parent.get());
    }
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST(RefTest, RefPtrAssignmentKeepsCountsRight)
{
    AutoreleasePool pool;
    RefPtr<Node> a(Node::create());
    RefPtr<Node> b = a;
    EXPECT_EQ(a->retainCount(), 3u); // the pool, a and b
    b = a.get(); // same object again: no change
    EXPECT_EQ(a->retainCount(), 3u);
    RefPtr<Node> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(a->retainCount(), 3u);
}
