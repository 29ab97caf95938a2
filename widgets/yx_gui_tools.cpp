/*
 * Builds widgets from an atlas and runs timed effects over widget subtrees and scroll views. Fades
 * and tints share one path: WidgetOf finds the widget, StopTweensOf clears its earlier tweens, and
 * ColorTween starts a new one targeted at it. The class keeps no state of its own; what links one
 * call to the next is that tween target. Callbacks that run later hold a Ref and test it first,
 * since the object may be gone by then. The scroll helpers reset the view before measuring, so
 * positions count from the start of the list.
 */
#include "widgets/yx_gui_tools.h"

#include <algorithm>

#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_springs.h"
#include "engine/ui/ui_tools.h"
#include "framework/app/framework_runtime.h"
#include "framework/utils/active_ui_root.h"

namespace {

eng::UiWidget* WidgetOf(const eng::Object* o) { return o->GetComponent<eng::UiWidget>(); }

// Stops the tweens bound to the widget, without completing them.
void StopTweensOf(eng::UiWidget* w) { eng::TweenManager::Of(w->GetRuntime()).Kill(w, eng::TweenMatch::Target); }

// A colour tween bound to the widget (see the header); it stops changing anything once the
// widget is gone.
eng::Tween& ColorTween(eng::UiWidget* w, eng::Color end, float time) {
  // Both lambdas keep this Ref instead of the raw pointer, because the tween can outlive the
  // widget.
  eng::Ref<eng::UiWidget> ref(w);
  eng::Tween& tween = eng::TweenManager::Of(w->GetRuntime())
      .Value<eng::Color>(
          [ref] {
            eng::UiWidget* live = ref.Get();
            return live ? live->GetColor() : eng::Color::kClear;
          },
          [ref](eng::Color c) {
            if (eng::UiWidget* live = ref.Get()) live->SetColor(c);
          },
          end, time);
  // The target is what StopTweensOf matches on; without it a later fade or tint could not stop
  // this tween.
  return tween.SetTarget(w);
}

eng::Color WithAlpha(eng::Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

eng::UiRoot* YxGuiTools::GetActiveUIRoot() { return ActiveUiRoot(); }

eng::Object* YxGuiTools::GetActiveUIRootGameObject() { return ActiveUiRootObject(); }

eng::Object* YxGuiTools::AddButton(eng::Object* parent, eng::Atlas* atlas, const std::string& spriteName, int depth,
                                   eng::Component* onClickTarget, const std::string& onClickMethod) {
  eng::Runtime& rt = parent ? parent->GetRuntime() : FrameworkRuntime();
  eng::Object* child = eng::AddChild(rt, parent);
  // Kept inactive while it is put together, so the button, sprite and collider are in place before
  // the object first goes active.
  child->SetActive(false);
  child->SetName(spriteName);
  auto* button = child->AddComponent<eng::UiButton>();
  eng::UiSprite* sprite = AddSprite(child, atlas, spriteName, depth);
  // The sprite sits on a child of the button's object, so the colour effect has to be pointed at
  // that child.
  button->tween_target = &sprite->GetObject();
  auto* collider = child->AddComponent<eng::UiCollider>();
  // The atlas sprite's own pixel size, whatever size the widget takes later.
  const eng::AtlasSprite* picture = atlas ? atlas->GetSprite(spriteName) : nullptr;
  // A 120 x 48 picture gives a collider of (120, 48, 0). With no atlas, or a name the atlas lacks,
  // the size is left as the component set it.
  if (picture) collider->size = eng::Vec3(float(picture->width), float(picture->height), 0.0f);
  child->SetActive(true);
  if (onClickTarget) button->on_click.Add(onClickTarget, onClickMethod);
  return child;
}

eng::UiSprite* YxGuiTools::AddSprite(eng::Object* go, eng::Atlas* atlas, const std::string& spriteName, int depth) {
  eng::UiSprite* sprite = eng::AddSprite(go, atlas, spriteName, depth);
  sprite->GetObject().SetName(spriteName);
  return sprite;
}

// Colour and depth are not taken from the source: the depth is the argument's, 0 by default.
eng::UiSprite* YxGuiTools::CloneSprite(const eng::UiSprite* fromSprite, eng::Object* toParent, int depth) {
  if (!eng::Check(fromSprite != nullptr, "YxGuiTools.CloneSprite: no sprite to clone")) return nullptr;
  eng::UiSprite* sprite = eng::AddSprite(toParent, fromSprite->GetAtlas(), fromSprite->SpriteName(), depth);
  sprite->GetObject().SetName(fromSprite->GetObject().GetName() + "(Clone)");
  sprite->SetDimensions(fromSprite->Width(), fromSprite->Height());
  return sprite;
}

// Recursive; an inactive object ends its branch, so nothing below it fades. Take a panel without a
// widget and two children that have one: the first child's fade gets the callback that deactivates
// inActiveGo, the second only fades.
void YxGuiTools::FadeOutChildren(eng::Object* go, float time, bool stopAllAction, bool inactive,
                                 eng::Object* inActiveGo) {
  if (!go || !go->ActiveSelf()) return;
  if (eng::UiWidget* w = WidgetOf(go)) {
    // Must come before the new fade, which has the same target and would be killed along with the
    // old ones.
    if (stopAllAction) StopTweensOf(w);
    eng::Tween& fade = ColorTween(w, WithAlpha(w->GetColor(), 0.0f), time);
    if (inactive) {
      eng::Ref<eng::Object> target(inActiveGo);
      fade.OnComplete([target] {
        if (eng::Object* o = target.Get()) o->SetActive(false);
      });
    }
    // This widget's fade now carries the deactivation, so no child may add a second one.
    inactive = false;
  }
  // Only the first child carries the deactivation further down.
  const std::vector<eng::Object*> children = go->Children();
  for (std::size_t i = 0; i < children.size(); ++i)
    FadeOutChildren(children[i], time, stopAllAction, i == 0 && inactive, inActiveGo);
}

void YxGuiTools::FadeOutChildren(eng::Object* go, float time, bool stopAllAction, bool inactive) {
  FadeOutChildren(go, time, stopAllAction, inactive, go);
}

void YxGuiTools::FadeInChildren(eng::Object* go, float time, bool stopAllAction, bool active) {
  if (!go) return;
  // Comes before the ActiveSelf test so that a hidden go can be faded in. Children are passed
  // active = false, so hidden ones stay hidden.
  if (active) go->SetActive(true);
  if (!go->ActiveSelf()) return;
  if (eng::UiWidget* w = WidgetOf(go)) {
    if (stopAllAction) StopTweensOf(w);
    w->SetAlpha(0.0f);
    // The end alpha is 1 whatever the widget had before: one that stood at 0.5 comes back fully
    // opaque.
    ColorTween(w, WithAlpha(w->GetColor(), 1.0f), time);
  }
  const std::vector<eng::Object*> children = go->Children();
  for (eng::Object* child : children) FadeInChildren(child, time, stopAllAction, false);
}

// The end colour is used whole, alpha included, so a colour with alpha 0 also fades the subtree
// out.
void YxGuiTools::TintToChildren(eng::Object* go, eng::Color color, float time) {
  if (!go) return;
  if (eng::UiWidget* w = WidgetOf(go)) {
    StopTweensOf(w);
    ColorTween(w, color, time);
  }
  const std::vector<eng::Object*> children = go->Children();
  for (eng::Object* child : children) TintToChildren(child, color, time);
}

void YxGuiTools::SetChildrenZOrder(eng::Object* go, int offset) {
  if (go) eng::AdjustDepth(go, offset);
}

void YxGuiTools::ScrollViewAutoScroll(eng::UiScrollView* scrollView, float strength, float delay) {
  if (!eng::Check(scrollView != nullptr, "YxGuiTools.ScrollViewAutoScroll: no scroll view")) return;
  scrollView->ResetPosition();
  eng::Object& content = scrollView->GetObject();
  // Read after the reset and before the jump, since this is the place the spring returns to.
  const eng::Vec3 start = content.GetTransform().LocalPosition();
  const eng::Vec3 size = scrollView->GetBounds().Size();
  if (scrollView->movement == eng::ScrollMovement::Vertical)
    scrollView->MoveRelative(eng::Vec3(0.0f, size.y, 0.0f));
  else if (scrollView->movement == eng::ScrollMovement::Horizontal)
    scrollView->MoveRelative(eng::Vec3(-size.x, 0.0f, 0.0f));
  else
    return;
  // The jump above covers the whole content size, which is further than the list can scroll; this
  // pulls it back to the far end.
  scrollView->RestrictWithinBounds(true);

  eng::Ref<eng::Object> ref(&content);
  auto spring_back = [ref, start, strength] {
    if (eng::Object* o = ref.Get()) eng::SpringPanel::Begin(o, start, strength);
  };
  if (delay > 0.001f) {
    eng::TweenManager& tweens = eng::TweenManager::Of(content.GetRuntime());
    // A repeated call replaces the timer still waiting from the previous one.
    tweens.Kill(&content, eng::TweenMatch::Target);
    // A scale tween to the scale it has is only a timer bound to the object.
    tweens.Scale(&content, content.GetTransform().LocalScale(), delay).OnComplete(spring_back);
  } else {
    spring_back();
  }
}

// With content 1000 high in a view of 400 the overflow is 600: boundSizePercent 0.5 moves min(600,
// 500) = 500, and 1.0 moves 600, the end of the list. Content that fits the view just springs to
// its reset position.
void YxGuiTools::MoveScrollView(eng::UiScrollView* scrollView, float boundSizePercent, float strength) {
  if (!eng::Check(scrollView != nullptr, "YxGuiTools.MoveScrollView: no scroll view")) return;
  scrollView->ResetPosition();
  eng::Object& content = scrollView->GetObject();
  eng::Vec3 p = content.GetTransform().LocalPosition();
  const eng::Vec3 size = scrollView->GetBounds().Size();
  const eng::UiPanel* panel = scrollView->GetPanel();
  const eng::Vec2 view = panel ? panel->ViewSize() : eng::Vec2(0.0f);
  if (scrollView->movement == eng::ScrollMovement::Vertical) {
    const float overflow = size.y - view.y;
    if (overflow > 0) p.y += std::min(overflow, size.y * boundSizePercent);
  } else if (scrollView->movement == eng::ScrollMovement::Horizontal) {
    const float overflow = size.x - view.x;
    // Horizontal lists advance towards negative x, so the same limit is written with max: overflow
    // 600 and half of 1000 give max(-600, -500) = -500.
    if (overflow > 0) p.x += std::max(-overflow, -size.x * boundSizePercent);
  } else {
    return;
  }
  eng::SpringPanel::Begin(&content, p, strength);
}

// A sprite whose name the new atlas lacks keeps its old atlas, and with it its picture.
void YxGuiTools::ChangeChildrenUISpriteAtlas(eng::Object* go, eng::Atlas* atlas) {
  if (!go || !atlas) return;
  go->VisitSubtree([atlas](eng::Object* o) {
    for (eng::UiSprite* sprite : o->GetComponents<eng::UiSprite>())
      if (atlas->GetSprite(sprite->SpriteName())) sprite->SetAtlas(atlas);
  });
}
