// Widgets, sprites and their geometry, atlases, panels, the helpers and drawing order.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "ui_fixture.h"

namespace eng {
namespace {

using Widgets = UiTest;

// A 256 x 128 sheet described by its size alone, with no picture behind it. The tests count on
// these numbers: "button" sits at x 0 with borders, so texture coordinates are easy to work out,
// and "star" has no border and an uneven 20 x 30 size, so a swapped width and height would show.
Atlas* MakeAtlas(Runtime& rt) {
  auto json = nlohmann::json::parse(R"({
    "texture": {"width": 256, "height": 128},
    "sprites": [
      {"name": "button", "x": 0, "y": 0, "width": 64, "height": 32, "border": [8, 4, 8, 4]},
      {"name": "star", "x": 64, "y": 0, "width": 20, "height": 30}
    ]})");
  // The second text is the name that later errors quote, as in "AddSprite: atlas "UI/Atlas/Main"
  // has no sprite"; the third is the file name that parse errors start with.
  return Atlas::FromJson(rt, json, "UI/Atlas/Main", "UI/Atlas/Main.atlas.json");
}

TEST_F(Widgets, AWidgetsRectangleHangsFromItsPivot) {
  struct Case {
    Pivot pivot;
    Rect rect;
  };
  // The pivot is the local origin and y grows upwards, so a rectangle's x and y give its lower
  // left corner. For a 100 x 40 widget, TopLeft puts that corner at (0, -40) and BottomRight at
  // (-100, 0).
  const Case cases[] = {{Pivot::Center, Rect(-50, -20, 100, 40)},
                        {Pivot::TopLeft, Rect(0, -40, 100, 40)},
                        {Pivot::BottomRight, Rect(-100, 0, 100, 40)},
                        {Pivot::Top, Rect(-50, -40, 100, 40)}};
  auto* w = AddWidget<UiWidget>(&root_object(), 0, "w");
  w->SetDimensions(100, 40);
  for (const Case& c : cases) {
    w->SetPivot(c.pivot);
    EXPECT_EQ(w->LocalRect(), c.rect) << int(c.pivot);
  }
  w->SetPivot(Pivot::BottomLeft);
  w->GetTransform().SetLocalPosition(Vec3(10, 20, 0));
  auto corners = w->WorldCorners();
  // Corner 2 is the top right one. With the pivot at the bottom left and the widget at (10, 20),
  // it lies at (10 + 100, 20 + 40) = (110, 60) from the root, which the fixture shows at 512 and
  // 384 plus that.
  Vec3 tr = ui_camera().WorldToScreenPoint(corners[2]);
  EXPECT_NEAR(tr.x, 512 + 110, 1e-2f);
  EXPECT_NEAR(tr.y, 384 + 60, 1e-2f);
  // Both a small positive size and a negative one are raised to the minimum of 2.
  w->SetDimensions(1, -5);
  EXPECT_EQ(w->Width(), 2);
  EXPECT_EQ(w->Height(), 2) << "a widget never collapses";
}

TEST_F(Widgets, AFillShowsItsShareOfTheSpriteInEveryDirection) {
  struct Case {
    FillDirection dir;
    float amount;
    bool invert;
    Vec2 probe;    // a local point (rectangle -50..50 x -50..50) that must be covered
    Vec2 outside;  // one that must not
  };
  // Radial fills go by angle; on a square the share of area matches at these amounts.
  const Case cases[] = {
      {FillDirection::Horizontal, 0.25f, false, {-40, 0}, {0, 0}},
      {FillDirection::Horizontal, 0.25f, true, {40, 0}, {0, 0}},
      {FillDirection::Vertical, 0.5f, false, {0, -20}, {0, 20}},
      {FillDirection::Vertical, 0.5f, true, {0, 20}, {0, -20}},
      {FillDirection::Radial360, 0.25f, false, {20, 20}, {-20, 20}},  // clockwise from the top
      {FillDirection::Radial360, 0.25f, true, {-20, 20}, {20, 20}},
      {FillDirection::Radial360, 0.625f, false, {-5, -40}, {-40, -5}},  // by angle: 225 degrees
      {FillDirection::Radial180, 0.5f, false, {-30, 10}, {30, 10}},   // from the left over the top
      {FillDirection::Radial180, 0.5f, true, {30, 10}, {-30, 10}},
      {FillDirection::Radial90, 0.5f, false, {-30, 30}, {30, -30}},   // about the bottom-left corner
      {FillDirection::Radial90, 0.5f, true, {30, -30}, {-30, 30}},
  };
  // A point is inside a triangle when its cross products with the three edges share a sign. Both
  // windings are accepted, so this tests coverage alone and the winding has its own check below. A
  // point on an edge counts as covered, so the table keeps its points clear of the fill's
  // boundaries.
  auto covers = [](const UiMesh& m, Vec2 p) {
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      Vec2 a(m.vertices[m.indices[i]].position), b(m.vertices[m.indices[i + 1]].position),
          c(m.vertices[m.indices[i + 2]].position);
      float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
      if ((d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0)) return true;
    }
    return false;
  };
  // No size is set here: the table's points and the area of 10000 rest on the default widget being
  // 100 x 100 about its centre.
  auto* s = AddWidget<UiSprite>(&root_object(), 0, "fill");
  s->type = SpriteType::Filled;
  for (const Case& c : cases) {
    s->fill_direction = c.dir;
    s->invert = c.invert;
    s->SetFillAmount(c.amount);
    UiMesh mesh;
    s->Fill(mesh);
    // Area catches overlapping or missing triangles that two sample points would not. At 0.625 the
    // expected area is 6250: the sweep ends at 225 degrees, exactly on the bottom left corner, so
    // it covers five of the square's eight equal 45 degree wedges.
    EXPECT_NEAR(mesh.Area(), 10000.0f * c.amount, 1.0f) << int(c.dir) << " " << c.amount << " " << c.invert;
    EXPECT_TRUE(covers(mesh, c.probe)) << int(c.dir) << " " << c.invert;
    EXPECT_FALSE(covers(mesh, c.outside)) << int(c.dir) << " " << c.invert;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
           d = mesh.vertices[mesh.indices[i + 2]].position;
      // The small tolerance lets triangles of no area through.
      EXPECT_LE(Cross(b - a, d - a).z, 1e-3f) << "triangles face the camera (clockwise)";
    }
  }
  // An empty fill must give no vertices at all, not a mesh of flat triangles.
  s->SetFillAmount(0);
  UiMesh none;
  s->Fill(none);
  EXPECT_EQ(none.VertexCount(), 0);
  // Amounts above 1 are held at 1.
  s->SetFillAmount(7);
  EXPECT_EQ(s->FillAmount(), 1.0f);
}

