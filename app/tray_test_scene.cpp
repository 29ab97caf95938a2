/*
 * Connects a catalogue tray to a princess through three tray handlers: one answers what she wears,
 * one dresses her on a click, and one does so when a drag ends over her. SuperStart finds both
 * objects first and, if either is missing, logs an error and connects nothing.
 */
#include "app/tray_test_scene.h"

#include "catalogue/scroll_item_template.h"
#include "characters/princess/princess_role.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "widgets/trays/scroll_container.h"

void TrayTestScene::SuperStart() {
  PBase::SuperStart();
  eng::Runtime& rt = GetRuntime();
  for (ScrollContainer* tray : rt.FindComponents<ScrollContainer>())
    if (tray->GetObject().GetName() == kTrayName) tray_ = eng::Ref<ScrollContainer>(tray);
  const auto princesses = rt.FindComponents<PrincessRole>();
  if (!princesses.empty()) princess_ = eng::Ref<PrincessRole>(princesses.front());
  if (!tray_ || !princess_) {
    eng::LogError("TrayTestScene: the scene needs the tray \"" + std::string(kTrayName) + "\" and a princess");
    return;
  }
  // The handlers are handed to the tray, so each one tests this reference before reaching through
  // it.
  eng::Ref<TrayTestScene> self(this);
  tray_->OnQueryItem.Add([self](const std::string& type) {
    return self && self->princess_ ? self->princess_->QueryDress(type) : std::string();
  });
  tray_->OnItemClick.Add([self](ScrollItem* item) {
    if (self) self->Wear(item);
  });
  tray_->OnItemMoveEnd.Add([self](ScrollItem* item, eng::Vec3 collisionPos) {
    if (!self || !self->OverPrincess(collisionPos)) return false;
    self->Wear(item);
    // Refreshed after Wear, so the list is redone with the new dress already put on.
    self->tray_->RefreshCurScrollList();
    return false;  // the icon flies back into the tray
  });
  tray_->MoveComplete();
}

void TrayTestScene::Wear(ScrollItem* item) {
  if (item && item->Template && princess_) princess_->PutonDress(item->Template->Type, item->Template->key);
}

bool TrayTestScene::OverPrincess(eng::Vec3 uiWorld) const {
  eng::Runtime& rt = GetRuntime();
  eng::UiCamera* ui = eng::UiCamera::Main(rt);
  eng::Camera* main = eng::Camera::Main(rt);
  if (!ui || !ui->GetCamera() || !main || !princess_) return false;
  // The drop point lies in the UI camera's world and the princess is looked up through the main
  // camera, so the point goes by way of the screen: UI world to pixel, then pixel to a ray. If the
  // ray's hit is an object not under her, the drop misses.
  const eng::Vec3 screen = ui->GetCamera()->WorldToScreenPoint(uiWorld);
  const auto hit = eng::PhysicsWorld::Of(rt).Raycast(main->ScreenPointToRay(eng::Vec2(screen)));
  const eng::Object* o = hit ? hit->object.Get() : nullptr;
  return o && o->IsChildOf(&princess_->GetObject());
}
