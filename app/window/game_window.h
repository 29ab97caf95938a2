#pragma once
// A desktop window that shows the game's frames and turns the mouse and keys into the
// phone's touches and keys. Needs a display; everything else of the game stays headless.

#include <memory>
#include <string>
#include <vector>

#include "app/window/letterbox.h"
#include "app/window/mouse_fingers.h"
#include "engine/render/image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tiara {

class InputQueue;
struct SdlApi;

struct WindowSpec {
  std::string title = "tiara";
  int screen_width = 1024;   // the game's screen, in pixels
  int screen_height = 768;
  float scale = 1.0f;        // the window's first size, as a multiple of the screen
  // The SDL render driver ("software" for pictures that tests can compare exactly); empty:
  // SDL's choice.
  std::string render_driver;
  // SDL's video driver by name; empty: SDL's choice among those that show a window on the
  // display named in DISPLAY or WAYLAND_DISPLAY.
  std::string video_driver;
};

class GameWindow {
 public:
  // None with `error` set (one line) when SDL is missing, there is no display, SDL cannot open
  // it, or the window cannot be made.
  static std::unique_ptr<GameWindow> Open(const WindowSpec& spec, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Shows a frame of the game's screen (RGB8 or RGBA8, rows bottom-up), scaled to the
  // window with its aspect kept; the bars around it are black.
  bool Present(const eng::Image& frame);
  // Handles the window's pending events: mouse and keys go to `input` (when given) as the
  // phone's touches and keys. False once the window has been closed.
  bool Pump(InputQueue* input);
  bool Closed() const { return closed_; }

  // What the window shows now, as a picture of its whole output (RGB8, rows bottom-up).
  eng::Image ReadBack() const;
  Letterbox Box() const;
  unsigned WindowId() const;
  const SdlApi& Api() const { return api_; }


 private:
  GameWindow(const SdlApi& api, const WindowSpec& spec) : api_(api), spec_(spec) {}
  void Handle(const SDL_Event& event, InputQueue* input);
  bool EnsureTexture(int width, int height);

  const SdlApi& api_;
  WindowSpec spec_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  std::unique_ptr<MouseFingers> fingers_;
  InputQueue* fingers_input_ = nullptr;
  // Ctrl, Shift and the others as the last key event left them (mouse events carry none).
  unsigned modifiers_ = 0;
  bool closed_ = false;
};

}  // namespace tiara
