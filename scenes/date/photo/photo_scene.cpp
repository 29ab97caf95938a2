/*
 * Sets up the photo scene and handles item choice, camera panning and picture taking. SuperStart
 * wires the tray, the wall and floor drags and the photo button, then starts a camera move that
 * MainCameraGo later undoes. A category click stores its index in currentIndex, and a sub-item
 * click goes to the event at that index. The three drag handlers share mTouchCamera as the
 * camera's target position. A photo runs from the choice of a frame through the capture to
 * OnFramed, which shows it.
 */
#include "scenes/date/photo/photo_scene.h"

#include <string>

#include "characters/animation/random_idle_controller.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tweens.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/data/fixed_resources.h"
#include "framework/native/native_services.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "toolkit/screen_capture.h"
#include "widgets/drag_object.h"
#include "widgets/trays/custom_double_scroll.h"

namespace {

constexpr const char* kCameraPath = "Art/Camera";
constexpr const char* kPhotoButton = "UI Root/Screen_TopLeft/GameMenu/Photo";
constexpr const char* kButtonAtlas = "UI/Game/Atlas/Game";

void SetIdle(eng::Runtime& rt, bool on) {
  if (eng::Object* base = rt.Find("PBase"))
    if (auto* idle = base->GetComponent<RandomIdleController>()) idle->setIsEnable(on);
}

// A null object passes through, so lookups can be nested without a check at each level.
eng::Object* ChildOf(eng::Object* o, int i) { return o && i < o->ChildCount() ? o->Child(i) : nullptr; }

}  // namespace

void PhotoScene::Describe(eng::TypeBuilder<PhotoScene>& b) {
  // PlaySound and MainCameraGo are also named in the Invoke calls of SuperStart, so those strings
  // must match the names given here.
  b.Field("scroll", &PhotoScene::scroll)
      .Field("eventList", &PhotoScene::eventList)
      .Method("PlaySound", &PhotoScene::PlaySound)
      .Method("MainCameraGo", &PhotoScene::MainCameraGo)
      .Method("DoSnapshot", &PhotoScene::DoSnapshot);
}

void PhotoScene::SuperStart() {
  PMiniGame::SuperStart();
  Invoke("PlaySound", 3.0f);
  RegistScroll();
  DragScenesEvent();
  if (eng::Object* popup = GetRuntime().Find("UI Root/Snapshot"))
    if (auto* panel = popup->GetComponent<eng::UiPanel>()) panel->render_queue = eng::RenderQueueMode::Automatic;
  InitCameraButton();
  mainCamera = GetRuntime().Find(kCameraPath);
  if (eng::Object* camera = mainCamera.Get()) {
    // Read before the tween starts, since MainCameraGo returns the camera here. The move is
    // relative: a camera at (0, 1, -5) goes to (0, 0.6, -3.5).
    originalPos = camera->GetTransform().LocalPosition();
    eng::TweenManager::Of(GetRuntime())
        .MoveLocal(camera, eng::Vec3(0.0f, -0.4f, 1.5f), kIntroSeconds)
        .SetRelative()
        .SetEase(eng::Ease::InOutQuad);
  } else {
    eng::LogError("PhotoScene: no camera \"" + std::string(kCameraPath) + "\"");
  }
  // The same duration as the tween above, so the return begins as the move ends.
  Invoke("MainCameraGo", kIntroSeconds);
  doubleScroll = GetRuntime().Find("Container2");
  if (!doubleScroll) eng::LogInfo("No doubleScroll");
}

void PhotoScene::PlaySound() { Common::PlaySoundEffect("P007:001"); }

void PhotoScene::RegistScroll() {
  CustomDoubleScroll* tray = scroll.Get();
  if (!tray) {
    eng::LogError("PhotoScene: no tray in \"scroll\"; items cannot be chosen");
    return;
  }
  // The tray keeps these callbacks, so they hold a reference that is tested before use rather than
  // a bare pointer to the scene.
  eng::Ref<PhotoScene> self(this);
  tray->OnItemClick = [self](ScrollItemBase* item) {
    if (self) self->TypeSelect(item);
  };
  if (CustomSubScroll* sub = tray->subScroll.Get())
    sub->OnItemClick = [self](ScrollItemBase* item) {
      if (self) self->ItemSelect(item);
    };
  else
    eng::LogError("PhotoScene: the tray has no sub-list; items cannot be chosen");
}

