/*
 * Opens an SDL window with an OpenGL 3.3 core context and owns both until destroyed. create works
 * in stages, and a stage that fails undoes the earlier ones itself, since the object whose
 * destructor would do so is made only after the last. The destructor releases context, window and
 * video subsystem in that order, the reverse of their making.
 */
#include "engine/render/gl_context.hpp"

#include <SDL.h>

#include "engine/render/screen.hpp"

namespace engine {

std::unique_ptr<GlContext> GlContext::create(int width, int height, bool visible, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<GlContext> {
    if (error) *error = why;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
  // SDL reads these attributes when it makes the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  const Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  SDL_Window* w = SDL_CreateWindow("Dunebrawl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
  if (!w) {
    // The error text is copied before the clean-up calls, which may replace it.
    const std::string why = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    const std::string why = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  std::unique_ptr<GlContext> ctx(new GlContext());
  ctx->window_ = w;
  ctx->context_ = c;
  SDL_GL_MakeCurrent(w, c);
  // The picture must be ready when read, not paced to a display.
  SDL_GL_SetSwapInterval(0);
  Screen::set_size(width, height);
  return ctx;
}

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // Pairs with the SDL_InitSubSystem in create; SDL counts these, so other users of video keep it.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::make_current() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }
void GlContext::swap() { SDL_GL_SwapWindow(window_); }

std::string GlContext::driver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace engine
