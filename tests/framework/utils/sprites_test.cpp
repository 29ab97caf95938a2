// Sprite-widget helpers of GameUtils: copies, moves between parents and panels, depth shifts.
#include <gtest/gtest.h>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"
#include "framework/utils/game_utils.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using eng::Vec3;

// Builds an atlas, a panel and an item with one sliced sprite, then checks how GameUtils clones
// that sprite, moves it and shifts its depth. A widget has two separate ties, its parent object
// and the panel it belongs to, and the tests check them one by one because a helper may change
// either without the other. The constructor gives the source values that differ from the defaults,
// so a copied property cannot be mistaken for a fresh one.
class Sprites : public eng::UiTest {
 protected:
  Sprites() {
    atlas = eng::Atlas::Create(rt(), "Tray");
    atlas->AddSprite({"icon_01", 0, 0, 64, 48});
    eng::Object* panel_object = eng::AddChild(rt(), &root_object(), "Panel");
    panel = panel_object->AddComponent<eng::UiPanel>();
    panel->SetDepth(3);
    holder = eng::AddChild(rt(), panel_object, "Item");
    // The offset and scale make local and world positions differ below this object, which the
    // moving test needs to tell which of the two was kept.
    holder->GetTransform().SetLocalPosition(Vec3(40, -20, 0));
    holder->GetTransform().SetLocalScale(Vec3(1.5f, 1.5f, 1));
    source = eng::AddSprite(holder, atlas, "icon_01", 7);
    source->GetObject().SetName("Icon");
    source->type = eng::SpriteType::Sliced;
    // Differs from the 64 by 48 of the atlas entry, so a clone that took its size from the atlas
    // would be noticed.
    source->SetDimensions(80, 60);
    source->GetTransform().SetLocalPosition(Vec3(5, 6, 0));
  }
  eng::Atlas* atlas;
  eng::UiPanel* panel;
  eng::Object* holder;
  eng::UiSprite* source;
};

TEST_F(Sprites, ACloneCopiesTheSpriteAndKeepsOrExtendsTheName) {
  eng::Object* drag_layer = eng::AddChild(rt(), &root_object(), "DragLayer");
  for (bool same_name : {true, false}) {
    // The third argument turns the collider off, which is why none is expected below. The clones
    // of the later tests leave it out and get one.
    eng::UiSprite* clone = GameUtils::CloneSprite(source, drag_layer, false, same_name);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetObject().GetName(), same_name ? "Icon" : "Icon(Clone)");
    EXPECT_EQ(clone->GetObject().Parent(), drag_layer);
    EXPECT_EQ(clone->GetAtlas(), atlas);
    EXPECT_EQ(clone->SpriteName(), "icon_01");
    EXPECT_EQ(clone->type, eng::SpriteType::Sliced);
    EXPECT_EQ(clone->Depth(), 7);
    EXPECT_EQ(clone->Width(), 80);
    EXPECT_EQ(clone->Height(), 60);
    EXPECT_EQ(clone->GetTransform().LocalPosition(), Vec3(0)) << "a new child of the given parent";
    EXPECT_EQ(clone->GetObject().GetComponent<eng::UiCollider>(), nullptr);
  }
}

TEST_F(Sprites, WithoutAParentTheCloneStandsBesideTheSourceInItsPanel) {
  // With no parent given, the clone goes under the source's own parent and keeps its local
  // position, whereas a clone under a given parent starts at zero.
  eng::UiSprite* clone = GameUtils::CloneSprite(source, nullptr);
  EXPECT_EQ(clone->GetObject().Parent(), holder);
  EXPECT_EQ(clone->GetTransform().LocalPosition(), Vec3(5, 6, 0));
  EXPECT_EQ(clone->Panel(), panel);
  EXPECT_EQ(clone->GetObject().Layer(), eng::LayerTable::kUI);
}

TEST_F(Sprites, ClonedCollidersFollowTheSourceBoxOrFitTheClone) {
  // No box on the source: the clone's own, fitted and resizing with it.
  eng::UiSprite* fitted = GameUtils::CloneSprite(source, holder);
  auto* box = fitted->GetObject().GetComponent<eng::UiCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(fitted->auto_resize_collider);
  EXPECT_EQ(box->size, Vec3(80, 60, 0));
  // Resizing after the cloning shows that the box keeps following the widget and was not just
  // measured once.
  fitted->SetDimensions(100, 30);
  EXPECT_EQ(box->size, Vec3(100, 30, 0));

  // A box on the source: its centre and size (depth 0) and its resize flag.
  auto* source_box = source->GetObject().AddComponent<eng::UiCollider>();
  source_box->center = Vec3(1, 2, 3);
  // A depth of 30 makes the flattening visible: the copied size ends in 0, while the centre keeps
  // its z of 3.
  source_box->size = Vec3(10, 20, 30);
  eng::UiSprite* copied = GameUtils::CloneSprite(source, holder);
  auto* copied_box = copied->GetObject().GetComponent<eng::UiCollider>();
  ASSERT_NE(copied_box, nullptr);
  EXPECT_EQ(copied_box->center, Vec3(1, 2, 3));
  EXPECT_EQ(copied_box->size, Vec3(10, 20, 0));
  EXPECT_FALSE(copied->auto_resize_collider);

  // A disabled source gives a disabled clone, which gets no box.
  source->SetEnabled(false);
  eng::UiSprite* off = GameUtils::CloneSprite(source, holder);
  EXPECT_FALSE(off->Enabled());
  EXPECT_EQ(off->GetObject().GetComponent<eng::UiCollider>(), nullptr);
}