void PhotoScene::DragScenesEvent() {
  eng::Ref<PhotoScene> self(this);
  for (const char* path : {"Art/Wall", "Art/Plane"}) {
    eng::Object* o = GetRuntime().Find(path);
    DragObject* drag = o ? o->GetComponent<DragObject>() : nullptr;
    if (!drag) {
      eng::LogError("PhotoScene: no drag on \"" + std::string(path) + "\"; it does not pan");
      // One missing drag does not keep the other surface from being wired.
      continue;
    }
    drag->OnTouchBegin.Add([self](DragObject* s) { return self ? self->OnTouchSelfBegin(s) : false; });
    drag->OnMoving.Add([self](DragObject* s, eng::Vec2 d) { return self ? self->OnMoveSelf(s, d) : false; });
    drag->OnTouchEnd.Add([self](DragObject* s) { return self ? self->OnTouchSelfEnd(s) : true; });
  }
}

void PhotoScene::InitCameraButton() {
  eng::Object* button = GetRuntime().Find(kPhotoButton);
  if (!button) {
    eng::LogError("PhotoScene: no photo button \"" + std::string(kPhotoButton) + "\"");
    return;
  }
  if (auto* sprite = button->GetComponent<eng::UiSprite>()) {
    eng::Atlas* atlas = GetRuntime().Service<eng::AtlasLibrary>().Load(kButtonAtlas);
    // If the atlas is missing, the sprite keeps the one it has and still gets the new sprite name.
    if (atlas) sprite->SetAtlas(atlas);
    else eng::LogError("PhotoScene: no atlas \"" + std::string(kButtonAtlas) + "\" for the photo button");
    sprite->SetSpriteName("but_take_photo");
  }
  eng::Transform& t = button->GetTransform();
  // The shift is added to the button's present place, so y = 100 becomes -140; a second call would
  // move it down again.
  t.SetLocalPosition(t.LocalPosition() + eng::Vec3(0.0f, -240.0f, 0.0f));
  eng::TweenManager::Of(GetRuntime())
      .Scale(button, eng::Vec3(1.1f, 1.1f, 0.0f), 0.5f)
      .SetLoops(-1, eng::LoopType::Yoyo);
}

// Fades the tray's panel in while the camera travels back to its starting place.
void PhotoScene::MainCameraGo() {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  if (CustomDoubleScroll* tray = scroll.Get())
    if (auto* panel = tray->GetObject().GetComponent<eng::UiPanel>())
      eng::AlphaTo(tweens, panel, 1.0f, kIntroSeconds).SetEase(eng::Ease::InOutQuad);
  if (eng::Object* camera = mainCamera.Get())
    tweens.MoveLocal(camera, originalPos, kIntroSeconds).SetEase(eng::Ease::InOutQuad);
}

void PhotoScene::OnLoaded() {
  PMiniGame::OnLoaded();
  GameProgressData::Instance().SaveRewardHeart(0);
  GameProgressData::Instance().SaveCollectHeart(0);
}

void PhotoScene::TypeSelect(ScrollItemBase* item) {
  if (item) currentIndex = item->index;
}

void PhotoScene::ItemSelect(ScrollItemBase* item) {
  // currentIndex starts at 0, so a sub-item clicked before any category goes to the first event.
  // An index outside eventList is ignored.
  if (!item || currentIndex < 0 || currentIndex >= static_cast<int>(eventList.size())) return;
  if (EventBase* event = eventList[static_cast<std::size_t>(currentIndex)].Get()) event->ExeOrder(item->index);
}

// --- camera pan ---

bool PhotoScene::OnTouchSelfBegin(DragObject*) {
  // Each drag starts from where the camera really is, even if an earlier tween has not finished.
  if (eng::Object* camera = mainCamera.Get()) mTouchCamera = camera->GetTransform().Position();
  return false;
}

bool PhotoScene::OnMoveSelf(DragObject*, eng::Vec2 delta) {
  SetIdle(GetRuntime(), false);
  // The minus sign moves the camera against the finger: with x at 1.0, a delta of 200 gives 0.8.
  // The clamp acts on the stored target, so dragging past the limit builds up no excess.
  mTouchCamera.x = std::clamp(mTouchCamera.x + delta.x / -1000.0f, -kPanLimit, kPanLimit);
  if (eng::Object* camera = mainCamera.Get()) {
    eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
    // The earlier tween is killed first, so that two moves never pull the camera at the same time.
    tweens.Kill(camera, eng::TweenMatch::Target);
    tweens.Move(camera, mTouchCamera, 1.0f).SetEase(eng::Ease::Linear);
  }
  return false;
}

bool PhotoScene::OnTouchSelfEnd(DragObject*) {
  SetIdle(GetRuntime(), true);
  // Springs back from the outer edge: a target of 2.75 returns to 2.3, while one of 2.6 is left
  // alone.
  if (mTouchCamera.x <= -kPanEdge || mTouchCamera.x >= kPanEdge) {
    mTouchCamera.x = std::clamp(mTouchCamera.x, -kPanSnap, kPanSnap);
    if (eng::Object* camera = mainCamera.Get()) {
      eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
      tweens.Kill(camera, eng::TweenMatch::Target);
      tweens.Move(camera, mTouchCamera, 0.5f).SetEase(eng::Ease::Linear);
    }
  }
  if (eng::Object* tray = doubleScroll.Get())
    if (auto* list = tray->GetComponent<CustomDoubleScroll>()) list->HideChoicedSubScroll();
  return true;
}

