#include "engine/app/Application.h"

#include "engine/platform/Platform.h"

namespace engine {

namespace {
Application* currentApplication = nullptr;
}

Application::Application() { currentApplication = this; }

Application::~Application()
{
    if (currentApplication == this)
        currentApplication = nullptr;
}

int Application::run() { return Platform::current().runMainLoop(*this); }

Application* Application::instance() { return currentApplication; }

} // namespace engine
