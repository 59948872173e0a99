#include "engine/scene/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/LabelFontCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::instance()
{
    // Never destroyed: nodes released during static teardown still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director() = default;

void Director::runWithScene(Scene* scene)
{
    if (runningScene_) {
        ENGINE_LOG_WARNING("runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene)
{
    if (scene == nullptr)
        return;
    cleanupLeavingScene_ = true;
    if (sceneStack_.empty())
        sceneStack_.emplace_back(scene);
    else
        sceneStack_.back() = scene;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene)
{
    if (scene == nullptr)
        return;
    cleanupLeavingScene_ = false;
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
}

void Director::popScene()
{
    if (sceneStack_.empty())
        return;
    sceneStack_.pop_back();
    if (sceneStack_.empty()) {
        end();
        return;
    }
    cleanupLeavingScene_ = true;
    nextScene_ = sceneStack_.back();
}

void Director::mainLoop(float delta)
{
    if (endRequested_) {
        purge();
        endRequested_ = false;
        ended_ = true;
        return;
    }
    if (!animating_ || ended_)
        return;
    drawScene(delta);
    AutoreleasePool::current().drain();
}

void Director::drawScene(float delta)
{
    if (!paused_) {
        totalTime_ += delta;
        actionManager_.update(delta);
        scheduler_.update(delta);
    }
    TextureCache::instance().processAsyncLoads();
    if (nextScene_)
        switchToNextScene();

    Canvas& canvas = getCanvas();
    canvas.clear(Color4B{0, 0, 0, 255});
    if (runningScene_)
        runningScene_->visit(canvas, AffineTransform{});
    ++totalFrames_;
}

void Director::switchToNextScene()
{
    RefPtr<Scene> leaving = runningScene_;
    runningScene_ = nextScene_;
    nextScene_.reset();
    if (leaving) {
        leaving->onExit();
        if (cleanupLeavingScene_)
            leaving->cleanup();
    }
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

Canvas& Director::getCanvas()
{
    const Size frame = view_.getFrameSize();
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    const Size design = view_.getDesignResolutionSize();
    if (!canvas_ || canvasDesignSize_ != design) {
        canvas_ = std::make_unique<Canvas>(width, height, design);
        canvasDesignSize_ = design;
    } else if (canvas_->width() != width || canvas_->height() != height) {
        canvas_->resize(width, height);
    }
    return *canvas_;
}

void Director::purge()
{
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    for (auto& scene : sceneStack_) {
        if (scene != runningScene_)
            scene->cleanup();
    }
    runningScene_.reset();
    nextScene_.reset();
    sceneStack_.clear();
    touchDispatcher_.removeAllDelegates();
    keypadDispatcher_.removeAllDelegates();
    AutoreleasePool::current().drain();
    TextureCache::instance().cancelAsyncLoads();
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAllTextures();
}

void Director::reset()
{
    purge();
    scheduler_.unscheduleEverything();
    actionManager_.removeAllActions();
    // A platform installed later may open fonts anew.
    LabelFontCache::instance().clear();
    paused_ = false;
    animating_ = true;
    endRequested_ = false;
    ended_ = false;
    totalFrames_ = 0;
    totalTime_ = 0;
    view_ = View{};
    canvas_.reset();
}

} // namespace engine
