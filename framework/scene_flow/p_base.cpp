/*
 * Runs a scene from creation to removal on timers that call methods by name. OnCreate publishes
 * the scene, raises the touch blocker and starts polling LoadingScene::IsLoading; once that reads
 * false, the blocker drops and OnLoaded runs. Each lifecycle hook runs first in the scene and then
 * in its proxies, and GotoScene raises the blocker again on the way out. What the scene builds is
 * held in Refs and rebuilt from templates, so a missing part leaves a null slot that later steps
 * test for.
 */
#include "framework/scene_flow/p_base.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gui_layer.h"
#include "engine/res/instantiate.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_tools.h"
#include "framework/app/framework_runtime.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/data/fixed_resources.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/yx_utils.h"

namespace {

// OnDestroy does not clear this: the Ref yields nullptr by itself once the scene is gone, and a
// newer scene simply overwrites it.
struct SceneBaseState {
  eng::Ref<PBase> Instance;
};

constexpr const char* kUiRootName = "UI Root";
constexpr float kEventMaskSize = 9999.0f;
constexpr int kEventMaskDepth = 999;
// OnCheckAdTimer is the slow poll, four times a second; it runs the much faster AdsUpdate only
// while the anchors have to move.
constexpr float kAdCheckDelay = 0.1f;
constexpr float kAdCheckPeriod = 0.25f;
constexpr float kAdsUpdatePeriod = 0.03f;

// A tween belongs to what outlives the scene when its target is (on) an object whose root is
// persistent: the loading page, fades and panels that stay across loads.
bool BoundToPersistent(eng::Runtime& rt, const eng::TweenId& target) {
  // A target that is no entity, or an entity that no longer resolves, counts as not persistent, so
  // OnDestroy kills its tween.
  const eng::EntityId* id = target.AsEntity();
  if (!id) return false;
  eng::Entity* entity = rt.Store().Resolve(*id);
  eng::Object* object = dynamic_cast<eng::Object*>(entity);
  if (!object)
    if (auto* component = dynamic_cast<eng::Component*>(entity)) object = &component->GetObject();
  // Persistence is read at the root, so a tween on a child deep inside the loading object is kept
  // as well.
  return object && object->Root()->Persistent();
}

void SetActive(const eng::Ref<eng::Object>& object, bool active) {
  if (eng::Object* o = object.Get()) o->SetActive(active);
}

void BindButton(eng::Object* menu, const char* child, PBase* target, const char* method) {
  eng::Object* button_object = menu->FindChild(child);
  eng::UiButton* button = button_object ? button_object->GetComponent<eng::UiButton>() : nullptr;
  // A missing button costs only its own binding; the rest of the menu still works.
  if (!eng::Check(button != nullptr,
                  "PBase: the menu " + menu->GetName() + " has no button \"" + child + "\"; it is not bound",
                  eng::LogLevel::Warning))
    return;
  button->on_click.Add(target, method);
}

}  // namespace

void Common::SetSceneTouchEnable(bool enable) {
  if (PBase* scene = PBase::Instance()) scene->SetSceneTouchEnable(enable);
}

// Timers and buttons find methods by these strings, so each must match the text given to Invoke,
// InvokeRepeating, CancelInvoke and BindButton. "GotoScene" maps to GotoSceneByName, which takes
// the scene name alone and fills in the standard loading scene.
void PBase::Describe(eng::TypeBuilder<PBase>& b) {
  b.Method("OnIsLoadingCheck", &PBase::OnIsLoadingCheck)
      .Method("OnCheckAdTimer", &PBase::OnCheckAdTimer)
      .Method("AdsUpdate", &PBase::AdsUpdate)
      .Method("DoSnapshot", &PBase::DoSnapshot)
      .Method("OnClickTakePhoto", &PBase::OnClickTakePhoto)
      .Method("GotoScene", &PBase::GotoSceneByName);
}

PBase* PBase::Instance() {
  // Tested before the state is asked for, so a call made while no runtime exists gets nullptr.
  if (!eng::Runtime::Current()) return nullptr;
  return FrameworkState<SceneBaseState>().Instance.Get();
}

// --- lifecycle ---

