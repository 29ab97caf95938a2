#pragma once
// Sprite-widget helpers of GameUtils: copies of sprites, moves between parents and panels,
// depth shifts over a subtree.

#include "engine/core/object.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"

class GameUtilsSprites {
 public:
  // A new sprite copying the source's atlas, sprite name, type, object name, depth, enabled
  // flag and size: on a new child of `parent`, or, without one, beside the source with its
  // local placement and in its panel. "(Clone)" is appended to the name unless useSameName.
  // With cloneCollider, an active copy gets a box: the source's (centre, size with depth 0,
  // auto-resize flag) when it has one, else one fitted to the copy that resizes with it.
  static eng::UiSprite* CloneSprite(eng::UiSprite* source, eng::Object* parent, bool cloneCollider = true,
                                    bool useSameName = true);
  // Re-parents `node` (keeping its world placement when worldPosStay); nothing when it is
  // already a child of `parent`. A sprite on `node` moves into the panel of the widget on
  // `parent` and takes the widget depth `depth`.
  static void AddChildToAnotherParent(eng::Object* node, eng::Object* parent, bool worldPosStay = true,
                                      int depth = 0);
  // Raises (or, when !isPositive, lowers) by ZOrder the depth of the widget of `go` and of
  // every object below it, inactive ones included.
  static void IncreaseZOrder(eng::Object* go, int ZOrder, bool isPositive = true);
  // Moves the widget's drawing, not its place in the hierarchy, into the panel on `parent`,
  // or else the panel of the widget on `parent`.
  static void ChangeWidget(eng::Object* parent, eng::UiWidget* widget);
};
