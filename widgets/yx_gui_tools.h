#pragma once
// YxGuiTools: static operations on the 2D widget toolkit shared by trays, menus and drag
// tools: the active UI root, buttons and sprites from an atlas, fading or tinting a whole
// subtree of widgets, depth shifts, atlas swaps, and two scroll-view moves. A subtree is the
// object and all below it, depth first in child order.
//
// The colour tweens started here are bound to their widget: a later fade or tint that stops
// the widget's tweens also stops a running fade-out, deactivation included, so a fade-in
// right after a fade-out leaves the widget shown.

#include <string>

#include "engine/math/color.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_root.h"

class YxGuiTools {
 public:
  YxGuiTools() = delete;

  // The UI root component of the active object named "UI Root"; none without one.
  static eng::UiRoot* GetActiveUIRoot();
  // The active object named "UI Root", or none.
  static eng::Object* GetActiveUIRootGameObject();

  // A button child named spriteName under parent: the button, its sprite (the colour
  // effect's target), a collider of the atlas sprite's pixel size, and a click binding of
  // (onClickTarget, onClickMethod) when a target is given.
  static eng::Object* AddButton(eng::Object* parent, eng::Atlas* atlas, const std::string& spriteName, int depth = 0,
                                eng::Component* onClickTarget = nullptr, const std::string& onClickMethod = {});
  // A pixel-perfect sprite child named spriteName under go.
  static eng::UiSprite* AddSprite(eng::Object* go, eng::Atlas* atlas, const std::string& spriteName, int depth = 0);
  // A sprite child under toParent with fromSprite's atlas, sprite, width and height, named as
  // fromSprite's object with "(Clone)" appended.
  static eng::UiSprite* CloneSprite(const eng::UiSprite* fromSprite, eng::Object* toParent, int depth = 0);

  // Fades every widget below an active go to transparent. With `inactive`, the one fade of the
  // first widget met going down through first children deactivates inActiveGo when it ends.
  static void FadeOutChildren(eng::Object* go, float time, bool stopAllAction, bool inactive, eng::Object* inActiveGo);
  static void FadeOutChildren(eng::Object* go, float time, bool stopAllAction = true, bool inactive = true);
  // With `active`, activates go (not its children); then fades every widget of the active
  // part of the subtree in from transparent.
  static void FadeInChildren(eng::Object* go, float time, bool stopAllAction = true, bool active = true);
  // Tweens the colour of every widget of the subtree (active or not) to color.
  static void TintToChildren(eng::Object* go, eng::Color color, float time);
  // Adds offset to the depth of every widget of the subtree (active or not).
  static void SetChildrenZOrder(eng::Object* go, int offset);

  // The scroll hint: shows the far end of the list at once, then springs back to the start
  // (after `delay` seconds when it is above 0.001).
  static void ScrollViewAutoScroll(eng::UiScrollView* scrollView, float strength = 5.0f, float delay = 0.0f);
  // Springs the content forward by boundSizePercent of its extent, never past its end.
  static void MoveScrollView(eng::UiScrollView* scrollView, float boundSizePercent = 1.0f, float strength = 5.0f);

  // Every sprite of the subtree whose sprite name the atlas holds switches to the atlas.
  static void ChangeChildrenUISpriteAtlas(eng::Object* go, eng::Atlas* atlas);
};
