#pragma once

namespace engine {

// eglGetProcAddress: the GL renderer's loader on any EGL context current on
// the calling thread (a phone host's surface, a pbuffer).
void* eglProcAddress(const char* name);

} // namespace engine
