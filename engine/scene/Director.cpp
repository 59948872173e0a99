#include "engine/scene/Director.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Canvas.h"
#include "engine/render/LabelFontCache.h"
#include "engine/render/Premultiplied.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The smallest rectangle holding both; an empty one holds nothing.
Rect bounds(const Rect& a, const Rect& b)
{
    if (a.size.width <= 0 || a.size.height <= 0)
        return b;
    const float left = std::min(a.minX(), b.minX());
    const float top = std::min(a.minY(), b.minY());
    return {{left, top}, {std::max(a.maxX(), b.maxX()) - left, std::max(a.maxY(), b.maxY()) - top}};
}

} // namespace

Director& Director::instance()
{
    // Never destroyed: nodes released during static teardown still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director() = default;

Node& Director::getOverlay()
{
    if (!overlay_) {
        overlay_ = Node::create();
        overlay_->onEnter();
    }
    return *overlay_;
}

void Director::record(DrawTarget& target)
{
    if (runningScene_)
        runningScene_->visit(target, AffineTransform{});
    if (overlay_)
        overlay_->visit(target, AffineTransform{});
}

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
        if (keepsLastFrame_)
            lastFrame_ = captureFrame();
        purge();
        endRequested_ = false;
        ended_ = true;
        return;
    }
    frameDrawn_ = false;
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
    updateContentScale();
    if (nextScene_) {
        switchToNextScene();
        // The left scene's pictures go before the new scene's are uploaded.
        TextureCache::instance().releaseUnheldElsewhere();
    }

    ++totalFrames_;
    frameDrawn_ = drawRecorded(redrawNeeded_);
}

Image Director::captureFrame()
{
    drawRecorded(true);
    return getRenderer().snapshot();
}

Image Director::captureFrame(Renderer& renderer)
{
    DrawList list;
    record(list);
    paint(renderer, list, Rect{{0, 0}, view_.getFrameSize()});
    return renderer.snapshot();
}

void Director::paint(Renderer& renderer, const DrawList& list, const Rect& redraw) const
{
    const Size frame = view_.getFrameSize();
    renderer.beginFrame(static_cast<int>(frame.width), static_cast<int>(frame.height), view_.getDesignResolutionSize(),
        view_.viewport(), Color4B{0, 0, 0, 255}, redraw);
    list.replay(renderer);
    renderer.endFrame();
}

Rect Director::redrawArea(const Renderer& renderer) const
{
    const Rect whole{{0, 0}, view_.getFrameSize()};
    if (redrawNeeded_ || !renderer.keepsLastFrame() || whole.size != shownFrame_
        || view_.getDesignResolutionSize() != shownDesign_ || !(view_.viewport() == shownViewport_))
        return whole;
    const Rect changed = drawList_.changedArea(shownList_, viewportTransform(shownDesign_, shownViewport_.pixels));
    const float left = std::max(changed.minX(), 0.0f);
    const float top = std::max(changed.minY(), 0.0f);
    const float right = std::min(changed.maxX(), whole.maxX());
    const float bottom = std::min(changed.maxY(), whole.maxY());
    if (right <= left || bottom <= top)
        return {};
    // Past half the frame, drawing all of it costs hardly more.
    const float area = (right - left) * (bottom - top);
    if (area * 2 > whole.size.width * whole.size.height)
        return whole;
    return {{left, top}, {right - left, bottom - top}};
}

bool Director::drawRecorded(bool always)
{
    drawList_.clear();
    record(drawList_);
    const Size frame = view_.getFrameSize();
    const Size design = view_.getDesignResolutionSize();
    const Viewport viewport = view_.viewport();
    if (!always && drawList_ == shownList_ && frame == shownFrame_ && design == shownDesign_
        && viewport == shownViewport_)
        return false;
    Renderer& renderer = getRenderer();
    const Rect redraw = always ? Rect{{0, 0}, frame} : redrawArea(renderer);
    const bool visible = redraw.size.width > 0 && redraw.size.height > 0;
    if (visible) {
        paint(renderer, drawList_, redraw);
        drawnArea_ = bounds(drawnArea_, redraw);
    }
    std::swap(drawList_, shownList_);
    shownFrame_ = frame;
    shownDesign_ = design;
    shownViewport_ = viewport;
    redrawNeeded_ = false;
    return visible;
}

Rect Director::takeDrawnArea() { return std::exchange(drawnArea_, Rect{}); }

double Director::secondsUntilNextWork() const
{
    if (endRequested_ || nextScene_ || redrawNeeded_ || TextureCache::instance().hasAsyncLoads())
        return 0;
    if (!animating_ || ended_)
        return std::numeric_limits<double>::infinity();
    if (paused_)
        return std::numeric_limits<double>::infinity();
    if (actionManager_.hasRunningActions())
        return 0;
    return scheduler_.secondsUntilNextCall();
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

int Director::neededContentScale() const
{
    // Past this magnification the design-size pictures look soft.
    constexpr float kLargeScreenStretch = 1.5f;
    const Size design = view_.getDesignResolutionSize();
    const Size drawn = view_.viewport().pixels.size;
    if (design.width <= 0 || design.height <= 0)
        return 1;
    const float stretch = std::max(drawn.width / design.width, drawn.height / design.height);
    return std::min(stretch > kLargeScreenStretch ? 2 : 1, contentScaleLimit_);
}

bool Director::updateContentScale()
{
    const int scale = neededContentScale();
    if (scale == contentScale_)
        return false;
    contentScale_ = scale;
    FileUtils::instance().setPictureScale(scale);
    const Size frame = view_.getFrameSize();
    ENGINE_LOG_INFO("content scale: %dx (design area of %gx%g in a frame of %gx%g pixels)", scale,
        view_.getDesignResolutionSize().width, view_.getDesignResolutionSize().height, frame.width, frame.height);
    TextureCache::instance().reloadAtPictureScale();
    return true;
}

void Director::setContentScaleLimit(int limit) { contentScaleLimit_ = std::max(1, limit); }

void Director::setRenderer(std::unique_ptr<Renderer> renderer)
{
    renderer_ = std::move(renderer);
    // A 2x picture the renderer cannot draw gives way to its design-size twin.
    TextureCache::instance().setLargestScaledSide(renderer_ ? renderer_->maxTextureSide() : TextureCache::kAnySide);
    TextureCache::instance().setRowUploader(renderer_ && renderer_->uploadsRows() ? renderer_.get() : nullptr);
    redrawNeeded_ = true;
}

Renderer& Director::getRenderer()
{
    if (!renderer_) {
        const Size frame = view_.getFrameSize();
        renderer_ = std::make_unique<Canvas>(
            static_cast<int>(frame.width), static_cast<int>(frame.height), view_.getDesignResolutionSize());
    }
    return *renderer_;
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
    if (overlay_)
        overlay_->removeAllChildren();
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
    contentScale_ = 1;
    contentScaleLimit_ = 2;
    FileUtils::instance().setPictureScale(1);
    setRenderer(nullptr);
    drawList_.clear();
    shownList_.clear();
    frameDrawn_ = false;
    drawnArea_ = {};
    redrawNeeded_ = true;
    keepsLastFrame_ = false;
    lastFrame_ = {};
}

} // namespace engine
