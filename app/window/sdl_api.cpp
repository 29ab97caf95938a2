/*
 * Fills a table of SDL function pointers by symbol name and hands it out through eng::LoadOnce.
 */
#include "app/window/sdl_api.h"

#include "engine/platform/dynamic_library.h"

namespace tiara {
namespace {

bool ResolveAll(eng::DynamicLibrary& lib, SdlApi& api, std::string& /*why*/) {
// One name gives both the symbol and the member: Init looks up "SDL_Init" and stores it in
// api.Init. A member added to SdlApi needs an entry in this list too, or nothing here sets its
// pointer.
#define TIARA_SDL(name) lib.Resolve("SDL_" #name, api.name)
  // The chain stops at the first symbol that fails, so a false result can leave the later members
  // unset.
  return TIARA_SDL(Init) && TIARA_SDL(Quit) && TIARA_SDL(GetError) && TIARA_SDL(SetHint) &&
         TIARA_SDL(GetCurrentVideoDriver) && TIARA_SDL(CreateWindow) && TIARA_SDL(DestroyWindow) &&
         TIARA_SDL(GetWindowID) && TIARA_SDL(CreateRenderer) && TIARA_SDL(DestroyRenderer) &&
         TIARA_SDL(GetRendererOutputSize) && TIARA_SDL(CreateTexture) && TIARA_SDL(DestroyTexture) &&
         TIARA_SDL(LockTexture) && TIARA_SDL(UnlockTexture) && TIARA_SDL(SetRenderDrawColor) &&
         TIARA_SDL(RenderClear) && TIARA_SDL(RenderCopy) && TIARA_SDL(RenderPresent) &&
         TIARA_SDL(RenderReadPixels) && TIARA_SDL(PollEvent) && TIARA_SDL(PushEvent) && TIARA_SDL(PumpEvents);
#undef TIARA_SDL
}

}  // namespace

const SdlApi* LoadSdl(std::string& error) { return eng::LoadOnce<SdlApi, ResolveAll>("libSDL2-2.0.so.0", error); }

}  // namespace tiara
