/*
 * Drives the compose mode as a state machine that OnClickNext moves from ARRANGE to DANCE to
 * FIREWORK. At start init wires the trays, the bar and the named events to handlers that hold
 * checked references to this controller. A tap on the move tray goes straight to ClickLayer, while
 * a drag runs through OnMovingItem, OnMoveEnd and Onback, which share the target slot in data.
 * Once the dance is started, the "autoDance" and "DanceEnd" events swap the panels, and Continue
 * brings on the fireworks.
 */
#include "scenes/date/dance/scene_manual.h"

#include "characters/cameras/animation_camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_sprite.h"
#include "framework/behaviours/active_object.h"
#include "framework/scene_flow/p_mini_game.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/game_progress_data.h"
#include "framework/timers/schedule.h"
#include "framework/utils/common.h"
#include "framework/utils/game_utils.h"
#include "scenes/date/dance/dance_scene.h"
#include "scenes/date/dance/director_manual.h"
#include "scenes/date/dance/display_bar.h"
#include "widgets/buttons/bar_item.h"
#include "widgets/keep_side_widget.h"
#include "widgets/trays/scroll_item.h"
#include "widgets/trays/scroll_layer.h"

namespace {
constexpr eng::Ease kSlide = eng::Ease::InOutBack;
}

void SceneManual::Describe(eng::TypeBuilder<SceneManual>& b) {
  b.Field("roleController", &SceneManual::roleController)
      .Field("scrollLayer", &SceneManual::scrollLayer)
      .Field("container", &SceneManual::container)
      .Field("bar", &SceneManual::bar)
      .Field("nextBtn", &SceneManual::nextBtn)
      .Field("enableNextNum", &SceneManual::enableNextNum)
      .Method("OnClickNext", &SceneManual::OnClickNext);
}

// Looks for the slide widget on the component's own object and gives null for a null component, so
// callers can test both cases with one if.
KeepSideWidget* SceneManual::SideOf(eng::Component* c) { return c ? c->GetObject().GetComponent<KeepSideWidget>() : nullptr; }

void SceneManual::CheckReferences() {
  if (!scrollLayer) eng::LogError("scrollLayer null");
  if (!container) eng::LogError("container null");
  if (!bar) eng::LogError("bar null");
  if (!roleController) eng::LogError("roleController null");
}

void SceneManual::init() {
  sideEvent();
  addEvent();
}

void SceneManual::sideEvent() {
  eng::Ref<SceneManual> self(this);
  if (bar && roleController) {
    eng::Ref<DirectorManual> director = roleController;
    // Changes made inside the bar reach the director directly, without passing through this
    // controller's handlers.
    bar->changeCallBack.Add([director](int type, bool reset) {
      if (director) director->dance(type, reset);
    });
  }
  if (ScrollLayer* tray = scrollLayer.Get()) {
    tray->OnItemClick.Add([self](ScrollItem* item) {
      if (self) self->OnClickItem(item);
    });
    tray->OnItemDraMove.Add([self](ScrollItem* item, eng::Vec3 p) {
      if (self) self->OnMovingItem(item, p);
    });
    tray->OnItemMoveEnd.Add([self](ScrollItem* item, eng::Vec3 p) { return self && self->OnMoveEnd(item, p); });
    tray->OnItemBack.Add([self](ScrollItem* item) {
      if (self) self->Onback(item);
    });
  }
  if (container)
    container->OnItemClick.Add([self](ScrollItem* item) {
      if (self) self->OnClickItem(item);
    });
  if (KeepSideWidget* side = SideOf(bar.Get())) {
    side->PlaceToSide(eng::AnchorSide::Top, false);
    // The last argument is the delay: the tray slides from 3.0 to 3.5 and the bar from 3.4 to 3.9,
    // so the two overlap briefly. The tip waits for the tray's slide to finish.
    side->MoveIn(0.5f, kSlide, {}, 3.4f);
  }
  if (KeepSideWidget* side = SideOf(scrollLayer.Get())) {
    side->PlaceToSide(eng::AnchorSide::Right, false);
    side->MoveIn(0.5f, kSlide, [self](KeepSideWidget*) {
      if (!self) return;
      if (self->scrollLayer) self->scrollLayer->MoveComplete();
      if (ActiveObject* registry = ActiveObject::Instance()) registry->ActiveGameObject("Tip");
    }, 3.0f);
  }
  // Only placed here; this tray slides in later, when DanceBegins runs.
  if (KeepSideWidget* side = SideOf(container.Get())) side->PlaceToSide(eng::AnchorSide::Right, false);
}