void PBase::OnCreate() {
  eng::Runtime& rt = GetRuntime();
  // Set before the hooks below, so code they call can already reach this scene through Instance()
  // or Common::SetSceneTouchEnable.
  FrameworkState<SceneBaseState>().Instance = this;
  rt.GetClock().SetTargetFrameRate(60);
  // A frame counter in the scene draws through the main camera's on-screen text layer.
  if (rt.Find("FPS Counter"))
    if (eng::Camera* camera = eng::Camera::Main(rt); camera && !camera->GetObject().GetComponent<eng::GuiLayer>())
      camera->GetObject().AddComponent<eng::GuiLayer>();
  // Proxies are added before any notification goes out; one added after SuperAwake misses the
  // calls already made.
  OnNotifyAddProxy();
  // On real time: a change asked for while the game stands still (time scale 0) must still
  // end with the touch blocker gone.
  InvokeRepeating("OnIsLoadingCheck", kLoadingCheckPeriod, kLoadingCheckPeriod, eng::CallClock::Real);
  // The blocker starts raised even when no change is running, so touches stay blocked until the
  // first check, about 0.1 s later.
  AutoInitEventMask();
  CloseTheMultiTouch();
  SuperAwake();
  NotifyProxies([](PBaseProxy& p) { p.OnNotifySuperAwake(); });
}

void PBase::OnStart() {
  SuperStart();
  if (eng::Object* ui_root = UiRootObject()) ui_root->GetTransform().SetLocalPosition(eng::Vec3(90.0f, 90.0f, 0.0f));
  NotifyProxies([](PBaseProxy& p) { p.OnNotifySuperStart(); });
}

// Polls until the change is over, then cancels itself, so OnLoaded runs once per scene. The
// blocker goes down and mHasLoaded is set before the hooks: an OnLoaded that starts another change
// or blocks touches keeps its block, and HasLoaded() is already true inside it.
void PBase::OnIsLoadingCheck() {
  if (LoadingScene::IsLoading()) return;
  if (eng::UiPanel* mask = mEventMask.Get()) mask->GetObject().SetActive(false);
  CancelInvoke("OnIsLoadingCheck");
  mHasLoaded = true;
  OnLoaded();
  NotifyProxies([](PBaseProxy& p) { p.OnNotifyLoaded(); });
}

void PBase::OnAfterFrame() {
  eng::Input* input = GetRuntime().GetServices().Find<eng::Input>();
  if (input && input->GetKeyUp(eng::key::kBack) && !LoadingScene::IsLoading()) HandleBackKey();
}

// The range test depends on the order of PageNumber: a value placed between P001 and EatScene gets
// the return to Main without further code. Pages that no branch covers ignore the key.
void PBase::HandleBackKey() {
  const PageNumber page = GetPageNum();
  if (page >= PageNumber::P001 && page <= PageNumber::EatScene) {
    GotoScene("Main", kLoadingSceneName);
  } else if (page == PageNumber::DanceScene) {
    // The time scale belongs to the runtime's clock, not to the scene, so a scale left here would
    // carry over into Main.
    GetRuntime().GetClock().SetTimeScale(1.0f);
    GotoScene("Main", kLoadingSceneName);
  } else if (page == PageNumber::Main) {
    YxUtils::CallAction_Void(YxUtils::ACTION_VOID_CONFIRM_QUIT, "");
  }
}

void PBase::OnDestroy() {
  eng::Runtime& rt = GetRuntime();
  // Runs while the scene's tweens are still alive; tweens it starts on scene objects are killed
  // just below.
  SuperDestroy();
  // Every tween of the scene goes with it, without completing; what outlives the scene (the
  // loading page, fades, persistent panels) keeps its tweens, or a change would never end.
  if (auto* tweens = rt.GetServices().Find<eng::TweenManager>())
    tweens->KillWhere([&rt](const eng::Tween& t) { return !BoundToPersistent(rt, t.Target()); });
  YxSound2D::StopAllEffect();
}

// --- hooks ---

void PBase::SuperAwake() {
  AutoInitSnapShot();
  AutoInitSnapShotWatermark();
  AutoInitTopAnchor();
}

void PBase::SuperStart() {
  ShowAds();
  if (eng::UiCamera* ui_camera = eng::UiCamera::Main(GetRuntime())) {
    if (eng::Camera* camera = ui_camera->GetCamera()) {
      camera->near_clip = 0.0f;
      camera->far_clip = 10.0f;
    }
    ui_camera->GetTransform().SetLocalPosition(eng::Vec3(0.0f, 0.0f, -800.0f));
  }
}

void PBase::OnLoaded() {
  if (eng::Object* popup = mSnapshot.Get()) popup->GetTransform().SetLocalPosition(eng::Vec3(0.0f, 0.0f, -300.0f));
  const PageNumber page = GetPageNum();
  // LoadingScene::LoadNextScene reads this count: starting from 0, three such pages make it 3, so
  // the next change to "Main" passes its test for more than 2, asks for a full ad and resets it to
  // 0. An override that skips this base method leaves its page uncounted.
  if (page != PageNumber::TitleCg && page != PageNumber::Main) ++GameProgressData::GameLevel;
}