TEST_F(Sprites, MovingUnderAnotherParentTakesItsWidgetsPanelAndTheDepth) {
  eng::Object* other_panel_object = eng::AddChild(rt(), &root_object(), "Bar");
  auto* other_panel = other_panel_object->AddComponent<eng::UiPanel>();
  auto* slot = eng::AddWidget<eng::UiWidget>(&root_object(), 0, "Slot");
  // The slot hangs under the root and not under Bar, so its panel is known only to the widget.
  // Searching upwards from the slot for a panel would not find this one.
  slot->SetPanel(other_panel);
  eng::Object* icon = &source->GetObject();
  const Vec3 world = icon->GetTransform().Position();

  // The depth of 50 is passed on purpose: if the call went on after finding the parent unchanged,
  // the sprite would lose its 7.
  GameUtils::AddChildToAnotherParent(icon, holder, true, 50);  // already its parent
  EXPECT_EQ(source->Depth(), 7) << "nothing changes, not even the depth";
  EXPECT_EQ(source->Panel(), panel);

  GameUtils::AddChildToAnotherParent(icon, &slot->GetObject(), true, 50);
  EXPECT_EQ(icon->Parent(), &slot->GetObject());
  EXPECT_EQ(source->Panel(), other_panel);
  EXPECT_EQ(source->Depth(), 50);
  // Compared with a tolerance, because keeping the world place means computing new local values
  // through the parents' scales.
  EXPECT_TRUE(eng::ApproxEqual(icon->GetTransform().Position(), world, 1e-5f));

  auto* back = eng::AddWidget<eng::UiWidget>(holder, 0, "Back");
  const Vec3 local = icon->GetTransform().LocalPosition();
  // Here the local values stay and the world place may change. No depth is passed, so the sprite
  // ends at 0 instead of keeping its 50.
  GameUtils::AddChildToAnotherParent(icon, &back->GetObject(), false);
  EXPECT_EQ(icon->GetTransform().LocalPosition(), local) << "local values kept";
  EXPECT_EQ(source->Panel(), panel);
  EXPECT_EQ(source->Depth(), 0);
}

TEST_F(Sprites, DepthShiftsReachTheWholeSubtreeInactivePartsIncluded) {
  auto* first = eng::AddWidget<eng::UiWidget>(holder, 5, "a");
  auto* second = eng::AddWidget<eng::UiWidget>(&first->GetObject(), 7, "b");
  second->GetObject().SetActive(false);
  // False subtracts: 5 becomes -95 and 7 becomes -93, so the widgets keep their order among
  // themselves.
  GameUtils::IncreaseZOrder(&first->GetObject(), 100, false);
  EXPECT_EQ(first->Depth(), -95);
  EXPECT_EQ(second->Depth(), -93);
  // Adding is the default. The holder has no widget of its own, yet everything below it moves: the
  // source from 7 to 8 and the first widget from -95 to -94.
  GameUtils::IncreaseZOrder(holder, 1);
  EXPECT_EQ(source->Depth(), 8);
  EXPECT_EQ(first->Depth(), -94);
}

TEST_F(Sprites, ChangingThePanelLeavesTheHierarchyAlone) {
  eng::Object* other = eng::AddChild(rt(), &root_object(), "Other");
  auto* other_panel = other->AddComponent<eng::UiPanel>();
  GameUtils::ChangeWidget(other, source);
  EXPECT_EQ(source->Panel(), other_panel);
  EXPECT_EQ(source->GetObject().Parent(), holder);
  // A parent without a panel lends the panel of its widget.
  auto* widget = eng::AddWidget<eng::UiWidget>(holder, 0, "w");
  GameUtils::ChangeWidget(&widget->GetObject(), source);
  EXPECT_EQ(source->Panel(), panel);
  // An object without panel or widget offers nothing to take over, so the call logs an error and
  // the sprite stays in the panel it had.
  GameUtils::ChangeWidget(eng::AddChild(rt(), nullptr, "bare"), source);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "\"bare\" has no panel and no widget"));
  EXPECT_EQ(source->Panel(), panel);
}

}  // namespace