void SceneManual::addEvent() {
  eng::Ref<SceneManual> self(this);
  Register("enableScroll", [self] {
    if (self && self->scrollLayer) self->scrollLayer->SetEnabled(true);
  });
  Register("disableScroll", [self] {
    if (self && self->scrollLayer) self->scrollLayer->SetEnabled(false);
  });
  Register("showNextButton", [self] {
    if (self) self->switchNextButton();
  });
  Register("autoDance", [self] {
    if (self) self->DanceBegins();
  });
  Register("DanceEnd", [self] {
    if (self) self->DanceEnds();
  });
}

void SceneManual::OnClickItem(ScrollItem* item) {
  Common::PlaySoundEffect("P006:007");
  if (!item) return;
  const ScrollItem::State s = item->CurState();
  // Items in other states get the click sound but change nothing. In FIREWORK a click goes no
  // further than clearing the new sign.
  if (s != ScrollItem::State::Normal && s != ScrollItem::State::New) return;
  ScrollLayer::SetIsNewSign(item->key, false);
  if (state == DanceState::ARRANGE) ClickLayer(scrollLayer.Get(), item);
  else if (state == DanceState::DANCE) ClickContainer(container.Get(), item);
}

void SceneManual::ClickLayer(ScrollLayer* tray, ScrollItem* item) {
  if (tray) tray->RefreshCurScrollList();
  if (!bar || !roleController || bar->isFull()) return;
  bar->currentSliderDuration = roleController->getAnimationDuration(item->index);
  // The bar gets a copy, so the tray item keeps its own icon. A full bar has already returned
  // above, before a copy is made.
  if (eng::UiSprite* copy = item->CloneIcon(false)) bar->changeItemClick(&copy->GetObject(), item->index);
  roleController->dance(item->index, true);
  switchNextButton();
  Raise("ResetTip");
  if (roleController->followCamera) roleController->followCamera->SmoothFactor = 1.5f;
  if (Common::IsPlaySoundEffect("Enter:P003")) Common::StopSoundEffect("Enter:P003");
  if (GameUtils::Hit()) Common::PlaySoundEffect("P003:004");
}

void SceneManual::ClickContainer(ScrollLayer* tray, ScrollItem* item) {
  if (tray) tray->RefreshCurScrollList();
  if (roleController) roleController->playParticle(item->key);
  if (eng::UiSprite* icon = item->Icon()) {
    // Toggles the sprite between its plain and its "a" form: "star" becomes "stara", and the next
    // click gives "star" again. This relies on plain names that do not themselves end in "a".
    const std::string& name = icon->SpriteName();
    icon->SetSpriteName(name.ends_with("a") ? name.substr(0, name.size() - 1) : name + "a");
  }
}

void SceneManual::OnMovingItem(ScrollItem* item, eng::Vec3) {
  if (item && (item->CurState() == ScrollItem::State::Normal || item->CurState() == ScrollItem::State::New))
    ScrollLayer::SetIsNewSign(item->key, false);
  // Refreshed on every move, so at release data holds the slot found by the last move, or null
  // when there was none. OnMoveEnd and Onback both decide by it.
  data = bar ? bar->isCollided() : nullptr;
}

bool SceneManual::OnMoveEnd(ScrollItem*, eng::Vec3) { return static_cast<bool>(data); }

void SceneManual::Onback(ScrollItem* item) {
  if (!item || !roleController) return;
  if (data && bar) {
    // Unlike a tap, a drop hands the item's own icon to the bar, and the clone is made only
    // afterwards.
    if (eng::UiSprite* icon = item->Icon()) bar->changeItem(&icon->GetObject(), data.Get(), item->index);
    bar->currentSliderDuration = roleController->getAnimationDuration(item->index);
    item->CloneIcon(true);
  }
  // Runs even when the drop missed the bar, so the dragged move is danced either way.
  roleController->dance(item->index, true);
  switchNextButton();
}

void SceneManual::switchNextButton() {
  switch (state) {
    case DanceState::ARRANGE:
      // With the default enableNextNum of 4, a result of 3 hides the button and 4 shows it.
      // Without a bar the button is shown.
      if (bar && bar->getCurrentItemNum() < enableNextNum) HideNextButton();
      else ShowNextButton();
      break;
    case DanceState::DANCE:
      ShowNextButton();
      break;
    case DanceState::FIREWORK:
      break;
  }
}

void SceneManual::ShowNextButton(std::function<void()> callback, float delay) {
  KeepSideWidget* side = nextBtn.Get();
  if (!side) return;
  if (auto* box = side->GetObject().GetComponent<eng::UiCollider>()) box->FitToWidgets();
  side->MoveIn(0.3f, eng::Ease::InOutSine, [callback](KeepSideWidget*) {
    if (callback) callback();
  }, delay);
}

