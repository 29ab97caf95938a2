/*
 * Runs the nail-art visit: tray items are held, tapped or dragged over a hand, and
 * mFingernailElementArray records what each finger shows. A tap on polish only prepares the
 * canvases; strokes, shapes, stickers and rings are applied in OnMovingItem, which turns the drag
 * point into a ray or a brush point. A finished stroke is baked to a texture by SavePaint, and
 * SaveFingerMakeUp writes the textures on the way out. The next button swaps the hand for a
 * show-off group and leaves after a delay. FingernailManager::Init has to run before any finger is
 * shown.
 */
#include "scenes/makeover/p003_scene.h"

#include <cctype>
#include <utility>

#include "catalogue/dressup_template.h"
#include "catalogue/scroll_item_template.h"
#include "characters/animation/animator_state_watcher.h"
#include "characters/animation/random_idle_controller.h"
#include "characters/roles/dress_assets.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_camera.h"
#include "framework/native/yx_utils_ads.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "framework/utils/game_utils_files.h"
#include "framework/utils/game_utils_rays.h"
#include "framework/utils/yx_utils.h"
#include "toolkit/paint/paint_drawing.h"
#include "toolkit/paint/zd_canvas.h"
#include "toolkit/spring_skeleton.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/trays/scroll_container.h"
#include "widgets/trays/scroll_item.h"

