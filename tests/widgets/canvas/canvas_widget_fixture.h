#pragma once
// The fixture of the canvas widget tests: the canvas fixture (a 1024 x 768 overlay canvas,
// world units in pixels) with the game's content folder as the resources root, and the
// clip names played so far.

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/res/resources.h"
#include "tests/engine/canvas/canvas_fixture.h"
#include "tests/source_tree.h"

namespace canvas_widget_test {

class CanvasWidgetTest : public eng::CanvasTest {
 protected:
  CanvasWidgetTest() { eng::Resources::Of(rt()).SetRoot(tiara::source_tree::kContentDir); }

  std::vector<std::string> ClipsPlayed() {
    std::vector<std::string> out;
    for (const eng::SoundRecord& r : eng::AudioSystem::Of(rt()).Recorder().Plays()) out.push_back(r.clip);
    return out;
  }
  // How many log records read exactly `text`.
  std::size_t Logged(const std::string& text) {
    std::size_t n = 0;
    for (const eng::LogRecord& r : log().Records()) n += r.text == text;
    return n;
  }
};

}  // namespace canvas_widget_test