eng::Object* PBase::UiRootObject() const {
  // The scene's own root first: another scene loaded beside it may have one too.
  const int scene = GetObject().Scene();
  for (eng::Object* root : GetRuntime().Roots())
    if (root->GetName() == kUiRootName && root->Scene() == scene && root->ActiveInHierarchy()) return root;
  // Reached when this scene has no active root of its own; the object found by name may belong to
  // another scene.
  return GetRuntime().Find(kUiRootName);
}

// Returns nullptr after a warning when the parent or the template is missing, so callers must test
// the result.
eng::Object* PBase::InstantiateUnder(const std::string& templatePath, eng::Object* parent, const std::string& name) {
  if (!eng::Check(parent != nullptr,
                  "PBase: no parent for \"" + name + "\" in the scene of " + GetName() + "; it is not made",
                  eng::LogLevel::Warning))
    return nullptr;
  eng::Object* copy = eng::Instantiate(GetRuntime(), templatePath, parent);
  if (!eng::Check(copy != nullptr, "PBase: the template \"" + templatePath + "\" is missing; no " + name,
                  eng::LogLevel::Warning))
    return nullptr;
  eng::AddChild(parent, copy);
  copy->SetName(name);
  return copy;
}

eng::Object* PBase::Rebuild(eng::Ref<eng::Object>& slot, const std::string& templatePath, eng::Object* parent,
                            const std::string& name) {
  // The old object goes at once, before its successor is made, so two objects of that name never
  // stand side by side. If the new copy fails, the slot ends up null rather than holding the old
  // one.
  if (eng::Object* old = slot.Get()) GetRuntime().DestroyImmediate(old);
  eng::Object* made = InstantiateUnder(templatePath, parent, name);
  slot = made;
  return made;
}

void PBase::AutoInitSnapShot() {
  eng::Object* popup = Rebuild(mSnapshot, kSnapshotTemplate, UiRootObject(), "Snapshot");
  FrameworkLinks& links = FrameworkLinks::Of();
  if (popup && FrameworkLinks::Has(links.subscribeSnapshotClose, "the photo popup's close event"))
    links.subscribeSnapshotClose(popup, WhileAlive(this, [](PBase& scene) { scene.OnSnapshotClickClose(); }));
}

void PBase::AutoInitSnapShotWatermark() {
  Rebuild(mSnapshotWaterMark, kWatermarkTemplate, UiRootObject(), "SnapshotWaterMark");
  SetActive(mSnapshotWaterMark, false);
}

// --- touches ---

void PBase::AutoInitEventMask() {
  eng::Runtime& rt = GetRuntime();
  if (eng::UiPanel* old = mEventMask.Get()) rt.DestroyImmediate(&old->GetObject());
  // Cleared here because the return below would otherwise leave the slot pointing at the destroyed
  // panel.
  mEventMask = nullptr;
  eng::Object* ui_root = UiRootObject();
  if (!eng::Check(ui_root != nullptr, "PBase: the scene of " + GetName() + " has no \"UI Root\"; no touch blocker",
                  eng::LogLevel::Warning))
    return;
  eng::Object* mask = eng::AddChild(rt, ui_root, "Event Mask");
  auto* panel = mask->AddComponent<eng::UiPanel>();
  panel->SetDepth(kEventMaskDepth);
  mask->SetActive(true);
  auto* widget = eng::AddWidget<eng::UiWidget>(mask);
  // The collider sits on a widget under the mask object, so switching that one object on or off
  // takes the whole blocker with it.
  widget->GetObject().AddComponent<eng::UiCollider>()->size = eng::Vec3(kEventMaskSize, kEventMaskSize, 0.0f);
  mEventMask = panel;
}

// A switch, not a count: one call with true lowers the blocker however many callers raised it.
// Without a mask the call does nothing.
void PBase::SetSceneTouchEnable(bool enable) {
  if (eng::UiPanel* mask = mEventMask.Get()) mask->GetObject().SetActive(!enable);
}

void PBase::SetMultiTouch(bool on) {
  // Reaches the UI cameras that exist now; one created later keeps its own setting.
  for (eng::UiCamera* camera : eng::UiCamera::List(GetRuntime())) camera->multi_touch = on;
}

void PBase::OpenTheMultiTouch() { SetMultiTouch(true); }
void PBase::CloseTheMultiTouch() { SetMultiTouch(false); }

// --- scene changes ---

