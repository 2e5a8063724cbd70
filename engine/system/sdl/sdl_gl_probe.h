#pragma once

// What the OpenGL that SDL would draw the window with runs on, asked before the window opens.
namespace sys::sdl {

enum class OpenGlKind {
    Hardware,  // a GPU's driver: SDL's renderer draws the picture
    Software,  // Mesa's llvmpipe, softpipe or swrast: every texture is scaled and converted on the processor
    None,      // no OpenGL context could be made
};

// Asked once, in a child process of its own (sys::AnswerInChild): a software OpenGL starts a thread per core and maps
// its compiler's libraries, neither of which would leave the game's process once they came into
// it. The answer is kept for later calls. Call it before SDL's video starts in this process.
OpenGlKind ProbeOpenGl();

// The name from an OpenGL's GL_RENDERER string.
OpenGlKind OpenGlKindOf(const char* renderer);

}  // namespace sys::sdl