namespace {
constexpr eng::Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
constexpr eng::Color kPolish{1.0f, 0.0f, 0.0f, 1.0f};
constexpr eng::Vec2 kBrushScale{3.0f, 3.0f};

// The number after the first "_" of a name ("A_3" gives 3, "shape_05" gives 5); -1 without one.
int NumberAfter(const std::string& name, char mark) {
  const auto at = name.find(mark);
  if (at == std::string::npos || at + 1 >= name.size()) return -1;
  int n = 0;
  for (std::size_t i = at + 1; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
    n = n * 10 + (name[i] - '0');
  // The first character decides whether there is a number at all: "A_x" leaves n at 0 just as
  // "A_0" does, and only this test tells them apart.
  return std::isdigit(static_cast<unsigned char>(name[at + 1])) ? n : -1;
}

// The second "_"-separated part of a name ("ring_03(Clone)" gives "03(Clone)").
std::string SecondPart(const std::string& name) {
  const auto first = name.find('_');
  if (first == std::string::npos) return {};
  const auto second = name.find('_', first + 1);
  // For "ring_03_b" the marks are at 4 and 7, so 7 - 4 - 1 = 2 characters, "03", are taken.
  // Without a second mark the rest of the name is used.
  return name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// rfind from position 0 can match only at the start, so the rest of the text is not searched. An
// empty start matches every text.
bool StartsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }
}  // namespace

// Methods started by name, such as the delayed exit after the show-off, can be found only if they
// are registered here.
void P003Scene::Describe(eng::TypeBuilder<P003Scene>& b) {
  b.Method("OnChangeToCanDressup", &P003Scene::OnChangeToCanDressup);
  b.Method("OnExitGame", &P003Scene::OnExitGame);
}

// Three reward hearts or more lead to "Main"; two or fewer lead on to "P005".
const char* P003Scene::NextSceneFor(int rewardHearts) { return rewardHearts > 2 ? "Main" : "P005"; }

// --- creation ---

void P003Scene::SuperAwake() {
  MakeoverPage::SuperAwake();
  Initialize();
}

void P003Scene::Initialize() {
  TrayMakeover* makeover = GetObject().GetOrAddComponent<TrayMakeover>();
  makeover->Bind(this, kSceneName);
  mMakeover = eng::Ref<TrayMakeover>(makeover);
  eng::Ref<P003Scene> self(this);

  eng::Object* art = GetRuntime().Find("Art");
  eng::Object* hand = art ? YxUtils::FindGameObjectByNameInAllChildren(art, kHandName) : nullptr;
  // A missing hand is reported and the set-up goes on, so the tray and the idle timer still work;
  // the steps below that need the hand test it.
  if (!hand) makeover->Missing("\"Art/Hand\"");
  if (hand) {
    mAnimator = eng::Ref<eng::Animator>(hand->GetComponent<eng::Animator>());
    if (!mAnimator) makeover->Missing("animator on \"Hand\"");
    AnimatorStateWatcher* watcher = hand->GetOrAddComponent<AnimatorStateWatcher>();
    mAnimatorStateMachine = eng::Ref<AnimatorStateWatcher>(watcher);
    // The watcher reports each state the hand enters, which is how OnAnimatorStateEnter gets to
    // clear the hand's state number.
    watcher->onStateEnter.Add([self](eng::Animator* a, const eng::AnimatorStateInfo& info, int layer) {
      if (self) self->OnAnimatorStateEnter(a, info, layer);
    });
  }

  FingernailManager::Init(hand, kSceneName);
  // Every finger starts with its first shape. A finger without that mesh leaves its slot empty,
  // which is why later code tests the slot before use.
  for (int i = 0; i < kFingers; ++i)
    mFingernailElementArray[i] = FingernailManager::ShowFinger(i, static_cast<int>(E_FingernailShape::eShape1));

  if (ScrollContainer* tray = makeover->TakeTray(kTrayName)) {
    m_scrollContainer = eng::Ref<ScrollContainer>(tray);
    tray->OnItemTouchBegin.Add([self](ScrollItem* i) { if (self) self->OnTouchBeginItem(i); });
    tray->OnItemTouchEnd.Add([self](ScrollItem* i) { if (self) self->OnTouchEndItem(i); });
    tray->OnItemClick.Add([self](ScrollItem* i) { if (self) self->OnSelectedItem(i); });
    tray->OnItemDragOut.Add([self](ScrollItem* i) { if (self) self->OnDragOutItem(i); });
    tray->OnItemDraMove.Add([self](ScrollItem* i, eng::Vec3 p) { if (self) self->OnMovingItem(i, p); });
    tray->OnItemMoveEnd.Add([self](ScrollItem* i, eng::Vec3 p) { return self ? self->OnMovingEnd(i, p) : false; });
    tray->OnItemBack.Add([](ScrollItem*) {});
    tray->OnTypeChange.Add([self](const std::string& t) { if (self) self->OnTypeChange(t); });
  }

  if (GuiEventDelegate* touch = hand ? hand->GetComponent<GuiEventDelegate>() : nullptr)
    touch->OnTouchBegin.Add([self](GuiEventDelegate* sender) { if (self) self->OnTouchHandBegin(sender); });
  else if (hand)
    makeover->Missing("touch adapter on \"Hand\"");

  mShowUI = eng::Ref<eng::Object>(makeover->FindInUi(kShowUiName));
  randomIdleController = eng::Ref<RandomIdleController>(GetObject().GetComponent<RandomIdleController>());
  if (RandomIdleController* idle = randomIdleController.Get())
    idle->setIsEnable(true);
  else
    makeover->Missing("idle timer on the scene object");

  for (int i = 0; i < kFingers; ++i) {
    const std::string n = std::to_string(i);
    // Each finger has two overlays, one for nail items and one for rings, handled by the same
    // steps. A slot is filled only when a material was found, so a missing tip just does not
    // blink.
    for (auto [name, slot] : {std::pair{"finger_tip_" + n, &mFingerTipMaterialArray[i]},
                              std::pair{"ring_tip_" + n, &mRingTipMaterialArray[i]}}) {
      eng::Object* tip = hand ? makeover->FindUnder(hand, name, "Hand/" + name) : nullptr;
      eng::Renderer* renderer = tip ? tip->GetComponent<eng::Renderer>() : nullptr;
      eng::Material* material = renderer ? renderer->GetMaterial() : nullptr;
      // Reported only when the tip object itself exists, so this line always means a tip without a
      // material.
      if (tip && !material) makeover->Missing("material on \"" + name + "\"");
      if (!material) continue;
      // Alpha 0 hides the overlay until an item is held.
      material->SetMainColor(kClearWhite);
      *slot = eng::Ref<eng::Material>(material);
    }
  }
}

void P003Scene::SuperStart() {
  MakeoverPage::SuperStart();
  if (YxUtilsAds::IsAdsVisible()) YxUtilsAds::HideAds();
}

void P003Scene::OnLoaded() {
  MakeoverPage::OnLoaded();
  ScrollContainerMoveIn();
  // Starts the hand's entry movement; the number is set back to 0 once a state other than idle is
  // entered.
  if (eng::Animator* animator = mAnimator.Get()) animator->SetInteger(kHandState, kEnterHandState);
}

void P003Scene::ScrollContainerMoveIn() {
  if (!mMakeover) return;
  eng::Ref<P003Scene> self(this);
  mMakeover->SlideIn(
      [self] {
        if (!self) return;
        if (ScrollContainer* tray = self->m_scrollContainer.Get()) {
          tray->MoveComplete();
          self->mMakeover->EnableFinger(true);
          // The opening tab is announced like a chosen one, which restarts the hint finger.
          self->OnTypeChange(tray->CurItemType());
        }
        // Runs even without a tray. The rays of OnMovingItem hit these colliders, so they have to
        // match the pose the hand has by now.
        FingernailManager::RefreshMeshCollider();
      },
      kTraySlideDelay);
}

// --- holding an item ---

void P003Scene::OnTouchBeginItem(ScrollItem* item) {
  if (!item || !item->Template) return;
  // Rings blink the ring places; every other type blinks the nails.
  const bool ring = item->Template->Type == "Ring";
  eng::LogInfo(ring ? "ring TouchBegin" : "finger TouchBegin");
  TipAnimation(ring, true);
}

void P003Scene::OnTouchEndItem(ScrollItem* item) {
  if (!item || !item->Template) return;
  const bool ring = item->Template->Type == "Ring";
  eng::LogInfo(ring ? "ring TouchEnd" : "finger TouchEnd");
  TipAnimation(ring, false);
  // A moved item already had this sound in OnDragOutItem.
  if (!item->mIsMoved) Common::PlaySoundEffect(kDragSound);
}

void P003Scene::OnTypeChange(const std::string&) {
  if (mMakeover) mMakeover->RestartFinger();
}

void P003Scene::TipAnimation(bool isRing, bool isEnable) {
  eng::LogInfo(std::string(isRing ? "戒指:" : "手指:") + (isEnable ? "True" : "False"));
  for (const auto& material : isRing ? mRingTipMaterialArray : mFingerTipMaterialArray)
    MaterialTipAnimation(material.Get(), isEnable);
}

void P003Scene::MaterialTipAnimation(eng::Material* material, bool isEnable) {
  // Each material serves as its own tween id, so the fingers' blinks run side by side and stopping
  // one leaves the others alone.
  if (material) TrayMakeover::TipBlink(GetRuntime(), material, eng::TweenId(material), isEnable, kTipFade);
}

// --- taps ---

void P003Scene::OnChangeToCanDressup() {
  if (mMakeover) mMakeover->OnChangeToCanDressup();
}

void P003Scene::OnSelectedItem(ScrollItem* item) {
  if (!mMakeover || !mMakeover->CanChoose() || !item) return;
  const ScrollItemTemplate* tem = item->Template;
  switch (item->CurState()) {
    case ScrollItem::State::Normal:
    case ScrollItem::State::New: {
      if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
      // Null for an item without a record or a key outside the catalogue; polish then prepares
      // nothing.
      const DressupTemplate* record = tem ? DressupTemplate::Tem(tem->key) : nullptr;
      // Only polish acts on the tap. Shapes, stickers and rings need a finger to go to, so they
      // wait for the drag and the tap just has a chance of a voice line.
      if (tem && tem->IsPaintbrush) {
        if (record) SelectFingernailCanvas(record->ResName);
      } else if (YxUtils::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(kEnterVoice)) {
        Common::PlaySoundEffect(kVoice);
      }
      break;
    }
    // Polish that is already chosen does not clear the canvases again, so painting goes on where
    // it stopped.
    case ScrollItem::State::Selected:
      if (m_scrollContainer) m_scrollContainer->RefreshCurScrollList();
      break;
    default:
      break;
  }
  // Locks after every accepted tap, including those that changed nothing.
  mMakeover->TryLock(kChoiceLock);
}

void P003Scene::OnDragOutItem(ScrollItem* item) {
  OnSelectedItem(item);
  Common::PlaySoundEffect(kDragSound);
}

// --- drags ---

void P003Scene::OnMovingItem(ScrollItem* item, eng::Vec3 position) {
  if (!item || !item->Template) return;
  eng::UiCamera* uiCamera = eng::UiCamera::Main(GetRuntime());
  eng::Camera* ui = uiCamera ? uiCamera->GetCamera() : nullptr;
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  if (!ui || !main) return;
  // The item lives in the UI camera's world. Screen coordinates are the common ground between the
  // two cameras, so the point goes UI world, screen, then main world.
  const eng::Vec3 p = ui->WorldToScreenPoint(position);
  const float n = main->near_clip;
  const std::string& type = item->Template->Type;
  const DressupTemplate* record = DressupTemplate::Tem(item->Template->key);
  const std::string resName = record ? record->ResName : std::string();

  if (type == "Shape" || type == "Chartlet" || type == "Ring") {
    // A point on the near plane under the item; the ray from the camera through it runs on into
    // the scene and finds what the player sees there.
    const eng::Vec3 through = main->ScreenToWorldPoint(eng::Vec3(p.x, p.y, n));
    const eng::Vec3 from = main->GetObject().GetTransform().Position();
    const auto hit = GameUtilsRays::CastNearest(eng::Ray(from, through - from), GameUtilsRays::kUnlimited,
                                                eng::LayerTable::kDefaultRaycastMask);
    eng::Object* object = hit ? hit->object.Get() : nullptr;
    if (!object) return;
    const std::string& name = object->GetName();
    const bool ring = type == "Ring";
    int finger = -1;
    // A nail mesh says only its shape, so the finger comes from its parent: "shape_03" under "A_2"
    // gives 2. Ring places count from 1, so "Dummy003" gives 3 - 1 = 2.
    if (!ring && StartsWith(name, "shape_0") && object->Parent())
      finger = NumberAfter(object->Parent()->GetName(), '_');
    else if (ring && StartsWith(name, "Dummy00"))
      finger = NumberAfter(name, 'y') - 1;
    // Names without a number end up below 0 and are dropped here, as are numbers past the last
    // finger.
    if (finger < 0 || finger >= kFingers) return;
    // This runs for every move over the same nail; ChangeFingernailDeco itself avoids repeating
    // the change and its particles.
    ChangeFingernailDeco(type, finger, object, resName);
    CheckGameFinish(item->Template->key);
    TipAnimation(ring, false);
    return;
  }

  const eng::Vec3 w = main->ScreenToWorldPoint(eng::Vec3(p.x, p.y, n));
  // Keeps the result of the latest point only; OnMovingEnd uses it for the voice.
  mIsCollide = PaintBrush(w);
  if (!mIsCollide) return;
  // The idle timer rests as soon as polish touches a nail and starts again in OnMovingEnd.
  SetIdle(false);
  CheckGameFinish(item->Template->key);
  TipAnimation(false, false);
}

bool P003Scene::OnMovingEnd(ScrollItem* item, eng::Vec3) {
  // Placed before the tests, because dropping a shape, sticker or ring must end the pause that
  // ChangeFingernailDeco began.
  SetIdle(true);
  if (!item || !item->Template || !item->Template->IsPaintbrush) return false;
  if (mIsCollide && YxUtils::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(kEnterVoice))
    Common::PlaySoundEffect(kVoice);
  // Bakes even if the last point missed, since mIsCollide says nothing about earlier points of the
  // stroke.
  SavePaint();
  return false;
}

// --- nails ---

bool P003Scene::IsCatalogueResource(const std::string& type, const std::string& resName) {
  // Both type and resource must match one record, so a ring's name is refused as a sticker. A miss
  // is logged with the type and the name.
  for (const DressupTemplate& record : DressupTemplate::Dic())
    if (record.Type == type && record.ResName == resName) return true;
  eng::LogWarning(std::string(kSceneName) + ": " + type + " \"" + resName + "\" is not in the catalogue");
  return false;
}

void P003Scene::ShowFingerParticles(eng::Object* anchor, float scale) {
  if (!anchor) return;
  // A scale of 1 leaves the size the effect came with.
  if (eng::ParticleSystem* particles = Common::ShowParticles(kFingerParticles, anchor, kParticleLife, true))
    if (scale != 1.0f) particles->GetObject().GetTransform().SetLocalScale(eng::Vec3(scale));
}

void P003Scene::ChangeFingernailDeco(const std::string& type, int finger, eng::Object* hitObject,
                                     const std::string& resName) {
  SetIdle(false);
  if (finger < 0 || finger >= kFingers) return;
  std::optional<FingernailElement>& slot = mFingernailElementArray[finger];
  GameProgressData& progress = GameProgressData::Instance();
  const std::string n = std::to_string(finger);

  if (type == "Shape") {
    // The shape under the item is already the wanted one, so a drag held over the nail neither
    // rebuilds it nor repeats the particles.
    if (!hitObject || hitObject->GetName() == resName) return;
    const int k = NumberAfter(resName, '_');
    // Paint and sticker are read from the old record before the new shape is shown, because the
    // slot is overwritten at the end. Paint that was never baked is not carried over.
    eng::Texture2D* bake = slot && slot->isSaved ? slot->saveTexture.Get() : nullptr;
    eng::Texture* sticker = slot && slot->FingerChartlet ? slot->FingerChartlet->MainTexture() : nullptr;
    auto element = FingernailManager::ShowFinger(finger, k - 1);
    if (!element) return;  // the old nail stays the record of a finger whose new shape is missing
    // The new nail shows the old bake and also takes it as its save texture, so the next SavePaint
    // bakes into that same texture and the file written later holds both old and new polish.
    if (bake) {
      if (eng::Material* canvas = element->CanvasMaterial()) canvas->SetMainTexture(bake);
      element->saveTexture = eng::Ref<eng::Texture2D>(bake);
      element->isSaved = true;
    }
    // Set even when there was no sticker, so one left on this mesh from an earlier use does not
    // show up again.
    if (eng::Material* chartlet = element->FingerChartlet.Get()) chartlet->SetMainTexture(sticker);
    slot = std::move(element);
    ShowFingerParticles(slot->ParticleObject.Get(), 1.0f);
    return;
  }

  if (type == "Chartlet") {
    // Refused before anything is stored, so the progress keeps only sticker names from the
    // catalogue.
    if (!IsCatalogueResource(type, resName)) return;
    eng::Texture2D* texture = dress_assets::LoadTexture(resName);
    eng::Material* chartlet = slot ? slot->FingerChartlet.Get() : nullptr;
    // The comparison keeps a sticker held over the same nail from setting off particles at each
    // move.
    if (texture && chartlet && chartlet->MainTexture() != texture) {
      chartlet->SetMainTexture(texture);
      ShowFingerParticles(slot->ParticleObject.Get(), 1.0f);
    }
    // Stored under the finger's own key, "Chartlet2" for finger 2, whether or not the picture on
    // the nail changed.
    progress.SetHands(kRoleKey, "Chartlet" + n, resName);
    return;
  }

  if (type != "Ring") return;
  // An empty name is let through without a look-up, as it stands for taking the ring off.
  if (!resName.empty() && !IsCatalogueResource(type, resName)) return;
  eng::Object* bind = slot ? slot->RingBindObject.Get() : nullptr;
  if (bind) {
    auto* collider = bind->GetComponentInChildren<eng::MeshCollider>();
    // The particles sit on the object with the collider if there is one below the ring place, else
    // on the place itself.
    eng::Object* anchor = collider ? &collider->GetObject() : bind;
    // The ring is the second child of its place; child 0 belongs to the hand. A place with one
    // child or none wears no ring.
    eng::Object* old = bind->ChildCount() > 1 ? bind->Child(1) : nullptr;
    bool changed = false;
    // An instance carries a suffix, so the parts are compared by their start: "03(Clone)" begins
    // with "03", and the ring stays as it is.
    if (old && !resName.empty() && StartsWith(SecondPart(old->GetName()), SecondPart(resName))) {
      // the same ring: nothing changes
    } else {
      if (old) {
        // Hidden and detached before Destroy, so the old ring is out of sight and the new one can
        // become child 1 at once, whenever the destruction takes effect.
        old->SetActive(false);
        old->SetParent(nullptr, false);
        GetRuntime().Destroy(old);
        changed = true;
      }
      if (!resName.empty()) {
        if (YxUtils::InstantiatePrefab(resName, bind, true))
          changed = true;
        else
          mMakeover->Missing("ring template \"" + resName + "\"");
      }
    }
    // Quiet when the same ring is dragged over its place again or when there was nothing to take
    // off.
    if (changed) ShowFingerParticles(anchor, kRingParticleScale);
  }
  // Outside the test for the ring place, so the choice is stored even for a finger that cannot
  // show it.
  progress.SetHands(kRoleKey, "Ring" + n, resName);
}

// Readies every nail for a new polish, since the brush may go to any of them. Fingers without a
// record or a canvas are passed over.
void P003Scene::SelectFingernailCanvas(const std::string& resName) {
  for (auto& element : mFingernailElementArray) {
    if (!element) continue;
    element->isDirty = false;
    ZdCanvas* canvas = element->FingerCanvas.Get();
    if (!canvas) continue;
    // The last bake becomes the base picture, so earlier polish is still there once the canvas is
    // cleared for the new one.
    if (eng::Material* material = element->CanvasMaterial(); material && element->isSaved)
      material->SetMainTexture(element->saveTexture.Get());
    canvas->SetTargetTexture(resName);
    canvas->Clear();
  }
  mIsCollide = false;
}

bool P003Scene::PaintBrush(eng::Vec3 worldPos) {
  bool painted = false;
  // The point is offered to every nail without stopping at the first hit, so one touch between two
  // neighbouring nails can colour both. The result is true if at least one took it.
  for (auto& element : mFingernailElementArray) {
    ZdCanvas* canvas = element ? element->FingerCanvas.Get() : nullptr;
    if (!canvas || !canvas->DrawPoint(worldPos, kPolish, kBrushScale)) continue;
    element->isDirty = true;
    painted = true;
  }
  return painted;
}

void P003Scene::SavePaint() {
  eng::Material* bake = paint::MakeBakeMaterial(GetRuntime());
  if (!bake) return;
  // One bake material serves all nails. Every nail with a canvas and a save texture is baked, not
  // just those touched by this stroke.
  for (auto& element : mFingernailElementArray) {
    eng::Material* canvas = element ? element->CanvasMaterial() : nullptr;
    eng::Texture2D* saved = element ? element->saveTexture.Get() : nullptr;
    if (!canvas || !saved) continue;
    if (paint::Bake(GetRuntime(), *bake, *canvas, *saved)) {
      // Set only after a successful bake: isSaved lets a shape change carry the texture over, and
      // the flag below tells SaveFingerMakeUp that there is something to write.
      element->isSaved = true;
      mHasUnwrittenBake = true;
    }
  }
  // The bake material is temporary and belongs to this call; every path past the null test above
  // reaches this line.
  GetRuntime().DestroyImmediate(bake);
}

void P003Scene::SaveFingerMakeUp() {
  // OnExit and SuperDestroy both call this. The first call clears the flag, so the second writes
  // nothing unless a new bake has come in between.
  if (!mHasUnwrittenBake) return;
  mHasUnwrittenBake = false;
  for (int i = 0; i < kFingers; ++i) {
    const auto& element = mFingernailElementArray[i];
    // One file per finger, told apart by the finger number at the end of the name. Nails never
    // painted are left out.
    if (element && element->isSaved && element->saveTexture)
      GameUtilsFiles::SaveTextureToPersistent(element->saveTexture.Get(), kNailFile + std::to_string(i));
  }
}

// --- the hand ---

void P003Scene::OnTouchHandBegin(GuiEventDelegate*) {
  // A touch counts only while the hand idles, so it cannot break into a running movement. The draw
  // gives 0 or 1, so the state number becomes 1 or 2.
  if (eng::Animator* animator = mAnimator.Get(); animator && IsPlaying(kHandIdle, 0))
    animator->SetInteger(kHandState, YxUtils::RandomInt(2) + 1);
}

void P003Scene::OnAnimatorStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int) {
  // The number has done its work once the new state is entered. Left at 1 or 2, it would still ask
  // for that movement when the hand is back in idle.
  if (animator && stateInfo.name != kHandIdle) animator->SetInteger(kHandState, 0);
}

