#include "engine/system/sdl/sdl_gl_probe.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/system/posix/posix_child_answer.h"

namespace sys::sdl {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;
// A child that has not answered by then is taken for one without OpenGL: a hung driver must not
// hold the game's start.
constexpr int kAnswerMilliseconds = 5000;

// In the child: the GL_RENDERER string of a context on a hidden window, empty when there is none.
std::string RendererName() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "";
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) return "";
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

OpenGlKind Ask() {
    std::string name;
    if (!AnswerInChild(RendererName, kAnswerMilliseconds, &name)) {
        Log("OpenGL gave no answer: the window is drawn without it.\n");
        return OpenGlKind::None;
    }
    const OpenGlKind kind = OpenGlKindOf(name.c_str());
    if (kind == OpenGlKind::None) Log("No OpenGL context: the window is drawn without it.\n");
    else if (kind == OpenGlKind::Software)
        Log("OpenGL renderer \"%s\", a software one: the window is drawn without it.\n", name.c_str());
    else Log("OpenGL renderer \"%s\".\n", name.c_str());
    return kind;
}

}  // namespace

OpenGlKind OpenGlKindOf(const char* renderer) {
    if (renderer == nullptr || renderer[0] == '\0') return OpenGlKind::None;
    for (const char* software : {"llvmpipe", "softpipe", "swrast"}) {
        if (std::strstr(renderer, software) != nullptr) return OpenGlKind::Software;
    }
    return OpenGlKind::Hardware;
}

OpenGlKind ProbeOpenGl() {
    static const OpenGlKind kind = Ask();
    return kind;
}

}  // namespace sys::sdl
