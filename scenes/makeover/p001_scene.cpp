/*
 * Drives the face make-up visit from tray events: a tap or a drag picks an item, the role wears it
 * or is painted with it, and the shared helper counts it. SuperAwake wires the parts, but the
 * first tab is applied only once the tray has slid in. mCurType, mCurMaterial and
 * mCurCameraAniType carry the open tab, its blinking overlay and the camera zoom from one event to
 * the next. Clip endings go through SubscribeCompletion, which keeps a single handler, and a
 * reaction or a paint tab switches the idle timer off.
 */
#include "scenes/makeover/p001_scene.h"

#include <array>

#include "catalogue/scroll_item_template.h"
#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "widgets/trays/scroll_container.h"
#include "widgets/trays/scroll_item.h"

namespace {
constexpr std::array<const char*, 5> kIdleAnimations = {"aniLook", "aniNod", "aniThinking", "aniHappy", "aniKiss"};
constexpr const char* kEyelines[] = {"eyeline_R", "eyeline_L"};
constexpr const char* kLidLayers[] = {"eyeshadow_R", "eyeshadow_L", "eyeline_R", "eyeline_L"};
// Tip overlay material index of each paint type.
const std::map<std::string, int> kTipIndex = {
    {"Blusher", 0}, {"Eyeline", 1}, {"Lipstick", 2}, {"Lipgloss", 2}, {"Eyeshadow", 3}};
constexpr eng::Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};

// The closures hold a Ref, not the raw pointer, so a tween that outlives its material reads opaque
// white and writes nothing. The Ref also forms the tween's target id, which OnTypeChange uses to
// stop a running fade.
eng::TweenProperty<eng::Color> MaterialColor(eng::Material* m) {
  eng::Ref<eng::Material> ref(m);
  return {eng::TweenId(ref), [ref] { return ref ? ref->GetMainColor() : eng::Color(1.0f, 1.0f, 1.0f); },
          [ref](eng::Color c) {
            if (ref) ref->SetMainColor(c);
          }};
}
}  // namespace

void P001Scene::Describe(eng::TypeBuilder<P001Scene>& b) {
  b.Method("OnChangeToCanDressup", &P001Scene::OnChangeToCanDressup);
}

bool P001Scene::IsPaintType(const std::string& type) { return kTipIndex.count(type) > 0; }

// --- creation ---

void P001Scene::SuperAwake() {
  MakeoverPage::SuperAwake();
  Initialize();
}

void P001Scene::Initialize() {
  TrayMakeover* makeover = TakeMakeover(kSceneName);
  eng::Object* princess = GetRuntime().Find("princess");
  if (!princess) makeover->Missing("\"princess\"");
  if (P001Role* role = AddRole(princess))
    if (AnimatorEntity* entity = role->OldAnimatorEntity()) entity->PlayAnimation(kIdle, kBlend, 1, 1.0f, true);

  // The tray's handlers capture a Ref to the scene and test it, so a late event after the scene is
  // gone does nothing.
  eng::Ref<P001Scene> self(this);
  if (ScrollContainer* tray = BindTray(kTrayName)) {
    tray->OnItemTouchEnd.Add([self](ScrollItem* i) { if (self) self->OnTouchEndItem(i); });
    tray->OnItemDraMove.Add([self](ScrollItem* i, eng::Vec3 p) { if (self) self->OnMovingItem(i, p); });
    tray->OnItemMoveEnd.Add([self](ScrollItem* i, eng::Vec3 p) { return self ? self->OnMovingEnd(i, p) : false; });
    tray->OnItemBack.Add([](ScrollItem*) {});
  }

  makeover->BindBackground();
  mSceneCamera = eng::Ref<eng::Object>(makeover->FindInArt("Camera"));

  if (P001Role* role = mRole.Get()) {
    eng::Object* location = makeover->FindUnder(&role->GetObject(), "location", "princess/location");
    eng::Object* tips = location ? YxUtils::InstantiatePrefab(kTipsTemplate, location) : nullptr;
    eng::Renderer* renderer = tips ? tips->GetComponentInChildren<eng::Renderer>() : nullptr;
    // Without a location the overlay is never created, so that case is not logged as a missing
    // overlay.
    if (location && !renderer) makeover->Missing(std::string("tip overlay \"") + kTipsTemplate + "\"");
    const auto materials = renderer ? renderer->Materials() : std::vector<eng::Ref<eng::Material>>{};
    // Lipstick and Lipgloss both have index 2 and so share one overlay material. A type whose
    // index is past the end gets no entry: with three materials, Eyeshadow (3) is skipped and its
    // tab simply has nothing to blink.
    for (const auto& [type, index] : kTipIndex) {
      if (index >= static_cast<int>(materials.size())) continue;
      mTipMaterials[type] = materials[index];
      // Alpha 0 keeps the overlay invisible until TipAnimation blinks it.
      materials[index]->SetMainColor(kClearWhite);
    }
  }

  StartIdle([self] { if (self) self->RandomAnimation(); });
}

