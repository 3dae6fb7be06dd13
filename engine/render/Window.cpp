/*
 * Opens an SDL window with a GL context, reports its size and state to Screen, and tears both down
 * again. Create tries GLES and then desktop GL through TryContext, makes the winning context
 * current, and only then queries GL strings and sets vsync, since both need a current context. A
 * process-wide generation counter lets owners of GPU objects tell whether the context they were
 * made in has since gone.
 */
#include "engine/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Shared by all windows and raised in the destructor. Holders remember the value and compare it
// later.
uint64_t gGeneration = 1;

// Makes a window and context of one kind, or returns false with window null and no context left
// behind, so the caller can try the other kind with the same variables.
bool TryContext(const WindowOptions& o, bool gles, SDL_Window*& window, SDL_GLContext& context) {
    // Clears what an earlier attempt set. SDL reads these attributes when it creates the window
    // and context, so they must be set before both.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // Together with the major version this asks for ES 3.0 or core 3.3.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                              o.height, flags);
    if (!window) {
        Log::Warning("Window: cannot open a ", gles ? "GLES 3.0" : "GL 3.3 core",
                     " window: ", SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Warning("Window: no ", gles ? "GLES 3.0" : "GL 3.3 core", " context: ", SDL_GetError());
        // The window was made for this kind of context, so the next attempt opens its own.
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

}  // namespace

uint64_t Window::contextGeneration() {
    return gGeneration;
}

std::unique_ptr<Window> Window::Create(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Window: SDL video did not start: ", SDL_GetError());
        return nullptr;
    }
    // Load the GL library once for the whole process. SDL would otherwise unload it with the last
    // window, tearing the driver down half way (its memory is then lost) and reloading it for the
    // next window.
    static bool glLoaded = false;
    // A null path picks the platform's default library. A failed load leaves the flag false, so
    // the next Create tries again.
    if (!glLoaded && SDL_GL_LoadLibrary(nullptr) == 0) glLoaded = true;
    std::unique_ptr<Window> w(new Window());
    SDL_Window* sw = nullptr;
    SDL_GLContext ctx = nullptr;
    // WAKEFLIP_GL=core skips GLES, to exercise the fallback on machines that have both.
    const char* force = std::getenv("WAKEFLIP_GL");
    bool skipGles = force && std::strcmp(force, "core") == 0;
    if (!skipGles && TryContext(o, true, sw, ctx)) {
        w->gles_ = true;
    } else if (TryContext(o, false, sw, ctx)) {
        w->gles_ = false;
        Log::Warning("Window: OpenGL ES 3.0 is not available; falling back to desktop GL 3.3 core");
    } else {
        Log::Error("Window: no usable GL context; cannot draw");
        // Balances the SDL_InitSubSystem above, which SDL counts. On success that count is
        // deliberately kept.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->window_ = sw;
    w->context_ = ctx;
    w->fullscreen_ = o.fullscreen;
    // glGetString returns null without a current context, which would leave both strings as "?".
    SDL_GL_MakeCurrent(sw, ctx);
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    w->version_ = str(GL_VERSION);
    w->renderer_ = str(GL_RENDERER);
    w->SetVsync(o.vsync);
    int dw = 0, dh = 0;
    // Screen works in pixels, so the drawable is measured instead of reusing the requested size in
    // points: 540 x 960 points at a scale of 2 give 1080 x 1920.
    w->GetDrawableSize(dw, dh);
    Screen::SetSize(dw, dh);
    Screen::SetFullScreen(o.fullscreen);
    float ddpi = 0;
    // When SDL cannot tell the density, Screen keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(sw), &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
    Log::Info("Window: ", dw, "x", dh, " pixels, ", w->version_, " (", w->renderer_, ")");
    return w;
}

Window::~Window() {
    // The context goes before the window it draws to, and the generation rises once its objects
    // are gone.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    ++gGeneration;
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video subsystem stays up with the GL library for the same reason it was loaded once.
}

void Window::GetDrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool f) {
    // On failure the early return leaves fullscreen_ and Screen as they were, so ToggleFullscreen
    // tries the same switch again next time.
    if (SDL_SetWindowFullscreen(window_, f ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: cannot ", f ? "enter" : "leave", " fullscreen: ", SDL_GetError());
        return;
    }
    fullscreen_ = f;
    Screen::SetFullScreen(f);
}

// SDL returns non-zero for an interval it cannot set, so -1 is followed by 1, and the warning
// appears only if both are refused. The setting applies to the current context.
void Window::SetVsync(bool v) {
    // Adaptive sync first where the driver has it, then plain vsync.
    if (v && SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)
        Log::Warning("Window: vsync is not available: ", SDL_GetError());
    if (!v) SDL_GL_SetSwapInterval(0);
    // Records what was asked for, even where the driver refused it.
    vsync_ = v;
}

}  // namespace engine