TEST_F(Widgets, SlicedSpritesKeepTheirBordersAndTiledOnesRepeatTheSprite) {
  Atlas* atlas = MakeAtlas(rt());
  auto* s = AddWidget<UiSprite>(&root_object(), 0, "panel");
  s->SetAtlas(atlas);
  s->SetSpriteName("button");
  s->type = SpriteType::Sliced;
  s->SetDimensions(200, 100);
  UiMesh mesh;
  s->Fill(mesh);
  // The borders cut the rectangle into 3 x 3 pieces, and each piece has four vertices of its own,
  // so neighbours share none. Vertex 4 therefore starts the second piece, at -100 + 8 = -92.
  EXPECT_EQ(mesh.VertexCount(), 9 * 4);
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -100);
  EXPECT_FLOAT_EQ(mesh.vertices[4].position.x, -92) << "the left border stays 8 pixels wide";
  // "button" starts at x 0 of a texture 256 wide, so the 8 pixel border ends at 8 / 256.
  EXPECT_NEAR(mesh.vertices[4].uv.x, 8.0f / 256.0f, 1e-6f);
  EXPECT_NEAR(mesh.Area(), 20000, 1e-2f);
  s->fill_center = false;
  // Emptied between fills so that the counts below describe a single fill.
  mesh.Clear();
  s->Fill(mesh);
  EXPECT_EQ(mesh.VertexCount(), 8 * 4);
  // fill_center is still false from the step above; the full area expected below shows that it
  // does not affect tiling.
  s->type = SpriteType::Tiled;
  s->SetDimensions(100, 40);
  mesh.Clear();
  s->Fill(mesh);
  // Across, 100 takes one tile of 64 and one cut to 36; upwards, 40 takes one of 32 and one cut to
  // 8. Cutting the last tiles keeps the area at 100 x 40 = 4000.
  EXPECT_EQ(mesh.VertexCount(), 2 * 2 * 4) << "64 x 32 tiles over 100 x 40";
  EXPECT_NEAR(mesh.Area(), 4000, 1e-2f);
}