// --- loading and the tray ---

void P001Scene::OnLoaded() {
  MakeoverPage::OnLoaded();
  ScrollContainerMoveIn();
}

void P001Scene::ScrollContainerMoveIn() {
  if (!mMakeover) return;
  eng::Ref<P001Scene> self(this);
  mMakeover->SlideIn([self] {
    ScrollContainer* tray = self ? self->m_scrollContainer.Get() : nullptr;
    if (!tray) return;
    tray->MoveComplete();
    self->mMakeover->EnableFinger(true);
    // The opening tab goes through the same path as a chosen one, so its overlay, idle timer and
    // eyes are set before the first tap.
    self->OnTypeChange(tray->CurItemType());
  });
}

void P001Scene::OnTouchEndItem(ScrollItem* item) {
  if (item && item->Template && item->Template->IsPaintbrush) {
    TipAnimation(false);
    // A dragged item has already had this sound in OnDragOutItem, so it is played here only for a
    // plain touch.
    if (!item->mIsMoved) Common::PlaySoundEffect(kDragSound);
  }
}

// --- tabs ---

void P001Scene::OnTypeChange(const std::string& type) {
  mCurType = type;
  if (mMakeover) mMakeover->RestartFinger();
  if (P001Role* role = mRole.Get()) role->ResetLookAt();

  // The zoom that is active runs backwards, and the state returns to Origion so that the next drag
  // can zoom again. At most one of the two tests holds.
  if (mCurCameraAniType == E_CameraAniType::MouthPos) PlayLegacyAnimation("aniMouthPos", true);
  if (mCurCameraAniType == E_CameraAniType::EyesPos) PlayLegacyAnimation("aniEyesPos", true);
  mCurCameraAniType = E_CameraAniType::Origion;

  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  // Either clip counts as closed, so choosing the eyeshadow tab again does not restart the
  // closing, and leaving it halfway still opens the eyes.
  const bool closed = entity && (entity->IsPlaying("aniClose") || entity->IsPlaying("aniClose_A"));
  if (entity && type == "Eyeshadow" && !closed) {
    entity->PlayAnimation("aniClose_A", kBlend);
    // The lids reach their closed shape only at the end of the clip, so the collider refresh waits
    // for its completion. On the way back the same slot is used for the return to idle.
    SubscribeCompletion(true);
    FadeLayers(kEyelines, 2, 0.2f);
  } else if (entity && type != "Eyeshadow" && closed) {
    entity->PlayAnimation("aniClose_B", kBlend);
    SubscribeCompletion(false);
    FadeLayers(kEyelines, 2, 1.0f);
  }

  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // The lashes thin out to 0.3 while eyeline is painted and return to full on every other tab.
  if (eng::Material* lash = mRole ? mRole->GetEyelashMaterial() : nullptr)
    tweens.Alpha(MaterialColor(lash), type == "Eyeline" ? 0.3f : 1.0f, kFadeTime);

  // Both the blink and any other tween on the old overlay stop before its colour is set below; a
  // tween still running would write over the clear colour.
  tweens.Kill(kTipTweenId, eng::TweenMatch::Id);
  if (mCurMaterial) tweens.Kill(eng::TweenId(mCurMaterial), eng::TweenMatch::Target);

  if (!IsPaintType(type)) {
    SetIdle(true);
    TipAnimation(false);
    return;
  }
  // The old overlay is hidden before mCurMaterial moves on, because afterwards nothing here points
  // to it.
  if (eng::Material* m = mCurMaterial.Get()) m->SetMainColor(kClearWhite);
  auto it = mTipMaterials.find(type);
  mCurMaterial = it != mTipMaterials.end() ? it->second : eng::Ref<eng::Material>();
  // No random clip should move the face under the brush, so the timer stays off on paint tabs;
  // GoBackNormalIdle keeps to the same rule.
  SetIdle(false);
  // After leaving eyeshadow, aniClose_B may have just begun. Playing idle now would cut it off, so
  // its completion handler brings idle instead.
  const bool eyesBusy = entity && (entity->IsPlaying("aniClose") || entity->IsPlaying("aniClose_A") ||
                                   entity->IsPlaying("aniClose_B"));
  if (entity && type != "Eyeshadow" && !eyesBusy) entity->PlayAnimation(kIdle, kBlend);
}

