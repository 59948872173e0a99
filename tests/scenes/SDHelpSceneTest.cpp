#include "scenes/SDHelpScene.h"

#include <gtest/gtest.h>
#include <memory>

#include "../scores/LaunchedAppTest.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "network/RecommendLayer.h"
#include "resources/ResourceManager.h"
#include "scenes/SDMenuScene.h"

namespace {

class ContactHost : public DesktopHost {
public:
    explicit ContactHost(int& contacts)
        : DesktopHost("true")
        , contacts_(contacts)
    {
    }
    void contactUs() override { ++contacts_; }

private:
    int& contacts_;
};

engine::Point at(const char* key) { return ResourceManager::defaultResourceManager()->getItemPosition(key); }

} // namespace

class SDHelpSceneTest : public LaunchedAppTest {
protected:
    std::unique_ptr<HostBridge> makeHost() override { return std::make_unique<ContactHost>(contacts_); }
    void SetUp() override
    {
        LaunchedAppTest::SetUp();
        driver_.runScene(SDMenuScene::scene());
        engine::Director::instance().pushScene(SDHelpScene::scene());
        driver_.step();
        help_ = dynamic_cast<SDHelpScene*>(engine::Director::instance().getRunningScene()->getChildren().front().get());
        ASSERT_NE(help_, nullptr);
    }

    // The page counter is shared by every help scene until one is left.
    void TearDown() override
    {
        if (dynamic_cast<SDHelpScene*>(engine::Director::instance().getRunningScene()->getChildren().front().get()))
            help_->keyBackClicked();
        // Joins the menu banner's catalogue worker, which must not outlive the test.
        RecommendLayer::resetShared();
        LaunchedAppTest::TearDown();
    }

    bool shown(const char* key) const
    {
        for (engine::Node* node : driver_.findAll([](engine::Node*) { return true; }))
            if (node->getParent() != nullptr && node->getPosition() == at(key) && engine::TestDriver::isShown(node))
                return true;
        return false;
    }

    // Back and menu share their picture: either way out counts.
    void expectButtons(bool wayOut, bool next, bool previous, bool contact)
    {
        EXPECT_EQ(shown("helpscene_back") || shown("helpscene_menu"), wayOut);
        EXPECT_EQ(shown("helpscene_next"), next);
        EXPECT_EQ(shown("helpscene_previous"), previous);
        EXPECT_EQ(shown("helpscene_contactus"), contact);
    }

    void swipe(float dx)
    {
        driver_.swipe({240, 400}, {240 + dx, 380});
        driver_.step();
    }

    int contacts_ = 0;
    SDHelpScene* help_ = nullptr;
};

TEST_F(SDHelpSceneTest, NextAndPreviousWalkThePagesAndStopAtTheEnds)
{
    expectButtons(true, true, false, false);
    for (int page = 2; page <= 6; ++page) {
        driver_.tap(at("helpscene_next"));
        EXPECT_EQ(SDHelpScene::currentPage(), page);
    }
    expectButtons(true, false, true, true);
    driver_.tap(at("helpscene_next"));
    EXPECT_EQ(SDHelpScene::currentPage(), 6) << "next is hidden on the last page";
    for (int page = 5; page >= 1; --page) {
        driver_.tap(at("helpscene_previous"));
        EXPECT_EQ(SDHelpScene::currentPage(), page);
    }
    expectButtons(true, true, false, false);
    EXPECT_EQ(driver_.playedEffects().size(), 10u);
}

TEST_F(SDHelpSceneTest, SwipesLongerThanThirtyPointsTurnPages)
{
    const struct {
        float dx;
        int page;
    } cases[] = {{30, 1}, {40, 1}, {-30, 1}, {-31, 2}, {-100, 3}, {31, 2}, {30, 2}, {-29, 2}};
    for (const auto& swipeCase : cases) {
        SCOPED_TRACE(swipeCase.dx);
        swipe(swipeCase.dx);
        EXPECT_EQ(SDHelpScene::currentPage(), swipeCase.page);
    }
    for (int turn = 0; turn < 5; ++turn)
        swipe(-50);
    EXPECT_EQ(SDHelpScene::currentPage(), 6);
    expectButtons(true, false, true, true);
}

TEST_F(SDHelpSceneTest, TheLastPageTellsWhatTheMagnifiersExplanationShows)
{
    for (int page = 2; page <= 6; ++page)
        help_->NextCallBack(nullptr);
    // The page on top: the last picture drawn at the pages' depth.
    engine::Sprite* top = nullptr;
    for (const auto& child : help_->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()); sprite != nullptr && child->getZOrder() == 0)
            top = sprite;
    }
    ASSERT_NE(top, nullptr);
    const engine::String* frame = ResourceManager::defaultResourceManager()->getResourceName("help_layer_magnifier");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(top->getDisplayName(), frame->getText());
}

// The help has one page more than the tutorial that shares its pictures.
TEST_F(SDHelpSceneTest, TheFooterCountsSixPagesAndMarksTheOneOnShow)
{
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        driver_.step();
        const engine::Label* number = driver_.findLabel(std::to_string(page) + " / 6");
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(engine::TestDriver::isShown(number));
        const engine::Image frame = engine::Director::instance().captureFrame();
        ASSERT_EQ(frame.width, 480);
        for (int dot = 1; dot <= 6; ++dot) {
            const int x = 195 + 18 * (dot - 1);
            const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(800 - 134) * frame.width + x) * 4];
            const bool white = pixel[0] > 240 && pixel[1] > 240 && pixel[2] > 240;
            EXPECT_EQ(white, dot == page) << "dot " << dot;
        }
        help_->NextCallBack(nullptr);
    }
}

TEST_F(SDHelpSceneTest, ContactUsCallsTheHostAndStays)
{
    for (int page = 2; page <= 6; ++page)
        help_->NextCallBack(nullptr);
    const std::size_t clicks = driver_.playedEffects().size();
    driver_.tap(at("helpscene_contactus"));
    EXPECT_EQ(contacts_, 1);
    EXPECT_EQ(driver_.playedEffects().size(), clicks + 1);
    EXPECT_EQ(SDHelpScene::currentPage(), 6);
}

TEST_F(SDHelpSceneTest, EveryWayOutReturnsToTheMenuAndTheNextVisitStartsOnPageOne)
{
    const struct {
        int pagesForward;
        void (*leave)(engine::TestDriver&);
    } ways[] = {
        {0, [](engine::TestDriver& driver) { driver.tap(at("helpscene_back")); }},
        {5, [](engine::TestDriver& driver) { driver.tap(at("helpscene_menu")); }},
        {2, [](engine::TestDriver& driver) { driver.pressBack(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.pagesForward);
        for (int turn = 0; turn < way.pagesForward; ++turn)
            help_->NextCallBack(nullptr);
        const std::size_t clicks = driver_.playedEffects().size();
        way.leave(driver_);
        driver_.step();
        EXPECT_EQ(driver_.playedEffects().size(), clicks + 1);
        EXPECT_EQ(SDHelpScene::currentPage(), 1);
        EXPECT_NE(
            dynamic_cast<SDMenuScene*>(engine::Director::instance().getRunningScene()->getChildren().front().get()),
            nullptr);
        engine::Director::instance().pushScene(SDHelpScene::scene());
        driver_.step();
        help_ = dynamic_cast<SDHelpScene*>(engine::Director::instance().getRunningScene()->getChildren().front().get());
        ASSERT_NE(help_, nullptr);
        expectButtons(true, true, false, false);
    }
}