void SceneManual::HideNextButton(std::function<void()> callback, float delay) {
  KeepSideWidget* side = nextBtn.Get();
  if (!side) return;
  // The collider shrinks at once, before the delay and the slide, so the button stops taking
  // clicks while still visible. ShowNextButton fits it to the widgets again.
  if (auto* box = side->GetObject().GetComponent<eng::UiCollider>()) box->size = eng::Vec3(0);
  side->MoveOut(0.3f, eng::Ease::InOutSine, [callback](KeepSideWidget*) {
    if (callback) callback();
  }, delay);
}

void SceneManual::OnClickNext() {
  if (state == DanceState::ARRANGE) {
    // The state changes first, so anything danceState sets off already sees DANCE. A click in
    // FIREWORK matches neither branch and does nothing.
    state = DanceState::DANCE;
    danceState();
  } else if (state == DanceState::DANCE) {
    state = DanceState::FIREWORK;
    GamePrefs().SetInt("LastScene", 1);
    GamePrefs().Save();
    if (auto* scene = dynamic_cast<DanceScene*>(pbase.Get())) scene->LeaveForMain();
  }
}

void SceneManual::danceState() {
  if (roleController && bar) roleController->startDance(bar->getOrder(), GameProgressData::CurrentVideoIndex());
  if (scrollLayer) scrollLayer->SetEnabled(false);
  // The slide waits 0.9, but the click area is gone immediately. Otherwise a quick second click
  // would find the state DANCE and leave the scene.
  HideNextButton({}, 0.9f);
  if (roleController) roleController->PlayCameraAni("CameraFlash");
  if (KeepSideWidget* side = SideOf(bar.Get())) side->MoveOut(0.5f, kSlide, {}, 0.4f);
  if (bar) {
    bar->stopSliderAnimation();
    // The bar's children are sorted by name prefix into slots and icons. The lists are not cleared
    // first, which suffices because ARRANGE is left just once.
    for (eng::Object* child : bar->GetObject().Children()) {
      if (child->GetName().starts_with("Item")) barItemList.push_back(child);
      if (child->GetName().starts_with("Icon")) barIconList.push_back(child);
    }
    // Locks the finished order: icons lose their colliders and close buttons, since the bar comes
    // back into view during the dance.
    for (const eng::Ref<eng::Object>& icon : barIconList) {
      if (auto* box = icon->GetComponent<eng::UiCollider>()) box->SetEnabled(false);
      for (eng::Object* child : icon->Children())
        if (child->GetName().starts_with("Close")) child->SetActive(false);
    }
  }
  if (KeepSideWidget* side = SideOf(scrollLayer.Get())) {
    eng::Ref<ScrollLayer> tray = scrollLayer;
    // The move tray is destroyed only after its slide out, as no later state uses it.
    side->MoveOut(0.5f, kSlide, [tray](KeepSideWidget*) {
      if (tray) tray->GetRuntime().Destroy(&tray->GetObject());
    });
  }
}

void SceneManual::DanceBegins() {
  if (roleController) roleController->autoDance();
  if (container) container->GetObject().SetActive(true);
  if (KeepSideWidget* side = SideOf(container.Get())) side->MoveIn(0.5f, kSlide);
  // The bar returns after having slid out in danceState, now with its icons locked.
  if (KeepSideWidget* side = SideOf(bar.Get())) side->MoveIn(0.5f, kSlide, {}, 0.4f);
}

void SceneManual::DanceEnds() {
  Continue();
  // Disabled before the slide, so the effects tray stops responding while it is still leaving.
  if (container) container->SetEnabled(false);
  if (KeepSideWidget* side = SideOf(container.Get())) {
    eng::Ref<ScrollLayer> tray = container;
    side->MoveOut(0.5f, kSlide, [tray](KeepSideWidget*) {
      if (tray) tray->GetRuntime().Destroy(&tray->GetObject());
    });
  }
  if (KeepSideWidget* side = SideOf(bar.Get())) {
    eng::Ref<DisplayBar> held = bar;
    // The bar waits 0.4 and slides for 0.5, so it is destroyed at about 0.9, after the fireworks
    // have been started at 0.5.
    side->MoveOut(0.5f, kSlide, [held](KeepSideWidget*) {
      if (held) held->GetRuntime().Destroy(&held->GetObject());
    }, 0.4f);
  }
  if (bar) bar->stopSliderAnimation();
}

// Reached from DanceEnds and from the save popup once it is hidden. The scheduled step checks self
// again because the controller may be gone by then.
void SceneManual::Continue() {
  eng::Ref<SceneManual> self(this);
  Schedule::scheduleOnce(
      &GetObject(),
      [self](float) {
        if (!self) return;
        if (ActiveObject* registry = ActiveObject::Instance()) registry->ActiveGameObject("FireWork");
        if (self->roleController) self->roleController->DoFirework();
      },
      0.5f);
}