// Fades every material of the named layers towards white with the given alpha, so a tint other
// than white is replaced too. `count` must not exceed the length of `names`. A layer without a
// renderer is reported and the others still fade.
void P001Scene::FadeLayers(const char* const* names, int count, float alpha) {
  if (!mRole) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  for (int i = 0; i < count; ++i) {
    eng::Object* layer = YxUtils::FindGameObjectByNameInAllChildren(&mRole->GetObject(), names[i]);
    eng::Renderer* renderer = layer ? layer->GetComponent<eng::Renderer>() : nullptr;
    if (!renderer) {
      if (mMakeover) mMakeover->Missing(std::string("face layer \"") + names[i] + "\"");
      continue;
    }
    for (const auto& m : renderer->Materials())
      if (m) tweens.To(MaterialColor(m.Get()), eng::Color(1.0f, 1.0f, 1.0f, alpha), kFadeTime);
  }
}

// The completion handler of the role's animations: back to idle, or (after the eyes closed)
// the collider refresh; one of the two at a time.
void P001Scene::SubscribeCompletion(bool refresh) {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  if (!entity) return;
  // Both handlers come off before one is added, so repeated calls never stack and a clip's end
  // triggers either the refresh or the return to idle, not both.
  entity->OnAnimationCompleted.Remove(mGoBackId);
  entity->OnAnimationCompleted.Remove(mRefreshId);
  mGoBackId = mRefreshId = 0;
  eng::Ref<P001Scene> self(this);
  if (refresh)
    mRefreshId = entity->OnAnimationCompleted.Add([self] { if (self) self->RefreshRoleMeshCollider(); });
  else
    mGoBackId = entity->OnAnimationCompleted.Add([self] { if (self) self->GoBackNormalIdle(); });
}

void P001Scene::RefreshRoleMeshCollider() {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  // One-shot: the handler removes itself first, so the clips that follow do not refresh the
  // colliders again.
  if (entity) entity->OnAnimationCompleted.Remove(mRefreshId);
  mRefreshId = 0;
  if (!mRole) return;
  // The lids' colliders take the layers' current meshes, so paint hits the closed lids.
  for (const char* name : kLidLayers) {
    eng::Object* layer = YxUtils::FindGameObjectByNameInAllChildren(&mRole->GetObject(), name);
    auto* collider = layer ? layer->GetComponent<eng::MeshCollider>() : nullptr;
    auto* filter = layer ? layer->GetComponent<eng::MeshFilter>() : nullptr;
    if (collider && filter) collider->SetSharedMesh(filter->SharedMesh());
  }
}

// --- choices ---

void P001Scene::OnSelectedItem(ScrollItem* item) {
  // Taps that come during the lock are dropped whole. The lock is taken at the bottom for every
  // accepted item, even one whose state changes nothing.
  if (!mMakeover || !mMakeover->CanChoose() || !item) return;
  const ScrollItemTemplate* record = item->Template;
  if (record && mRole) {
    const std::string& type = record->Type;
    const bool paint = record->IsPaintbrush;
    switch (item->CurState()) {
      case ScrollItem::State::Normal:
      case ScrollItem::State::New:
        if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
        mRole->PutonDress(type, record->key, true);
        if (paint) {
          // A freshly chosen brush has touched nothing yet; a true left from the last stroke could
          // trigger the voice in OnMovingEnd.
          mIsCollide = false;
          TipAnimation(true);
        } else {
          // A tap item is finished at once, so it is counted here. A paint item is counted in
          // OnMovingItem, when the brush first meets the face.
          MaybeVoice(true);
          PlayReaction(type);
          CheckGameFinish(record->key);
        }
        break;
      case ScrollItem::State::Selected:
        if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
        // A second tap takes a tap item off but never a paint item, which only blinks its overlay
        // again. The two lip paints are also put on anew.
        if (paint) {
          TipAnimation(true);
          if (type == "Lipstick" || type == "Lipgloss") {
            mRole->PutonDress(type, record->key, true);
            mIsCollide = false;
          }
        } else {
          mRole->TakeoffDress(type);
        }
        break;
      default:
        break;
    }
  }
  mMakeover->TryLock(kChoiceLock);
}

void P001Scene::OnDragOutItem(ScrollItem* item) {
  // The drag first goes through the tap path. If the lock drops the choice there, the sound and
  // the zoom below still follow.
  OnSelectedItem(item);
  if (!item || !item->Template || !item->Template->IsPaintbrush) return;
  Common::PlaySoundEffect(kDragSound);
  // Only an unzoomed camera starts a zoom, so a second drag on the same tab does not replay the
  // clip. Blusher matches neither branch and leaves the camera alone.
  if (mCurCameraAniType != E_CameraAniType::Origion) return;
  const std::string& type = item->Template->Type;
  if (type == "Lipstick" || type == "Lipgloss") {
    mCurCameraAniType = E_CameraAniType::MouthPos;
    PlayLegacyAnimation("aniMouthPos", false);
  } else if (type == "Eyeline" || type == "Eyeshadow") {
    mCurCameraAniType = E_CameraAniType::EyesPos;
    PlayLegacyAnimation("aniEyesPos", false);
  }
}

