#pragma once
// The fixture of the corner menu tests: the widget fixture's run with an atlas of the menu's
// sprites (the main sprite 100 x 100 unless a test asks otherwise), a menu object under
// "UI Root" with a screen anchor, and a receiver that counts the menu's click messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tools.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/menus/vn_popup_menu.h"

namespace menu_test {

// Counts the click messages a menu sends and notes the current button of each.
class ClickReceiver : public eng::Component {
  ENG_COMPONENT(ClickReceiver, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<ClickReceiver>& b) { b.Method("OnMenuClick", &ClickReceiver::OnMenuClick); }
  void OnMenuClick(eng::Ref<eng::Object> menu) {
    eng::UiButton* current = eng::UiButton::Current(GetRuntime());
    clicks.push_back(current ? current->GetObject().GetName() : "");
    last_menu = menu;
  }
  std::vector<std::string> clicks;
  eng::Ref<eng::Object> last_menu;
};

class MenuTest : public widget_test::WidgetTest {
 protected:
  MenuTest() {
    rt().Types().Add<ClickReceiver>();
    atlas = eng::Atlas::Create(rt(), "Menu");
    for (const char* name : {"but_menu_open", "but_menu_close", "but_h0", "but_h1", "but_h2", "but_v0", "but_v1",
                             "but_ho0", "but_vo0", "but_vo1", "but_mic_o", "but_mic_mute", "but_more", "none"})
      atlas->AddSprite({name, 0, 0, 100, 100});
    receiver = rt().CreateObject("Receiver")->AddComponent<ClickReceiver>();
  }

  // A menu at that corner; `setup` fills the lists before it is built.
  template <class F>
  VnPopupMenu* Menu(eng::AnchorSide side, F&& setup) {
    eng::Object* o = eng::AddChild(rt(), &Root(), "Menu");
    o->AddComponent<eng::UiAnchor>()->side = side;
    auto* menu = o->AddComponent<VnPopupMenu>();
    menu->ButtonAtlas = atlas;
    menu->ButtonMain = "but_menu_open";
    menu->ClickTarget = &receiver->GetObject();
    menu->ClickTargetMethod = "OnMenuClick";
    setup(*menu);
    menu->InitPopupMenu();
    return menu;
  }
  VnPopupMenu* Menu(eng::AnchorSide side = eng::AnchorSide::BottomLeft) {
    return Menu(side, [](VnPopupMenu& m) {
      m.ButtonHorizontal = {"but_h0", "but_h1", "but_h2"};
      m.ButtonVertical = {"but_v0", "but_v1"};
    });
  }
  // Clicks a button of the menu as the toolkit does: it is the current button meanwhile.
  void Click(VnPopupMenu* menu, eng::Object* button) {
    eng::UiButton::SetCurrent(rt(), button->GetComponent<eng::UiButton>());
    menu->OnButtonClick();
    eng::UiButton::SetCurrent(rt(), nullptr);
  }
  static eng::Vec2 Place(const eng::Object* o) {
    const eng::Vec3 p = o->GetTransform().LocalPosition();
    return eng::Vec2(p.x, p.y);
  }

  eng::Atlas* atlas = nullptr;
  ClickReceiver* receiver = nullptr;
};

}  // namespace menu_test