TEST_F(Widgets, PixelPerfectTakesTheSpritesSizeAndAddSpriteNamesTheChild) {
  Atlas* atlas = MakeAtlas(rt());
  UiSprite* s = AddSprite(&root_object(), atlas, "star", 4);
  EXPECT_EQ(s->GetObject().GetName(), "star");
  EXPECT_EQ(s->Depth(), 4);
  EXPECT_EQ(s->Width(), 20);
  EXPECT_EQ(s->Height(), 30);
  EXPECT_EQ(s->GetObject().Layer(), LayerTable::kUI);
  // "star" has no borders, so it is the sprite type, not the atlas entry, that makes
  // MakePixelPerfect leave the size alone.
  s->type = SpriteType::Sliced;
  s->SetDimensions(300, 300);
  s->MakePixelPerfect();
  EXPECT_EQ(s->Width(), 300) << "sliced sprites keep their size";
  AddSprite(&root_object(), atlas, "nope");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "AddSprite: atlas \"UI/Atlas/Main\" has no sprite \"nope\""));
  auto* t = AddWidget<UiTexture>(&root_object(), 0, "tex");
  t->SetTexture(TextureRef{{}, 64, 48});
  // Half the texture's width is shown, so the pixel-perfect size is 64 x 0.5 = 32 by 48 x 1 = 48.
  // It comes from the size stored in the reference, as no asset is set.
  t->uv_rect = Rect(0, 0, 0.5f, 1);
  t->MakePixelPerfect();
  EXPECT_EQ(t->Width(), 32);
  EXPECT_EQ(t->Height(), 48);
}

TEST_F(Widgets, AtlasesListSpritesInOrderAndReportBadFilesByField) {
  Atlas* atlas = MakeAtlas(rt());
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->FirstSprite()->name, "button");
  EXPECT_EQ(atlas->GetSprite("star")->height, 30);
  EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
  EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"button", "star"}));
  struct Case {
    const char* json;
    const char* error;
  };
  // One bad entry rejects the whole atlas, even when the sprites before it are good, as in the
  // duplicate name case. Some expected texts leave out the leading file name, so they match only
  // part of the message.
  const Case cases[] = {
      {R"([1])", "a.json: an atlas must be a JSON object"},
      {R"({"sprites": {}})", "a.json: sprites: expected an array"},
      {R"({"sprites": [{"name": "x", "width": 4}]})", "a.json: sprites[0]: \"x\": height: missing"},
      {R"({"sprites": [{"name": "x", "width": -4, "height": 2}]})", "sprites[0]: \"x\": width: expected a whole number"},
      {R"({"sprites": [{"width": 4, "height": 2}]})", "sprites[0]: name: expected a non-empty text"},
      {R"({"sprites": [{"name": "x", "width": 4, "height": 2, "border": [1, 2]}]})", "\"x\": border: expected an array of 4 numbers"},
      {R"({"sprites": [{"name": "x", "width": 1, "height": 1}, {"name": "x", "width": 1, "height": 1}]})",
       "sprites[1]: a second sprite named \"x\""},
      {R"({"texture": {"width": 4}, "sprites": []})", "a.json: texture: height: missing"},
  };
  for (const Case& c : cases) {
    // Without this, an error left by an earlier case could satisfy the check for a later one.
    log().Clear();
    EXPECT_EQ(Atlas::FromJson(rt(), nlohmann::json::parse(c.json), "a", "a.json"), nullptr) << c.json;
    EXPECT_TRUE(log().Contains(LogLevel::Error, c.error)) << c.json;
  }
}

