#pragma once
// The fixture of the more-games and parental-gate tests: the framework on a scripted native
// layer (channel "KESU", English unless a test answers "chinese"), the game's content folder,
// a 1024 x 768 screen with an event system and an overlay canvas "Canvas" (world units are
// pixels), and helpers to tap canvas objects and read back the clips played.

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_types.h"
#include "engine/canvas/event_system.h"
#include "engine/input/input.h"
#include "engine/res/resources.h"
#include "services/more_game/more_game_types.h"
#include "tests/framework/framework_test_util.h"
#include "tests/source_tree.h"

namespace more_game_test {

class MoreGameTest : public framework_test::FrameworkTest {
 protected:
  MoreGameTest() {
    eng::RegisterCanvasTypes(rt().Types());
    eng::RegisterAudioTypes(rt().Types());
    RegisterMoreGameTypes(rt().Types());
    eng::Resources::Of(rt()).SetRoot(tiara::source_tree::kContentDir);
    layer->SetAnswer(1402, "english");
    layer->SetAnswer(126, "KESU");
    rt().CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
    eng::Object* o = rt().CreateObject("Canvas");
    o->AddComponent<eng::RectTransform>();
    canvas = o->AddComponent<eng::Canvas>();
  }

  eng::Input& in() { return rt().Service<eng::Input>(); }

  // The screen point at the middle of a canvas object's rectangle.
  static eng::Vec2 CentreOf(const eng::Object& o) {
    const auto corners = o.GetComponent<eng::RectTransform>()->GetWorldCorners();
    return eng::Vec2((corners[0] + corners[2]) * 0.5f);
  }
  // A tap on the object, and time for a press-and-release click to arrive (0.2 s after it).
  void TapOn(const eng::Object& o) {
    in().Tap(CentreOf(o));
    Frames(2);
    Advance(0.25f);
  }

  std::vector<std::string> ClipsPlayed() {
    std::vector<std::string> out;
    for (const eng::SoundRecord& r : eng::AudioSystem::Of(rt()).Recorder().Plays()) out.push_back(r.clip);
    return out;
  }

  eng::Canvas* canvas = nullptr;
};

}  // namespace more_game_test
