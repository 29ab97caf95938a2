#pragma once
// PBase: the root component of every scene (exactly one per scene). It turns the engine's
// lifecycle calls into the scene hooks SuperAwake, SuperStart, OnLoaded (once the loading
// scene has finished) and SuperDestroy; owns the full-screen touch blocker, the photo popup
// and its watermark object, the game menu or the corner popup menu; keeps the banner anchors
// clear of a banner; handles the back key; and is the only way scenes change (GotoScene).
//
// Everything it builds goes under the scene's "UI Root" (proxies: under its own object) and
// goes with the scene. A required object or template that is missing skips its step with a
// warning naming it.
//
// PBaseProxy: a plug-in hosted by a scene base and told of its lifecycle.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "framework/app/framework_links.h"
#include "framework/scene_flow/page_number.h"
#include "framework/utils/common.h"

namespace eng {
class UiAnchor;
class UiPanel;
}  // namespace eng

class PBase;

class PBaseProxy : public eng::Component {
  ENG_COMPONENT(PBaseProxy, eng::Component)
 public:
  eng::Ref<PBase> Host;
  virtual void OnNotifySuperAwake() {}
  virtual void OnNotifySuperStart() {}
  virtual void OnNotifyLoaded() {}
};

class PBase : public eng::Component {
  ENG_COMPONENT(PBase, eng::Component)
 public:
  static constexpr const char* kLoadingSceneName = "LoadingScene";
  static constexpr float kSceneFadeTime = 0.5f;
  static constexpr float kLoadingCheckPeriod = 0.1f;
  static constexpr float kSnapshotDelay = 0.15f;
  static constexpr const char* kSnapshotTemplate = "UI/Prefabs/Base/Snapshot";
  static constexpr const char* kWatermarkTemplate = "UI/Prefabs/Base/SnapshotWaterMark";
  static constexpr const char* kPopupMenuTemplate = "UI/Base/Prefabs/PopupMenu";
  static constexpr const char* kWatermarkTexture = "[Multi-Language Textures]/appIcon";

  static void Describe(eng::TypeBuilder<PBase>& b);

  // The scene base created last; nullptr once it has been destroyed.
  static PBase* Instance();

  // The only way to change scenes: hides the banner, asks the loading scene for the change
  // (with a 0.5 s fade; dropped while a change runs) and blocks touches.
  void GotoScene(const std::string& sceneName, const std::string& loadingSceneName = kLoadingSceneName);
  // false raises the touch blocker, true lowers it.
  void SetSceneTouchEnable(bool enable);
  // The name of GetPageNum().
  std::string QueryCurrentPage();
  // OnLoaded has run: the load is over and the touch blocker is down.
  bool HasLoaded() const { return mHasLoaded; }
  // Tweens the main camera to `dest`'s position and rotation; `callback` ends the rotation.
  void MoveCamera(eng::Object* dest, float duration, std::function<void()> callback = {},
                  eng::Ease ease = eng::Ease::Linear);

  // --- hooks, in slot order ---
  virtual void SuperAwake();
  virtual void SuperStart();
  virtual void OnLoaded();
  virtual void SuperDestroy() {}
  virtual void AutoInitSnapShot();
  virtual void AutoInitSnapShotWatermark();
  virtual void OnNotifyAddProxy() {}
  virtual void OnNotifySnapshotBefore();
  virtual void OnNotifySnapshotAfter();
  virtual void OnNotifySnapshotClose();
  virtual PageNumber GetPageNum() = 0;
  virtual void CreateGameMenu(const std::string& prefabName);
  virtual void CreatePopupMenu();
  virtual void DoSnapshot();

  // --- called by name (timers and buttons) ---
  void OnIsLoadingCheck();
  void OnCheckAdTimer();
  void AdsUpdate();
  // Takes a photo 0.15 s later (a second call before it replaces the first), touches blocked.
  void OnClickTakePhoto();
  void OnSnapshotClickClose();

 protected:
  void ShowAds();
  void HideAds();
  void AutoInitTopAnchor();
  void AutoInitEventMask();
  void OpenTheMultiTouch();
  void CloseTheMultiTouch();

  // Hosts a new proxy of type T under "_" + name + "_Proxy"; an existing name is kept as it is
  // (the result is then that proxy when it is a T, else nullptr).
  template <class T>
  T* AddProxy(const std::string& name);
  void RemoveProxy(const std::string& name);
  void ClearProxies();

  // This scene's active "UI Root" (nullptr when it has none).
  eng::Object* UiRootObject() const;
  // A copy of the template under `parent`, added as the toolkit adds children, renamed.
  eng::Object* InstantiateUnder(const std::string& templatePath, eng::Object* parent, const std::string& name);
  // Destroys the object in `slot`, then puts a new copy of the template there.
  eng::Object* Rebuild(eng::Ref<eng::Object>& slot, const std::string& templatePath, eng::Object* parent,
                       const std::string& name);
  // The page is P003 or P005 (no banner there).
  bool IsBannerlessPage();

  void OnCreate() override;
  void OnStart() override;
  void OnAfterFrame() override;
  void OnDestroy() override;

  eng::Ref<eng::Object> mSnapshot;  // the photo popup's root (its Snapshot button component is there)
  eng::Ref<eng::Object> mSnapshotWaterMark;
  eng::Ref<eng::UiPanel> mEventMask;
  eng::Ref<eng::Object> mGameMenu;
  eng::Ref<eng::Object> mPopupMenu;
  Common::AdsPosition mAdPos = Common::AdsPosition::Bottom;
  CapturedTexture captureTex;
  std::vector<std::pair<std::string, eng::Ref<PBaseProxy>>> mPBaseProxies;  // in the order added
  eng::Ref<eng::UiAnchor> mAdsReferenceAnchor;

 private:
  bool mHasLoaded = false;
  void GotoSceneByName(std::string sceneName);
  void SetMultiTouch(bool on);
  void HandleBackKey();
  template <class F>
  void NotifyProxies(F&& f);
  PBaseProxy* FindProxy(const std::string& name) const;
  eng::Object* HostProxyObject(const std::string& name);
};

template <class F>
void PBase::NotifyProxies(F&& f) {
  const auto proxies = mPBaseProxies;  // a proxy may add or remove proxies
  for (const auto& [name, proxy] : proxies)
    if (PBaseProxy* p = proxy.Get()) f(*p);
}

template <class T>
T* PBase::AddProxy(const std::string& name) {
  if (PBaseProxy* existing = FindProxy(name)) return dynamic_cast<T*>(existing);
  eng::Object* holder = HostProxyObject(name);
  T* proxy = holder->AddComponent<T>();
  proxy->Host = this;
  mPBaseProxies.emplace_back(name, eng::Ref<PBaseProxy>(proxy));
  return proxy;
}