void P001Scene::OnMovingItem(ScrollItem* item, eng::Vec3 point) {
  if (!item || !item->Template || !item->Template->IsPaintbrush || !mRole) return;
  // Holds the result of the latest point only, not of the whole stroke, and OnMovingEnd reads it
  // for the voice.
  mIsCollide = mRole->PaintBrush(point, item->Template->Type, item->Template->key);
  if (!mIsCollide) return;
  TipAnimation(false);
  CheckGameFinish(item->Template->key);
}

bool P001Scene::OnMovingEnd(ScrollItem* item, eng::Vec3) {
  if (!item || !item->Template || !item->Template->IsPaintbrush || !mRole) return false;
  const std::string& type = item->Template->Type;
  MaybeVoice(mIsCollide);
  // SavePaint must come before WriteLayers, so that the written layers include the stroke that has
  // just ended.
  mRole->SavePaint(type);
  WriteLayers();
  // Eye paint gets no reaction clip, so the lids stay as the tab has posed them for the next
  // stroke.
  if (type == "Eyeline" || type == "Eyeshadow") return false;
  PlayReaction(type);
  return false;
}

bool P001Scene::PlayReaction(const std::string& type) {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  // The clip name is built from the type, as in "aniBlusher". When it does not start, the
  // completion handler and the idle timer are left as they were.
  if (!entity || !entity->PlayAnimation("ani" + type, kBlend, 1, 1.0f, false)) return false;
  SubscribeCompletion(false);
  SetIdle(false);
  return true;
}

void P001Scene::MaybeVoice(bool when) {
  // One draw in five speaks, and never over the entry voice.
  if (when && YxUtils::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(kEnterVoice)) Common::PlaySoundEffect(kVoice);
}

// --- camera ---

void P001Scene::PlayLegacyAnimation(const std::string& clip, bool reverse) {
  eng::Object* camera = mSceneCamera.Get();
  eng::ClipPlayer* player = camera ? camera->GetComponent<eng::ClipPlayer>() : nullptr;
  eng::ClipState* state = player ? player->State(clip) : nullptr;
  if (!state) {
    if (mMakeover && camera) mMakeover->Missing("camera clip \"" + clip + "\" on \"Art/Camera\"");
    return;
  }
  // A reversed clip at time 0 is taken as one that has run out, so it starts from its end;
  // otherwise it turns round where it is. With a length of 1 s, a reverse at 0.4 runs back from
  // 0.4, and a reverse at 0 runs back from 1.
  const float t = state->Time();
  state->SetSpeed(reverse ? -1.0f : 1.0f);
  state->SetTime(reverse && t == 0.0f ? state->Length() : t);
  player->CrossFade(clip);
}

// --- tip blink ---

void P001Scene::TipAnimation(bool on) {
  // All overlays blink under one tween id, so OnTypeChange can stop the blink without knowing
  // which material has it.
  TrayMakeover::TipBlink(GetRuntime(), mCurMaterial.Get(), kTipTweenId, on, kTipFade);
}

eng::Material* P001Scene::TipMaterial(const std::string& type) const {
  auto it = mTipMaterials.find(type);
  return it != mTipMaterials.end() ? it->second.Get() : nullptr;
}

// --- idle life ---

void P001Scene::RandomAnimation() {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  // Only a princess in plain idle gets a random clip, which keeps reactions and closed eyes from
  // being interrupted.
  if (!entity || !entity->IsPlaying(kIdle)) return;
  entity->PlayAnimation(kIdleAnimations[YxUtils::RandomInt(static_cast<int>(kIdleAnimations.size()))], kBlend);
  SubscribeCompletion(false);
}

void P001Scene::GoBackNormalIdle() {
  AnimatorEntity* entity = mRole ? mRole->OldAnimatorEntity() : nullptr;
  if (!entity) return;
  // The handler comes off before idle is played, so the end of the idle clip itself cannot call
  // this again.
  entity->OnAnimationCompleted.Remove(mGoBackId);
  mGoBackId = 0;
  entity->PlayAnimation(kIdle, kBlend);
  // On a paint tab the timer stays off after a reaction, as OnTypeChange has set it.
  if (!IsPaintType(mCurType)) SetIdle(true);
}

// --- leaving ---

void P001Scene::WriteLayers() {
  if (P001Role* role = mRole.Get()) role->SaveMakeUp();
}

void P001Scene::OnExit() {
  MakeoverPage::OnExit();
  WriteLayers();
}
