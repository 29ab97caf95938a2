#pragma once
// `tiara window`: the game in a desktop window, played with the mouse and keys on a clock
// that follows real time, or a scenario played in it at real speed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tiara {

class GameWindow;

struct WindowOptions {
  std::filesystem::path content_dir;
  std::string data;     // the persistent data folder; empty: a fresh temporary one
  std::string script;   // a scenario to play in the window; empty: play by hand
  std::string trace;    // the event trace as JSON lines, when given
  std::string shots;    // where a script's `shot` writes (default: the data folder)
  float scale = 1.0f;   // the window's first size, as a multiple of the game's screen
  int fps = 60;         // frames shown a second (the game's frames stay 1/60 s)
  std::uint64_t seed = 1;
  std::string render_driver;  // SDL's render driver; empty: SDL's choice
  // Called on the window's thread after each frame it shows (a test reads the window back).
  std::function<void(const GameWindow&)> shown;
};

// The exit status: 0 when played to the end (a script: every expectation held), 1 when an
// expectation failed or the window was closed before the script's end, 2 for bad arguments
// or no display.
int WindowCommand(const WindowOptions& options);

}  // namespace tiara