// --- photo ---

void PhotoScene::DoSnapshot() {
  // The frame comes first, because CaptureIntoFrame reads it from mSnapshotWaterMark.
  AutoInitPhotoWatermark();
  CaptureIntoFrame();
}

void PhotoScene::CaptureIntoFrame() {
  // Each path needs its matching OnNotifySnapshotAfter: a failed capture calls it directly, the
  // others reach it through OnFramed.
  OnNotifySnapshotBefore();
  YxSound2D::PlayEffectOneShot(fixed_resources::kCameraSound, 1.0f);
  eng::Camera* camera = mainCamera ? mainCamera->GetComponent<eng::Camera>() : nullptr;
  captureTex = CapturedTexture(static_cast<eng::Entity*>(YxUtils::CaptureScreen(camera, false, -1)));
  eng::Object* frame = mSnapshotWaterMark.Get();
  if (!captureTex) {
    eng::LogError("PhotoScene: the camera gave no capture; no photo");
    OnNotifySnapshotAfter();
    return;
  }
  // A frame that cannot hold the picture is left out: the plain capture is shown instead.
  if (!frame || !frame->FindDescendant("Texture")) {
    eng::LogError("Error Watermark Template! PhotoScene: the frame " + (frame ? frame->GetName() : std::string("(none)")) +
                  " has no \"Texture\"; the photo is not framed");
    OnFramed();
    return;
  }
  eng::Ref<PhotoScene> self(this);
  YxUtils::AppendWatermarkTemplate(
      frame, [self](eng::Texture2D*) {
        if (self) self->OnFramed();
      },
      0.1f, -10);
}

// Common end of the framed and the plain picture. The closing notification is sent even when no
// preview is linked.
void PhotoScene::OnFramed() {
  FrameworkLinks& links = FrameworkLinks::Of();
  if (FrameworkLinks::Has(links.showSnapshot, "the photo preview")) links.showSnapshot(captureTex);
  OnNotifySnapshotAfter();
  YxUtilsNativeServices::AnalyticsEvent("useCamera", {});
}

void PhotoScene::AutoInitPhotoWatermark() {
  ++num;
  // The prefix already ends in 0, so photo 1 loads the name ending in 01.
  const std::string path = kFramePrefix + std::to_string(num);
  eng::Object* frame = Rebuild(mSnapshotWaterMark, path, UiRootObject(), "SnapshotWaterMark" + std::to_string(num));
  if (frame) {
    frame->SetActive(false);
    const eng::Screen& screen = GetRuntime().Service<eng::Screen>();
    // Cast before dividing, since a whole-number division would turn 1920 / 1080 into 1 and no
    // frame would ever count as wide.
    StretchFrame(frame, num, static_cast<float>(screen.Width()) / static_cast<float>(screen.Height()));
  }
  // Reset only after frame 7 has been built, so the next call starts at 1; until then FrameNumber
  // gives 0.
  if (num == kFrameCount) num = 0;
}

bool PhotoScene::StretchFrame(eng::Object* frame, int n, float screenRatio) {
  // A 4:3 screen (1.33) is left as it is, a 16:9 one (1.78) is stretched.
  if (!(static_cast<double>(screenRatio) > kWideScreenRatio)) return false;
  auto stretch = [](eng::Object* part, float x) {
    if (!part) return false;
    ChangeScale(part, x);
    return true;
  };
  switch (n) {
    // Parts are found by child position, so reordering a frame's children changes what is
    // stretched.
    case 1: return stretch(ChildOf(ChildOf(frame, 3), 0), 1.35f);
    case 3: return stretch(ChildOf(ChildOf(frame, 1), 0), 2.4f);
    case 4: {
      // Both results are stored before they are combined; a direct || would skip the second part
      // once the first had changed.
      const bool a = stretch(ChildOf(ChildOf(frame, 1), 0), 2.4f);
      const bool b = stretch(ChildOf(ChildOf(frame, 2), 0), 2.4f);
      return a || b;
    }
    default: return false;
  }
}

void PhotoScene::ChangeScale(eng::Object* object, float coefficient) {
  if (!object) return;
  eng::Transform& t = object->GetTransform();
  const eng::Vec3 s = t.LocalScale();
  // The x scale is replaced, not multiplied, so applying the same coefficient twice changes
  // nothing more.
  t.SetLocalScale(eng::Vec3(coefficient, s.y, s.z));
}