eng::Animator* P003Scene::HandAnimator() const { return mAnimator.Get(); }

bool P003Scene::IsPlaying(const std::string& name, int layerIndex) const {
  const eng::Animator* animator = mAnimator.Get();
  if (!animator) return false;
  // During a blend both the state being left and the one being entered count as playing, so a
  // touch is accepted while the hand is still settling into idle.
  if (animator->CurrentStateInfo(layerIndex).name == name) return true;
  return animator->IsInTransition(layerIndex) && animator->NextStateInfo(layerIndex).name == name;
}

void P003Scene::SetIdle(bool on) {
  if (RandomIdleController* idle = randomIdleController.Get()) idle->setIsEnable(on);
}

// --- show-off and leaving ---

void P003Scene::OnClickNextBtn() {
  // One show-off: the button and the tray stop taking touches as it starts.
  if (mIsShowingOff) return;
  mIsShowingOff = true;
  if (eng::Object* next = nextButton.Get())
    if (auto* button = next->GetComponent<eng::UiButton>()) button->SetIsEnabled(false);
  if (ScrollContainer* tray = m_scrollContainer.Get()) tray->GetObject().SetActive(false);

  // The hand leaves the stage before the show-off group appears.
  if (eng::Object* hand = FingernailManager::mFingerRoot.Get()) hand->SetActive(false);
  if (eng::Object* show = mShowUI.Get()) {
    show->SetActive(true);
    // The group is drawn by the UI camera. The princess is the shared model, whose pieces (and
    // the hair and crown copies her look has just put on) lie on the default layer: they take
    // the group's.
    for (eng::Renderer* r : show->GetComponentsInChildren<eng::Renderer>(true))
      r->GetObject().SetLayer(show->Layer());
    if (eng::Object* princess = show->FindChild("princess")) {
      eng::Object* hair = YxUtils::FindGameObjectByNameInAllChildren(princess, "location_hair");
      eng::Object* first = hair && hair->ChildCount() > 0 ? hair->Child(0) : nullptr;
      // The hair's spring is given the princess's world scale, so that it moves to her size inside
      // the UI group.
      if (auto* spring = first ? first->GetComponent<VENKO::SpringSkeleton>() : nullptr)
        spring->SetScale(princess->GetTransform().LossyScale().y);
      if (auto* animator = princess->GetComponent<eng::Animator>()) animator->SetBool("IsShow", true);
    } else {
      mMakeover->Missing("\"ShowUI/princess\"");
    }
    eng::Object* burst = show->FindChild("show");
    if (auto* particles = burst ? burst->GetComponent<eng::ParticleSystem>() : nullptr)
      particles->Play();
    else
      mMakeover->Missing("particles \"ShowUI/show\"");
  }
  // Sound and exit do not depend on the show-off group, so a scene without it still leaves after
  // the same delay.
  Common::PlaySoundEffect(kShowSound);
  Invoke(kExitMethod, kShowOffTime);
}

void P003Scene::OnExitGame() {
  // The next scene is chosen from the hearts held at this moment, after the show-off, not at the
  // click.
  GotoScene(NextSceneFor(GameProgressData::Instance().GetRewardHeart()), kLoadingSceneName);
  OnExit();
}

void P003Scene::OnExit() {
  // The nails are written before the base class handles the exit.
  SaveFingerMakeUp();
  MakeoverPage::OnExit();
}

// The back key and the heart tip's link leave without OnExit; the nails are written here then.
void P003Scene::SuperDestroy() {
  SaveFingerMakeUp();
  MakeoverPage::SuperDestroy();
}
