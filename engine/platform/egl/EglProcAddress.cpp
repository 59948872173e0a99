#include "engine/platform/egl/EglProcAddress.h"

#include <EGL/egl.h>

namespace engine {

void* eglProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

} // namespace engine