// AddSprite replaces a sprite of the same name, whereas FromJson refuses a file that repeats one.
// A replacement keeps its place in the list, so "button" stays first and "new" stays third.
TEST_F(Widgets, AddingASpriteOfANameTheAtlasHasReplacesItInItsPlace) {
  Atlas* atlas = MakeAtlas(rt());
  ASSERT_NE(atlas, nullptr);
  atlas->AddSprite(AtlasSprite{"new", 1, 2, 3, 4});
  atlas->AddSprite(AtlasSprite{"button", 5, 6, 7, 8});
  atlas->AddSprite(AtlasSprite{"new", 9, 10, 11, 12});
  EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"button", "star", "new"}));
  EXPECT_EQ(atlas->GetSprite("button")->x, 5);
  EXPECT_EQ(atlas->GetSprite("star")->height, 30);
  EXPECT_EQ(atlas->GetSprite("new")->x, 9);
  // The lookup by name hands out the list's own element, not a separate copy.
  EXPECT_EQ(atlas->GetSprite("new"), &atlas->Sprites()[2]);

  Atlas* made = Atlas::Create(rt(), "made");
  // The names repeat after 200, so sprites 200 to 299 overwrite "s0" to "s99": "s7" ends with x
  // 207, while "s150" is written once and keeps 150. The many additions check that lookups still
  // agree with the list as it grows.
  for (int i = 0; i < 300; ++i) made->AddSprite(AtlasSprite{"s" + std::to_string(i % 200), i, 0, 1, 1});
  ASSERT_EQ(made->Sprites().size(), 200u);
  EXPECT_EQ(made->GetSprite("s7")->x, 207);
  EXPECT_EQ(made->GetSprite("s150")->x, 150);
  EXPECT_EQ(made->Sprites()[7].name, "s7");
  EXPECT_EQ(made->GetSprite("s200"), nullptr);
}

TEST_F(Widgets, AWidgetCanDrawInAnotherPanelWithoutMovingInTheHierarchy) {
  Object* page = AddChild(rt(), &root_object(), "page");
  auto* page_panel = page->AddComponent<UiPanel>();
  page_panel->SetDepth(1);
  page_panel->SetAlpha(0.5f);
  Object* top = AddChild(rt(), &root_object(), "top");
  auto* top_panel = top->AddComponent<UiPanel>();
  top_panel->SetDepth(9);
  auto* icon = AddWidget<UiWidget>(page, 3, "icon");
  icon->SetAlpha(0.5f);
  EXPECT_EQ(icon->Panel(), page_panel);
  // The widget's own alpha times its panel's: 0.5 x 0.5.
  EXPECT_FLOAT_EQ(icon->FinalAlpha(), 0.25f);
  icon->SetPanel(top_panel);
  EXPECT_EQ(icon->Panel(), top_panel);
  EXPECT_EQ(icon->GetObject().Parent(), page);
  // The panel's depth comes first, then the widget's own, which the change of panel leaves at 3.
  EXPECT_EQ(icon->GetDrawDepth(), (DrawDepth{9, 3}));
  // Null clears the override, and the widget goes back to the panel it sits under in the
  // hierarchy.
  icon->SetPanel(nullptr);
  EXPECT_EQ(icon->Panel(), page_panel);
}

TEST_F(Widgets, DrawOrderFollowsPanelDepthThenPanelThenWidgetDepth) {
  Object* back = AddChild(rt(), &root_object(), "back");
  back->AddComponent<UiPanel>()->SetDepth(0);
  Object* front = AddChild(rt(), &root_object(), "front");
  front->AddComponent<UiPanel>()->SetDepth(5);
  // The lowest widget depth of all still draws last, because its panel's depth of 5 outranks the
  // other's 0. Among equals, "b2" comes before "b2-later" as it was added first.
  AddWidget<UiWidget>(front, -3, "f-3");
  AddWidget<UiWidget>(back, 100, "b100");
  AddWidget<UiWidget>(back, 2, "b2");
  AddWidget<UiWidget>(back, 2, "b2-later");
  AddWidget<UiWidget>(front, 1, "hidden")->GetObject().SetActive(false);
  auto* disabled = AddWidget<UiWidget>(front, 1, "disabled");
  disabled->SetEnabled(false);
  std::string order;
  for (UiWidget* w : DrawOrder(rt())) order += w->GetObject().GetName() + " ";
  EXPECT_EQ(order, "b2 b2-later b100 f-3 ");
}

