// Toolkit components read from content: fields by name, atlases by resource path, click
// lists bound to objects of the same file.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_types.h"
#include "ui_fixture.h"

namespace eng {
namespace {

// Resolves object paths of the "file" after every field was read, as a content reader does.
class FakeFile : public FieldContext {
 public:
  std::map<std::string, Object*> objects;
  void DeferObject(const std::string& path, std::function<void(Object*)> assign) override {
    deferred_.emplace_back(path, std::move(assign));
  }
  void Resolve() {
    for (auto& [path, assign] : deferred_) assign(objects.count(path) ? objects[path] : nullptr);
    deferred_.clear();
  }

 private:
  std::vector<std::pair<std::string, std::function<void(Object*)>>> deferred_;
};

// Sets every field of `json` on `c`; the first error, or empty.
std::string ReadFields(Component* c, const nlohmann::json& json, FieldContext& ctx) {
  for (auto& [name, value] : json.items()) {
    const FieldInfo* f = c->Type().FindField(name);
    if (!f) return "no field " + name;
    std::string error;
    if (!f->read(*c, value, ctx, error)) return name + ": " + error;
  }
  return {};
}

class ClickCounter : public Component {
  ENG_COMPONENT(ClickCounter, Component)
 public:
  int clicks = 0;
  static void Describe(TypeBuilder<ClickCounter>& b) { b.Method("OnButtonClick", &ClickCounter::OnButtonClick); }
  void OnButtonClick() { ++clicks; }
};

using ContentFields = UiTest;

// What content files rely on: each name makes a component of that very type, with the
// fields they set under those names (a sprite's include the widget's).
TEST_F(ContentFields, EachToolkitNameMakesItsOwnComponentWithTheFieldsContentSets) {
  RegisterUiTypes(rt().Types());
  struct Case {
    const char* name;
    const char* field;  // nullptr: the type sets nothing of its own from content
  };
  const Case cases[] = {{"UiRoot", "manualHeight"},    {"UiAnchor", "pixelOffset"},   {"UiCamera", "eventMask"},
                        {"UiCollider", nullptr},       {"UiPanel", "clipping"},       {"UiWidget", "depth"},
                        {"UiSprite", "spriteName"},    {"UiLabel", "fontSize"},       {"UiTexture", "width"},
                        {"UiButton", "onClick"},       {"UiProgressBar", "value"},    {"UiSlider", "value"},
                        {"UiScrollView", "movement"},  {"UiDragScrollView", "scrollView"},
                        {"SpringPosition", "target"},  {"SpringPanel", "strength"},   {"UiGrid", "cellWidth"}};
  for (const Case& c : cases) {
    Object* o = AddChild(rt(), &root_object(), c.name);
    Component* made = o->AddComponent(c.name);
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_EQ(made->Type().Name(), c.name);
    if (c.field) {
      EXPECT_NE(made->Type().FindField(c.field), nullptr) << c.name << "." << c.field;
    }
  }
  EXPECT_NE(rt().Types().Find("UiSprite")->FindField("color"), nullptr) << "a widget's fields reach the sprite";
}

TEST_F(ContentFields, ASpriteNamesItsAtlasByPathAndAButtonItsTargetByObject) {
  auto json = nlohmann::json::parse(R"({"sprites": [{"name": "ok", "width": 40, "height": 20}]})");
  rt().Service<AtlasLibrary>().Add("UI/Atlas/Main", Atlas::FromJson(rt(), json, "UI/Atlas/Main", "test"));
  RegisterUiTypes(rt().Types());
  Object* o = AddChild(rt(), &root_object(), "Ok");
  Component* sprite = o->AddComponent("UiSprite");
  Component* button = o->AddComponent("UiButton");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(button, nullptr);
  Object* menu = rt().CreateObject("Menu");
  auto* counter = menu->AddComponent<ClickCounter>();
  FakeFile file;
  file.objects["Menu"] = menu;
  EXPECT_EQ(ReadFields(sprite, nlohmann::json::parse(R"({"atlas": "UI/Atlas/Main", "spriteName": "ok", "depth": 3,
      "type": 3, "fillDirection": 0, "fillAmount": 0.5, "color": [1, 0, 0], "width": 40, "pivot": 0})"), file), "");
  EXPECT_EQ(ReadFields(button, nlohmann::json::parse(R"({"onClick": [{"target": "Menu", "method": "OnButtonClick"}]})"), file), "");
  file.Resolve();
  auto* s = static_cast<UiSprite*>(sprite);
  EXPECT_EQ(s->GetAtlasSprite()->width, 40);
  EXPECT_EQ(s->Depth(), 3);
  EXPECT_EQ(s->type, SpriteType::Filled);
  EXPECT_FLOAT_EQ(s->FillAmount(), 0.5f);
  EXPECT_EQ(s->GetColor(), Color::kRed);
  EXPECT_EQ(s->GetPivot(), Pivot::TopLeft);
  static_cast<UiButton*>(button)->OnClick();
  EXPECT_EQ(counter->clicks, 1);

  EXPECT_EQ(ReadFields(sprite, nlohmann::json::parse(R"({"atlas": "UI/Atlas/Other"})"), file),
            "atlas: no atlas at \"UI/Atlas/Other\"");
  EXPECT_EQ(ReadFields(button, nlohmann::json::parse(R"({"onClick": [{"target": "Menu"}]})"), file),
            "onClick: [0]: expected {\"target\": object path, \"method\": name}");
}

}  // namespace
}  // namespace eng
