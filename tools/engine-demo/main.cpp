// The engine demo: what `make run` shows until the game itself is built.
//   engine-demo [--backend sdl|offscreen] [--script FILE]

#include <cstdio>
#include <cstring>
#include <string>

#include "DemoApplication.h"
#include "engine/platform/PlatformChoice.h"

int main(int argc, char** argv)
{
    std::string backend = "sdl";
    std::optional<engine::Script> script;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--backend") == 0 && hasValue) {
            backend = argv[++i];
        } else if (std::strcmp(argv[i], "--script") == 0 && hasValue) {
            engine::ScriptError error;
            script = engine::Script::load(argv[++i], &error);
            if (!script) {
                std::fprintf(stderr, "engine-demo: %s: %s\n", argv[i], error.describe().c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: engine-demo [--backend sdl|offscreen] [--script FILE]\n");
            return 2;
        }
    }
    auto platform = engine::createPlatform(backend);
    if (!platform) {
        std::fprintf(stderr, "engine-demo: unknown backend \"%s\"\n", backend.c_str());
        return 2;
    }
    engine::Platform::install(std::move(platform));
    DemoApplication application(std::move(script));
    return application.run();
}
