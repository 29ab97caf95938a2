#pragma once
// The fixture of the widget tests: the framework on a scripted native layer, the game's
// content folder, a 1024 x 768 screen with a pixel-perfect "UI Root" (root-local (x, y)
// shows at screen (512 + x, 384 + y)), the sound player with a clip for every row of the
// sound table, and helpers to read back the sounds played by key.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/sound_template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/res/resources.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_types.h"
#include "framework/audio/yx_sound2d.h"
#include "tests/framework/framework_test_util.h"
#include "tests/source_tree.h"
#include "widgets/widget_types.h"

namespace widget_test {

class WidgetTest : public framework_test::FrameworkTest {
 protected:
  WidgetTest() {
    eng::RegisterUiTypes(rt().Types());
    RegisterWidgetTypes(rt().Types());
    eng::Resources::Of(rt()).SetRoot(tiara::source_tree::kContentDir);
    for (const SoundTemplate& row : SoundTemplate::Dic()) {
      std::size_t begin = 0;
      for (std::size_t end; (end = row.Name.find(':', begin)) != std::string::npos; begin = end + 1)
        AddClip("Audio/" + row.Name.substr(begin, end - begin));
      AddClip("Audio/" + row.Name.substr(begin));
    }
    YxSound2D::SetClipLoader([this](const std::string& path) -> eng::AudioClip* {
      auto it = clips.find(path);
      return it == clips.end() ? nullptr : it->second.Get();
    });
    library = MakeLibraryObject();
    library->AddComponent<YxSound2D>();
    ui_root = eng::CreateUiRoot(rt());
  }

  eng::Object& Root() { return ui_root->GetObject(); }
  eng::Input& in() { return rt().Service<eng::Input>(); }
  static eng::Vec2 At(float x, float y) { return eng::Vec2(512 + x, 384 + y); }

  // The sound keys played so far, in order.
  std::vector<std::string> SoundKeys() {
    std::vector<std::string> keys;
    for (const eng::SoundRecord& r : eng::AudioSystem::Of(rt()).Recorder().Plays())
      if (!r.key.empty()) keys.push_back(r.key);
    return keys;
  }
  std::size_t CountOfSound(const std::string& key) {
    std::size_t n = 0;
    for (const std::string& k : SoundKeys()) n += k == key;
    return n;
  }

  // How many log records read exactly `text`.
  std::size_t Logged(const std::string& text) {
    std::size_t n = 0;
    for (const eng::LogRecord& r : log().Records()) n += r.text == text;
    return n;
  }

  std::map<std::string, eng::Ref<eng::AudioClip>> clips;
  eng::Object* library = nullptr;
  eng::UiRoot* ui_root = nullptr;

 private:
  void AddClip(const std::string& path) { clips[path] = eng::AudioClip::Create(rt(), path, 1.0f); }
};

}  // namespace widget_test
