#include "app/window/game_window.h"

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/window/sdl_api.h"
#include "app/window/input_queue.h"
#include "engine/input/input.h"

namespace tiara {
namespace {

// The display named in the environment; empty when none is.
std::string DisplayName() {
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

// SDL's drivers that draw into memory only: where it cannot reach the display, SDL falls back
// to one of them, and the window would be nowhere to see.
bool DrawsNowhere(const char* driver) {
  if (!driver) return true;
  for (const char* headless : {"offscreen", "dummy", "evdev"})
    if (std::strcmp(driver, headless) == 0) return true;
  return false;
}

bool DriverAskedFor() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && *asked;
}

int GameKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return eng::key::kBack;
    case SDLK_AC_BACK: return eng::key::kBack;
    case SDLK_F1: return eng::key::kMenu;
    case SDLK_MENU: return eng::key::kMenu;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSpec& spec, std::string& error) {
  const std::string display = DisplayName();
  if (display.empty()) {
    error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  const SdlApi* api = LoadSdl(error);
  if (!api) return nullptr;
  api->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Hints outlive SDL_Quit: a window asking for no driver must not get the last one's.
  auto hint = [&](const char* name, const std::string& value) {
    api->SetHint(name, value.empty() ? nullptr : value.c_str());
  };
  hint(SDL_HINT_RENDER_DRIVER, spec.render_driver);
  hint(SDL_HINT_VIDEODRIVER, spec.video_driver);
  // The game has no sound device of its own; the window needs only video and events.
  if (api->Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = "cannot open the display " + display + " (" + api->GetError() + ")";
    return nullptr;
  }
  if (spec.video_driver.empty() && !DriverAskedFor() && DrawsNowhere(api->GetCurrentVideoDriver())) {
    api->Quit();
    error = "cannot open the display " + display + " (SDL reaches no screen there)";
    return nullptr;
  }
  std::unique_ptr<GameWindow> window(new GameWindow(*api, spec));
  const int width = std::max(1, int(float(spec.screen_width) * spec.scale + 0.5f));
  const int height = std::max(1, int(float(spec.screen_height) * spec.scale + 0.5f));
  window->window_ = api->CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, SDL_WINDOW_RESIZABLE);
  if (window->window_)
    window->renderer_ = api->CreateRenderer(window->window_, -1, 0);
  if (!window->renderer_) {
    error = std::string("cannot make the window (") + api->GetError() + ")";
    return nullptr;
  }
  return window;
}

GameWindow::~GameWindow() {
  if (texture_) api_.DestroyTexture(texture_);
  if (renderer_) api_.DestroyRenderer(renderer_);
  if (window_) api_.DestroyWindow(window_);
  api_.Quit();
}

bool GameWindow::EnsureTexture(int width, int height) {
  if (texture_ && texture_width_ == width && texture_height_ == height) return true;
  if (texture_) api_.DestroyTexture(texture_);
  texture_ = api_.CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  texture_width_ = texture_ ? width : 0;
  texture_height_ = texture_ ? height : 0;
  return texture_ != nullptr;
}

Letterbox GameWindow::Box() const {
  int w = 0, h = 0;
  api_.GetRendererOutputSize(renderer_, &w, &h);
  return FitScreen(spec_.screen_width, spec_.screen_height, w, h);
}

unsigned GameWindow::WindowId() const { return api_.GetWindowID(window_); }

bool GameWindow::Present(const eng::Image& frame) {
  if (frame.Empty() || !EnsureTexture(frame.Width(), frame.Height())) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (api_.LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  // One pass: the frame's rows run bottom-up and the window's top-down, and the texture is
  // in the display's own four-byte form, so the copy to the window needs no conversion.
  const int channels = frame.Channels();
  for (int y = 0; y < frame.Height(); ++y) {
    const std::uint8_t* in = frame.Row(frame.Height() - 1 - y);
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + std::size_t(y) * pitch);
    for (int x = 0; x < frame.Width(); ++x, in += channels)
      out[x] = 0xFF000000u | (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
  }
  api_.UnlockTexture(texture_);
  const Letterbox box = Box();
  const SDL_Rect target{box.x, box.y, box.width, box.height};
  int width = 0, height = 0;
  api_.GetRendererOutputSize(renderer_, &width, &height);
  if (box.width != width || box.height != height) {  // black bars beside the picture
    api_.SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    api_.RenderClear(renderer_);
  }
  api_.RenderCopy(renderer_, texture_, nullptr, &target);
  api_.RenderPresent(renderer_);
  return true;
}

bool GameWindow::Pump(InputQueue* input) {
  if (input != fingers_input_) {
    fingers_.reset();
    fingers_input_ = input;
    if (input)
      fingers_ = std::make_unique<MouseFingers>(*input, eng::Vec2(spec_.screen_width, spec_.screen_height));
  }
  SDL_Event event;
  while (api_.PollEvent(&event)) Handle(event, input);
  if (fingers_) fingers_->Flush();
  return !closed_;
}

void GameWindow::Handle(const SDL_Event& event, InputQueue* input) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      // Losing the window while a button is held lifts the finger where it was.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && fingers_) fingers_->Cancel();
      return;
    default: break;
  }
  if (!input) return;
  const Letterbox box = Box();
  auto at = [&](int x, int y, bool clamp) {
    return WindowToScreen(box, spec_.screen_width, spec_.screen_height, float(x) + 0.5f, float(y) + 0.5f, clamp);
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      // A press on the black bars beside the picture touches nothing.
      if (auto p = at(event.button.x, event.button.y, false))
        fingers_->Press(*p, (modifiers_ & KMOD_CTRL) != 0);
      return;
    case SDL_MOUSEMOTION:
      // Only a drag moves the finger: the pointer passing over the window (or the window
      // appearing under it) is no touch.
      if (!(event.motion.state & SDL_BUTTON_LMASK)) return;
      if (auto p = at(event.motion.x, event.motion.y, true)) fingers_->Move(*p);
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      if (auto p = at(event.button.x, event.button.y, true)) fingers_->Release(*p);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      modifiers_ = event.key.keysym.mod;
      if (event.key.repeat) return;
      const int code = GameKey(event.key.keysym.sym);
      if (!code) return;
      if (event.type == SDL_KEYDOWN)
        input->PressKey(code);
      else
        input->ReleaseKey(code);
      return;
    }
    default: return;
  }
}

eng::Image GameWindow::ReadBack() const {
  int w = 0, h = 0;
  api_.GetRendererOutputSize(renderer_, &w, &h);
  eng::Image picture(w, h, eng::PixelFormat::RGB8);
  std::vector<std::uint8_t> rows(std::size_t(w) * h * 3);
  if (w > 0 && h > 0 && api_.RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rows.data(), w * 3) == 0)
    for (int y = 0; y < h; ++y) std::memcpy(picture.Row(h - 1 - y), &rows[std::size_t(y) * w * 3], std::size_t(w) * 3);
  return picture;
}

}  // namespace tiara
