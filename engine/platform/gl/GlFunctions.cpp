#include "engine/platform/gl/GlFunctions.h"

namespace engine {

namespace {

template <class Function>
bool find(GlFunctions::Loader loader, const char* name, Function& function, const char** missing)
{
    function = reinterpret_cast<Function>(loader(name));
    if (function == nullptr && *missing == nullptr)
        *missing = name;
    return function != nullptr;
}

} // namespace

bool GlFunctions::load(Loader loader, const char** missing)
{
    *missing = nullptr;
    // Every lookup runs, so *missing names the first absent one.
    bool all = true;
    const auto get = [&](const char* name, auto& function) { all = find(loader, name, function, missing) && all; };
    get("glActiveTexture", ActiveTexture);
    get("glAttachShader", AttachShader);
    get("glBindAttribLocation", BindAttribLocation);
    get("glBindBuffer", BindBuffer);
    get("glBindFramebuffer", BindFramebuffer);
    get("glBindTexture", BindTexture);
    get("glBlendFuncSeparate", BlendFuncSeparate);
    get("glBufferData", BufferData);
    get("glClear", Clear);
    get("glClearColor", ClearColor);
    get("glCompileShader", CompileShader);
    get("glCreateProgram", CreateProgram);
    get("glCreateShader", CreateShader);
    get("glDeleteBuffers", DeleteBuffers);
    get("glDeleteProgram", DeleteProgram);
    get("glDeleteShader", DeleteShader);
    get("glDeleteTextures", DeleteTextures);
    get("glDepthFunc", DepthFunc);
    get("glDepthMask", DepthMask);
    get("glDisable", Disable);
    get("glDrawElements", DrawElements);
    get("glEnable", Enable);
    get("glEnableVertexAttribArray", EnableVertexAttribArray);
    get("glFinish", Finish);
    get("glFlush", Flush);
    get("glGenBuffers", GenBuffers);
    get("glGenTextures", GenTextures);
    get("glGetError", GetError);
    get("glGetIntegerv", GetIntegerv);
    get("glGetProgramInfoLog", GetProgramInfoLog);
    get("glGetProgramiv", GetProgramiv);
    get("glGetShaderInfoLog", GetShaderInfoLog);
    get("glGetShaderiv", GetShaderiv);
    get("glGetString", GetString);
    get("glGetUniformLocation", GetUniformLocation);
    get("glLinkProgram", LinkProgram);
    get("glPixelStorei", PixelStorei);
    get("glReadPixels", ReadPixels);
    get("glScissor", Scissor);
    get("glShaderSource", ShaderSource);
    get("glTexImage2D", TexImage2D);
    get("glTexParameteri", TexParameteri);
    get("glTexSubImage2D", TexSubImage2D);
    get("glUniform1i", Uniform1i);
    get("glUniform2f", Uniform2f);
    get("glUseProgram", UseProgram);
    get("glVertexAttribPointer", VertexAttribPointer);
    get("glViewport", Viewport);
    return all;
}

} // namespace engine
