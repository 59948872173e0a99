#pragma once

namespace engine {

// The program's lifecycle handlers. One application exists at a time; the
// platform's main loop calls the handlers on the main thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised or the app left the screen.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Hands control to the installed platform's main loop.
    int run();

    static Application* instance();
};

} // namespace engine
