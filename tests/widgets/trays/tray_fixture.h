#pragma once
// The fixture of the tray tests: the widget fixture's screen and root, the content's item
// template "UI/Prefabs/Tray/ScrollItem", a table of tray-item records made by each test, and a
// page to put items on: "Pages" (a panel) holding "Page" (a clipping panel with a vertical
// scroll view), at root-local (0, 0).

#include <string>
#include <vector>

#include "catalogue/scroll_item_template.h"
#include "engine/platform/preferences.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_tools.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/trays/scroll_item.h"

namespace tray_test {

inline constexpr const char* kItemTemplate = "UI/Prefabs/Tray/ScrollItem";

class TrayTest : public widget_test::WidgetTest {
 protected:
  TrayTest() {
    eng::Object* pages_object = eng::AddChild(rt(), &Root(), "Pages");
    pages_object->AddComponent<eng::UiPanel>()->SetDepth(6);
    pages = pages_object;
    NewPage();
  }

  // A fresh "Page" in place of the old one (a drag on an item scrolls its page away).
  void NewPage() {
    if (page) rt().DestroyImmediate(page);
    page = eng::AddChild(rt(), pages, "Page");
    auto* panel = page->AddComponent<eng::UiPanel>();
    panel->SetDepth(3);
    page_view = page->AddComponent<eng::UiScrollView>();
    page_view->movement = eng::ScrollMovement::Vertical;
  }

  // A record of `type` numbered n: key type_NN, icon the content atlas's "Icon_brow_NN".
  static ScrollItemTemplate Record(const std::string& type, int n, bool canDrag = true) {
    ScrollItemTemplate r;
    r.key = type + "_" + (n < 10 ? "0" : "") + std::to_string(n);
    r.Type = type;
    r.CanDrag = canDrag;
    r.Icon = std::string("Icon_brow_") + (n < 10 ? "0" : "") + std::to_string(n);
    r.IconDrag = r.Icon;
    return r;
  }

  const ScrollItemTemplate& Add(ScrollItemTemplate r) { return table.Add(std::move(r)); }

  eng::Preferences& prefs() { return *rt().GetServices().Find<eng::Preferences>(); }

  // A drag of the finger from `from` through `path` (one frame a point), released at the end.
  void Pull(eng::Vec2 from, const std::vector<eng::Vec2>& path, bool release = true) {
    in().PressTouch(0, from);
    Frames(1);
    for (eng::Vec2 p : path) {
      in().MoveTouch(0, p);
      Frames(1);
    }
    if (!release) return;
    in().ReleaseTouch(0);
    Frames(1);
  }

  CatalogueTable<ScrollItemTemplate> table{"TestRecords"};
  eng::Object* pages = nullptr;
  eng::Object* page = nullptr;
  eng::UiScrollView* page_view = nullptr;
};

}  // namespace tray_test
