/*
 * Drives the process-wide notification center with small listeners and checks who hears a post, in
 * what order and with which object. A listener's callback appends "name:text" to the shared heard
 * vector and then runs its optional reaction, which lets a test change observers or drop objects
 * in the middle of a post. The center outlives the tests, so TearDown demands that no observer is
 * left. A test meets that by removing observers itself or by letting the last reference to a
 * listener go, because the destructor unregisters it.
 */
#include "engine/base/NotificationCenter.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/String.h"

using namespace engine;

namespace {

// Lives outside the fixture so that listeners can write to it without knowing the running test.
// Tests that post again clear it first, to compare just the new calls.
std::vector<std::string> heard;

// Records what it hears; an optional reaction runs inside the callback.
class Listener : public Ref {
public:
    static Listener* create(std::string name) { return autoreleased(new Listener(std::move(name))); }

    void onNotice(Ref* object)
    {
        // The cast gives null both for a post without an object and for an object that is not a
        // String, so either is recorded as "-".
        const auto* text = dynamic_cast<String*>(object);
        heard.push_back(name_ + ":" + (text != nullptr ? text->getText() : "-"));
        // Runs after the entry is written, so a reaction that frees the posted object or this
        // listener's neighbours cannot change what was recorded.
        if (reaction)
            reaction();
    }

    ~Listener() override { NotificationCenter::instance().removeAllObservers(this); }

    std::function<void()> reaction;

private:
    explicit Listener(std::string name)
        : name_(std::move(name))
    {
    }

    std::string name_;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
    // Runs after the test body's handles are gone but before pool_ is destroyed. A listener still
    // held by pool_ would therefore still be counted here.
    void TearDown() override { EXPECT_EQ(center().observerCount(), 0u); }

    static NotificationCenter& center() { return NotificationCenter::instance(); }

    // Solely owned by the handle, so that a reset destroys it.
    static RefPtr<Listener> make(std::string name)
    {
        // Takes the autoreleased reference. The returned handle is built before this pool drains,
        // so the listener survives with that handle as its single owner.
        AutoreleasePool inner;
        return Listener::create(std::move(name));
    }

    static void listen(Listener* listener, const std::string& name, Ref* object = nullptr)
    {
        center().addObserver(listener, menuSelector(&Listener::onNotice), name, object);
    }

    AutoreleasePool pool_;
};

} // namespace

TEST_F(NotificationCenterTest, PostsReachObserversInRegistrationOrder)
{
    RefPtr<Listener> a = make("a");
    RefPtr<Listener> b = make("b");
    RefPtr<Listener> c = make("c");
    // Registered as b, a, c although created as a, b, c, so the expected lists can tell
    // registration order from creation order.
    listen(b.get(), "solved");
    listen(a.get(), "solved");
    listen(c.get(), "other");
    listen(a.get(), "solved"); // same target and name: ignored
    EXPECT_EQ(center().observerCount(), 3u);

    center().postNotification("solved", String::create("x"));
    center().postNotification("solved");
    center().postNotification("nobody listens");
    EXPECT_EQ(heard, (std::vector<std::string>{"b:x", "a:x", "b:-", "a:-"}));

    center().removeObserver(b.get(), "solved");
    center().removeObserver(b.get(), "never added");
    heard.clear();
    center().postNotification("solved");
    center().postNotification("other");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:-", "c:-"}));

    center().removeAllObservers(a.get());
    center().removeAllObservers(c.get());
}

TEST_F(NotificationCenterTest, AnObjectFilterOnlyLetsThatObjectThrough)
{
    RefPtr<Listener> any = make("any");
    RefPtr<Listener> picky = make("picky");
    String* mine = String::create("mine");
    listen(any.get(), "changed");
    listen(picky.get(), "changed", mine);

    center().postNotification("changed", String::create("theirs"));
    center().postNotification("changed", mine);
    // A post without an object passes the unfiltered observer but not the one waiting for mine.
    center().postNotification("changed");
    EXPECT_EQ(heard, (std::vector<std::string>{"any:theirs", "any:mine", "picky:mine", "any:-"}));
    any.reset();
    picky.reset(); // destructors remove the observers
}

TEST_F(NotificationCenterTest, ChangesDuringAPostAreSafe)
{
    RefPtr<Listener> first = make("first");
    RefPtr<Listener> second = make("second");
    RefPtr<Listener> third = make("third");
    RefPtr<Listener> late = make("late");
    listen(first.get(), "tick");
    listen(second.get(), "tick");
    listen(third.get(), "tick");

    // first removes second, third removes itself and adds a late observer.
    first->reaction = [&] { center().removeObserver(second.get(), "tick"); };
    // Changes the list while it is being walked. The late observer must stay silent in this post
    // and be heard from the next one on.
    third->reaction = [&] {
        center().removeAllObservers(third.get());
        listen(late.get(), "tick");
    };
    center().postNotification("tick");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:-", "third:-"}));

    heard.clear();
    first->reaction = nullptr;
    center().postNotification("tick");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:-", "late:-"}));

    // An observer destroyed by an earlier callback of the same post is not called.
    first->reaction = [&] { late.reset(); };
    // The late handle is the sole owner, so the reset runs the destructor, which unregisters the
    // listener while the post is still under way.
    heard.clear();
    center().postNotification("tick");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:-"}));

    first.reset();
    second.reset();
    third.reset();
}

TEST_F(NotificationCenterTest, ThePostedObjectLivesThroughThePost)
{
    RefPtr<Listener> listener = make("l");
    RefPtr<String> object;
    {
        // Leaves the object handle as the payload's single owner, so the reset in the reaction
        // really drops the last outside reference.
        AutoreleasePool inner;
        object = String::create("payload");
    }
    listen(listener.get(), "send");
    RefPtr<Listener> second = make("second");
    listen(second.get(), "send");
    const std::size_t before = Ref::liveObjects();
    // The first observer drops the only reference; the second still reads the object.
    listener->reaction = [&] { object.reset(); };
    center().postNotification("send", object.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"l:payload", "second:payload"}));
    // One object fewer than before: the payload was kept for the second observer, but not beyond
    // the end of the post.
    EXPECT_EQ(Ref::liveObjects(), before - 1);
    listener.reset();
    second.reset();
}
