#pragma once

#include <chrono>

class GameApp;

namespace engine {
class GlRenderer;
}

// What the phone host's renderer and activity report, turned into engine
// calls. The host makes every call on its renderer thread, the engine's main
// thread (it queues touches, keys and lifecycle events there), and draws one
// frame per renderFrame(); nothing here blocks. Process-wide.
class AndroidEntry {
public:
    static AndroidEntry& instance();
    AndroidEntry(const AndroidEntry&) = delete;
    AndroidEntry& operator=(const AndroidEntry&) = delete;

    // The renderer's surface, in pixels, with its GL context current. The
    // first report launches the game; a later one (a new GL context after the
    // app came back) reloads every texture and posts "event_come_to_foreground".
    // Frames are drawn with the GL renderer on that context (in memory, after
    // one error line, when it cannot start there).
    void surfaceReady(int width, int height);
    // One whole frame, advanced by the time since the previous one: the host
    // swaps after every call and its buffers do not keep their pixels.
    void renderFrame();
    // Window pixels, y down, as the host's touch events give them.
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    void backKey();
    void pause();
    void resume();
    // Empties one local score list: 1 medium, 2 hard, 3 expert, else easy.
    void clearLocalScores(int list);

    // Null until the first surface report.
    GameApp* application() const { return application_; }

private:
    AndroidEntry() = default;
    float secondsSinceLastFrame();
    void attachRenderer();

    // Never destroyed: an Android process ends by being killed, and at a
    // desktop exit the engine singletons it uses may already be gone.
    GameApp* application_ = nullptr;
    // Owned by the director; null when frames are drawn in memory.
    engine::GlRenderer* glRenderer_ = nullptr;
    std::chrono::steady_clock::time_point lastFrame_;
};