TEST_F(Widgets, TheHelpersAttachResetMeasureAndShiftDepths) {
  Object* parent = AddChild(rt(), &root_object(), "parent");
  Object* loose = rt().CreateObject("loose");
  Object* grandchild = rt().CreateObject("grandchild", loose);
  // A layer unlike the parent's, so that a change passed down to grandchildren would show.
  grandchild->SetLayer(3);
  loose->GetTransform().SetLocalPosition(Vec3(5, 5, 5));
  loose->GetTransform().SetLocalScale(Vec3(3));
  // This form of AddChild attaches an existing object: it clears the local position and scale and
  // hands on the parent's layer.
  AddChild(parent, loose);
  EXPECT_EQ(loose->Parent(), parent);
  EXPECT_EQ(loose->GetTransform().LocalPosition(), Vec3(0));
  EXPECT_EQ(loose->GetTransform().LocalScale(), Vec3(1));
  EXPECT_EQ(loose->Layer(), LayerTable::kUI);
  EXPECT_EQ(grandchild->Layer(), 3) << "only the child takes the layer";

  auto* a = AddWidget<UiWidget>(parent, 1, "a");
  a->SetDimensions(100, 50);
  auto* b = AddWidget<UiWidget>(parent, 2, "b");
  b->SetDimensions(20, 20);
  b->GetTransform().SetLocalPosition(Vec3(200, 0, 0));
  b->GetObject().SetActive(false);
  Bounds active = CalculateRelativeWidgetBounds(parent->GetTransform(), *parent);
  EXPECT_NEAR(active.Size().x, 100, 1e-3f);
  // With inactive widgets included, "a" spans -50 to 50 and "b", 20 wide at x 200, spans 190 to
  // 210, giving -50 to 210 together. "loose" is also below the parent but has no widget, so it
  // adds nothing.
  Bounds all = CalculateRelativeWidgetBounds(parent->GetTransform(), *parent, true);
  EXPECT_NEAR(all.Min().x, -50, 1e-3f);
  EXPECT_NEAR(all.Max().x, 210, 1e-3f);
  EXPECT_EQ(CalculateRelativeWidgetBounds(parent->GetTransform(), *loose).Size(), Vec3(0)) << "no widget: zero bounds";

  AdjustDepth(parent, 10);
  EXPECT_EQ(a->Depth(), 11);
  EXPECT_EQ(b->Depth(), 12) << "inactive widgets too";

  // Set before the resize below, since it is the resize that carries the new size over to the
  // collider.
  a->auto_resize_collider = true;
  auto* col = AddWidgetCollider(&a->GetObject());
  a->SetDimensions(60, 30);
  EXPECT_EQ(col->size, Vec3(60, 30, 0));
}

TEST_F(Widgets, ACollidersBoxFitsItsOwnWidgetOrEveryWidgetBelowIt) {
  auto* button = AddWidget<UiWidget>(&root_object(), 0, "button");
  button->SetDimensions(100, 100);
  auto* label = AddWidget<UiWidget>(&button->GetObject(), 1, "label");
  label->SetDimensions(300, 20);
  label->GetObject().SetActive(false);
  auto* col = button->GetObject().AddComponent<UiCollider>();
  col->FitToWidgets();
  EXPECT_EQ(col->size, Vec3(100, 100, 0)) << "the object's own widget";
  // The label is centred on the button, so the two together span 300 across, from the label, and
  // 100 upwards, from the button.
  col->FitToAllWidgets();
  EXPECT_NEAR(col->size.x, 300, 1e-3f) << "the inactive label below it counts too";
  EXPECT_NEAR(col->size.y, 100, 1e-3f);
}

}  // namespace
}  // namespace eng