void PBase::GotoScene(const std::string& sceneName, const std::string& loadingSceneName) {
  HideAds();
  LoadingScene::GotoScene(sceneName, loadingSceneName, kSceneFadeTime);
  // Once the scene has loaded, its loading check is cancelled and no longer lowers the blocker, so
  // it normally stays up until this scene is swapped out.
  SetSceneTouchEnable(false);
}

void PBase::GotoSceneByName(std::string sceneName) { GotoScene(sceneName, kLoadingSceneName); }

std::string PBase::QueryCurrentPage() { return PageName(GetPageNum()); }

void PBase::MoveCamera(eng::Object* dest, float duration, std::function<void()> callback, eng::Ease ease) {
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  if (!eng::Check(camera != nullptr && dest != nullptr, "PBase.MoveCamera: no main camera or no destination",
                  eng::LogLevel::Warning))
    return;
  eng::Object* cam = &camera->GetObject();
  auto& tweens = eng::TweenManager::Of(GetRuntime());
  // An earlier move still under way would pull the camera against the new one.
  tweens.Kill(cam, eng::TweenMatch::Target);
  tweens.Move(cam, dest->GetTransform().Position(), duration).SetEase(ease);
  auto& turn = tweens.Rotate(cam, dest->GetTransform().Rotation(), duration).SetEase(ease);
  // Attached to the rotation alone, so it runs once and not once per tween. If the camera or
  // destination is missing, it is never called.
  if (callback) turn.OnComplete(std::move(callback));
}

// --- banner ---

bool PBase::IsBannerlessPage() {
  const PageNumber page = GetPageNum();
  return page == PageNumber::P003 || page == PageNumber::P005;
}

// Reads mAdPos, so a derived scene must set it before the base SuperAwake runs; Bottom selects
// "Screen_Bottom", any other value "Screen_Top".
void PBase::AutoInitTopAnchor() {
  eng::Object* ui_root = UiRootObject();
  eng::Object* anchor =
      ui_root ? ui_root->FindPath(mAdPos == Common::AdsPosition::Bottom ? "Screen_Bottom" : "Screen_Top") : nullptr;
  mAdsReferenceAnchor = anchor ? anchor->GetComponent<eng::UiAnchor>() : nullptr;
}

void PBase::ShowAds() {
  if (IsBannerlessPage()) return;
  Common::ShowAds(mAdPos);
  // HideAds does not stop this timer; it goes on comparing the anchor with the banner's real
  // state.
  InvokeRepeating("OnCheckAdTimer", kAdCheckDelay, kAdCheckPeriod);
}

void PBase::HideAds() { YxUtils::HideAds(); }

void PBase::OnCheckAdTimer() {
  const eng::UiAnchor* anchor = mAdsReferenceAnchor.Get();
  const float y = anchor ? anchor->PixelOffset().y : 0.0f;
  const float h = Common::GetAdsRealSize().y;
  const bool visible = Common::IsAdsReallyVisible();
  // The one-pixel margin lets the easing end without an exact match. With a visible banner 100
  // high, an offset of 0 is below 99 and starts AdsUpdate, and an offset of 99 stops it; with the
  // banner hidden, it runs until the offset is 1 or less. A missing anchor counts as offset 0.
  const bool needs_easing = (y < h - 1.0f && visible) || (y > 1.0f && !visible);
  // Lets the timer be started or stopped only when the answer changes, so a check made during the
  // easing does not start it again.
  const bool easing = IsInvoking("AdsUpdate");
  if (needs_easing && !easing)
    InvokeRepeating("AdsUpdate", kAdsUpdatePeriod, kAdsUpdatePeriod);
  else if (!needs_easing && easing)
    CancelInvoke("AdsUpdate");
}

void PBase::AdsUpdate() { Common::SetUIAnchorOffsetByAds({"Screen_Bottom", "Screen_BottomRight", "Screen_BottomLeft"}); }

// --- photos ---

void PBase::OnClickTakePhoto() {
  CancelInvoke("DoSnapshot");
  Invoke("DoSnapshot", kSnapshotDelay);
  // Touches stay blocked through the delay; DoSnapshot gives them back by way of
  // OnNotifySnapshotAfter, so an override of either must still do so.
  SetSceneTouchEnable(false);
}

