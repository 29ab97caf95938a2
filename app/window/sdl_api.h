#pragma once
// SDL2, opened on demand: only `tiara window` needs a display, so the headless program does
// not load SDL and the fifty libraries behind it at every start.

#include <SDL2/SDL.h>

#include <string>

namespace tiara {

// The SDL functions the window uses, resolved from the system's libSDL2.
struct SdlApi {
  decltype(&SDL_Init) Init;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_GetWindowID) GetWindowID;
  decltype(&SDL_CreateRenderer) CreateRenderer;
  decltype(&SDL_DestroyRenderer) DestroyRenderer;
  decltype(&SDL_GetRendererOutputSize) GetRendererOutputSize;
  decltype(&SDL_CreateTexture) CreateTexture;
  decltype(&SDL_DestroyTexture) DestroyTexture;
  decltype(&SDL_LockTexture) LockTexture;
  decltype(&SDL_UnlockTexture) UnlockTexture;
  decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor;
  decltype(&SDL_RenderClear) RenderClear;
  decltype(&SDL_RenderCopy) RenderCopy;
  decltype(&SDL_RenderPresent) RenderPresent;
  decltype(&SDL_RenderReadPixels) RenderReadPixels;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_PushEvent) PushEvent;
  decltype(&SDL_PumpEvents) PumpEvents;
};

// The API, loaded once for the process; none with `error` set when libSDL2 or one of its
// functions is missing.
const SdlApi* LoadSdl(std::string& error);

}  // namespace tiara
