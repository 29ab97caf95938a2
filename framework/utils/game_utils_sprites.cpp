/*
 * Copies sprite widgets, moves them between parents and panels, and shifts their depths. A
 * widget's place in the hierarchy and the panel that draws it are set separately here, so code
 * that moves a sprite has to deal with both. ChangeWidget changes the panel alone.
 */
#include "framework/utils/game_utils_sprites.h"

#include <string>

#include "engine/core/check.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_tools.h"

namespace {

// Check messages are built even when the check passes, so a null object must give text here too.
std::string NameOf(const eng::Object* o) { return o ? "\"" + o->GetName() + "\"" : std::string("(none)"); }

}  // namespace

eng::UiSprite* GameUtilsSprites::CloneSprite(eng::UiSprite* source, eng::Object* parent, bool cloneCollider,
                                             bool useSameName) {
  if (!eng::Check(source != nullptr, "GameUtils.CloneSprite: no source sprite")) return nullptr;
  eng::Object& from = source->GetObject();
  eng::Runtime& rt = from.GetRuntime();
  eng::Object* holder = nullptr;
  if (parent) {
    holder = eng::AddChild(rt, parent, from.GetName());
  } else {
    // Beside the source, the local placement has to be copied; under a given parent it stays as
    // AddChild left it.
    holder = eng::AddChild(rt, from.Parent(), from.GetName());
    const eng::Transform& t = from.GetTransform();
    holder->GetTransform().SetLocalPosition(t.LocalPosition());
    holder->GetTransform().SetLocalRotation(t.LocalRotation());
    holder->GetTransform().SetLocalScale(t.LocalScale());
  }
  auto* clone = holder->AddComponent<eng::UiSprite>();
  if (!parent)
    if (eng::UiPanel* panel = source->Panel()) clone->SetPanel(panel);
  clone->SetAtlas(source->GetAtlas());
  clone->SetSpriteName(source->SpriteName());
  clone->type = source->type;
  clone->SetDepth(source->Depth());
  clone->SetEnabled(source->Enabled());
  clone->SetDimensions(source->Width(), source->Height());
  if (!useSameName) holder->SetName(from.GetName() + "(Clone)");

  // Tested after the enabled flag was copied, so the copy of a disabled sprite gets no box.
  if (cloneCollider && clone->IsActiveAndEnabled()) {
    auto* box = holder->AddComponent<eng::UiCollider>();
    if (const auto* source_box = from.GetComponent<eng::UiCollider>()) {
      clone->auto_resize_collider = source->auto_resize_collider;
      box->center = source_box->center;
      box->size = eng::Vec3(source_box->size.x, source_box->size.y, 0.0f);
    } else {
      clone->auto_resize_collider = true;
      box->FitToWidgets();
    }
  }
  return clone;
}

void GameUtilsSprites::AddChildToAnotherParent(eng::Object* node, eng::Object* parent, bool worldPosStay, int depth) {
  if (!eng::Check(node != nullptr, "GameUtils.AddChildToAnotherParent: no object to move")) return;
  // Returns before the sprite part, so an unchanged parent means that depth is not applied either.
  if (node->Parent() == parent) return;
  if (auto* sprite = node->GetComponent<eng::UiSprite>()) {
    const eng::UiWidget* parent_widget = parent ? parent->GetComponent<eng::UiWidget>() : nullptr;
    // A parent without a widget is only logged: the sprite still takes depth, and node is still
    // moved.
    if (eng::Check(parent_widget != nullptr, "GameUtils.AddChildToAnotherParent: the new parent " + NameOf(parent) +
                                                 " of the sprite " + NameOf(node) + " carries no widget"))
      if (eng::UiPanel* panel = parent_widget->Panel()) sprite->SetPanel(panel);
    sprite->SetDepth(depth);
  }
  node->SetParent(parent, worldPosStay);
}

void GameUtilsSprites::IncreaseZOrder(eng::Object* go, int ZOrder, bool isPositive) {
  if (!go) return;
  // One offset for the whole subtree keeps the order within it: depths 3 and 5 with ZOrder 10
  // become 13 and 15, or -7 and -5 when lowered.
  const int offset = isPositive ? ZOrder : -ZOrder;
  go->VisitSubtree([offset](eng::Object* o) {
    if (auto* widget = o->GetComponent<eng::UiWidget>()) widget->SetDepth(widget->Depth() + offset);
  });
}

void GameUtilsSprites::ChangeWidget(eng::Object* parent, eng::UiWidget* widget) {
  if (!eng::Check(parent && widget, "GameUtils.ChangeWidget: the parent or the widget is missing")) return;
  eng::UiPanel* panel = parent->GetComponent<eng::UiPanel>();
  if (!panel)
    if (const auto* parent_widget = parent->GetComponent<eng::UiWidget>()) panel = parent_widget->Panel();
  // The panel is also null when the parent's widget belongs to none; the widget then keeps its old
  // panel.
  if (!eng::Check(panel != nullptr, "GameUtils.ChangeWidget: " + NameOf(parent) + " has no panel and no widget"))
    return;
  widget->SetPanel(panel);
}