// The order matters: the banner and "AdsMask" are hidden before the capture so they stay out of
// the picture, and the mask and touches return after the preview has been asked for. The banner
// itself waits for OnNotifySnapshotClose.
void PBase::DoSnapshot() {
  OnNotifySnapshotBefore();
  YxSound2D::PlayEffectOneShot(fixed_resources::kCameraSound, 1.0f);
  FrameworkLinks& links = FrameworkLinks::Of();
  if (FrameworkLinks::Has(links.captureScreenWithWaterMark3D, "the screen capture"))
    captureTex = links.captureScreenWithWaterMark3D(kWatermarkTexture, false, -1);
  if (FrameworkLinks::Has(links.showSnapshot, "the photo preview")) links.showSnapshot(captureTex);
  OnNotifySnapshotAfter();
  YxUtils::AnalyticsEvent("useCamera", {});
}

void PBase::OnNotifySnapshotBefore() {
  HideAds();
  if (eng::Object* ui_root = UiRootObject())
    if (eng::Object* mask = ui_root->FindDescendant("AdsMask")) mask->SetActive(false);
  SetSceneTouchEnable(false);
}

void PBase::OnNotifySnapshotAfter() {
  if (eng::Object* ui_root = UiRootObject())
    if (eng::Object* mask = ui_root->FindDescendant("AdsMask")) mask->SetActive(true);
  SetSceneTouchEnable(true);
}

void PBase::OnSnapshotClickClose() { OnNotifySnapshotClose(); }

void PBase::OnNotifySnapshotClose() {
  FrameworkLinks& links = FrameworkLinks::Of();
  if (FrameworkLinks::Has(links.releaseLastScreenshot, "the capture release")) links.releaseLastScreenshot();
  // Brings back the banner hidden for the photo; a bannerless page had none to restore.
  if (!IsBannerlessPage()) Common::ShowAdsLastPos();
  Common::ShowFullAd(true, false, YxUtils::FullAdLocation::Default);
}

// --- menus ---

void PBase::CreateGameMenu(const std::string& prefabName) {
  eng::Object* ui_root = UiRootObject();
  // Without "UI Root" or "Screen_TopLeft" the parent is null: the old menu is still destroyed, a
  // warning is logged and nothing is bound.
  eng::Object* menu = Rebuild(mGameMenu, prefabName, ui_root ? ui_root->FindPath("Screen_TopLeft") : nullptr, "GameMenu");
  if (!menu) return;
  BindButton(menu, "Goback", this, "OnClickGoback");
  BindButton(menu, "Photo", this, "OnClickTakePhoto");
}

void PBase::CreatePopupMenu() {
  eng::Object* menu = Rebuild(mPopupMenu, kPopupMenuTemplate, UiRootObject(), "PopupMenu");
  if (!menu) return;
  FrameworkLinks& links = FrameworkLinks::Of();
  // This menu calls DoSnapshot directly, without the 0.15 s delay of the game menu's button.
  if (FrameworkLinks::Has(links.subscribePopupMenuPhoto, "the popup menu's photo event"))
    links.subscribePopupMenuPhoto(menu, WhileAlive(this, [](PBase& scene) { scene.DoSnapshot(); }));
  if (FrameworkLinks::Has(links.removePopupMenuButton, "the popup menu's buttons")) links.removePopupMenuButton("but_home");
}

// --- proxies ---

PBaseProxy* PBase::FindProxy(const std::string& name) const {
  // An entry whose proxy has been destroyed also gives nullptr, so AddProxy treats that name as
  // free.
  for (const auto& [key, proxy] : mPBaseProxies)
    if (key == name) return proxy.Get();
  return nullptr;
}

// Call it only after FindProxy has returned nullptr: a live proxy of that name would lose its
// entry while its object stayed. It makes just the holder; AddProxy lists the proxy once the
// component exists.
eng::Object* PBase::HostProxyObject(const std::string& name) {
  // Dead entries of that name go first, so the list never holds a name twice.
  std::erase_if(mPBaseProxies, [&](const auto& entry) { return entry.first == name; });
  return GetRuntime().CreateObject("_" + name + "_Proxy", &GetObject());
}

// The entry leaves the list at once. A proxy may do this from inside a notification, because
// NotifyProxies walks a copy of the list.
void PBase::RemoveProxy(const std::string& name) {
  auto it = std::find_if(mPBaseProxies.begin(), mPBaseProxies.end(), [&](const auto& e) { return e.first == name; });
  if (it == mPBaseProxies.end()) return;
  if (PBaseProxy* proxy = it->second.Get()) GetRuntime().Destroy(&proxy->GetObject());
  mPBaseProxies.erase(it);
}

void PBase::ClearProxies() {
  for (const auto& [name, proxy] : mPBaseProxies)
    if (PBaseProxy* p = proxy.Get()) GetRuntime().Destroy(&p->GetObject());
  mPBaseProxies.clear();
}
