#include "app/window/sdl_api.h"

#include <dlfcn.h>

namespace tiara {
namespace {

template <typename F>
bool Resolve(void* library, const char* name, F& into, std::string& error) {
  into = reinterpret_cast<F>(dlsym(library, name));
  if (!into) error = std::string("libSDL2 has no ") + name;
  return into != nullptr;
}

bool ResolveAll(void* lib, SdlApi& api, std::string& error) {
#define TIARA_SDL(name) Resolve(lib, "SDL_" #name, api.name, error)
  return TIARA_SDL(Init) && TIARA_SDL(Quit) && TIARA_SDL(GetError) && TIARA_SDL(SetHint) &&
         TIARA_SDL(GetCurrentVideoDriver) && TIARA_SDL(CreateWindow) && TIARA_SDL(DestroyWindow) &&
         TIARA_SDL(GetWindowID) && TIARA_SDL(CreateRenderer) && TIARA_SDL(DestroyRenderer) &&
         TIARA_SDL(GetRendererOutputSize) && TIARA_SDL(CreateTexture) && TIARA_SDL(DestroyTexture) &&
         TIARA_SDL(LockTexture) && TIARA_SDL(UnlockTexture) && TIARA_SDL(SetRenderDrawColor) && TIARA_SDL(RenderClear) &&
         TIARA_SDL(RenderCopy) && TIARA_SDL(RenderPresent) && TIARA_SDL(RenderReadPixels) &&
         TIARA_SDL(PollEvent) && TIARA_SDL(PushEvent) && TIARA_SDL(PumpEvents);
#undef TIARA_SDL
}

}  // namespace

const SdlApi* LoadSdl(std::string& error) {
  static SdlApi api;
  static std::string load_error;
  static const bool loaded = [] {
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      load_error = std::string("cannot load libSDL2 (") + (why ? why : "unknown reason") + ")";
      return false;
    }
    // The library stays loaded for the process: SDL keeps threads and handlers of its own.
    return ResolveAll(lib, api, load_error);
  }();
  if (!loaded) {
    error = load_error;
    return nullptr;
  }
  return &api;
}

}  // namespace tiara
