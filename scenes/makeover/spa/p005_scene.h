#pragma once
// P005Scene: the spa "P005". Ten steps in a fixed order (shampoo, shower, dryer, beard foam,
// razor, cleanser, face rinse, face mask, perfume, skin colour), each with its own tool tray.
// A finished step's tool flies back, its tray slides out, a heart of 0.1 flies and the next
// tray slides in; the skin step's swatches send the tenth heart, whose arrival shows the next
// button. Steps whose data is missing can still be finished or are skipped, never a dead end.

#include <array>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/fx/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "characters/animation/random_idle_controller.h"
#include "scenes/makeover/makeover_scenes.h"
#include "scenes/makeover/spa/p005_perfume.h"
#include "scenes/makeover/spa/p005_role.h"
#include "toolkit/paint/zd_canvas.h"
#include "widgets/trays/tray_container.h"

class DragObject;
class P005Perfume;
class P005Role;
class RandomIdleController;
class TrayContainer;
class ZdCanvas;
namespace eng {
class Collider;
class Material;
class Object;
class ParticleSystem;
class Texture2D;
struct Ray;
}  // namespace eng

class P005Scene : public MakeoverPage<PageNumber::P005> {
  ENG_COMPONENT(P005Scene, PMiniGame)
 public:
  enum class E_P005State {
    None = -1, HairBubbles, HairWater, HairDry, BeardBubbles, BeardClean, CleanserPaint, CleanserClean,
    FacialmaskPaint, Perfume, Skin, StateCount
  };
  static constexpr int kStepCount = 10;
  static constexpr float kHeartValue = 0.1f;
  static constexpr int kHairBubbleMaxNum = 45;
  static constexpr float kDryTime = 5.0f;
  static constexpr float kDoneEpsilon = 0.001f;
  static constexpr const char* kSceneName = "P005";
  static constexpr const char* kTexturePath = "Entities/Character/Texture/";
  static constexpr const char* kBubbleTemplate = "Entities/Items/Prefab/cream_02";

  static void Describe(eng::TypeBuilder<P005Scene>& b);
  // The tool tilt towards a screen point (degrees, world Euler angles).
  static eng::Vec3 FaceToPoint(eng::Vec3 vReferPos, eng::Vec3 vObjectPos, eng::Vec2 xPosZone, eng::Vec2 yPosZone,
                               eng::Vec2 xRotateZone, eng::Vec2 yRotateZone);
  // Seconds from a finished step's tool arriving home to the next step.
  static float NextStepDelay(E_P005State step);
  // The fill share each paint step needs.
  static float PaintGoal(E_P005State step);

  void SuperAwake() override;
  void SuperStart() override;
  void OnLoaded() override;

  void ChangeState(E_P005State state, float delay);
  void ChangeNextState();
  void OnStateEnter();
  void OnPerfumeFinish(P005Perfume* perfume);
  void OnShampoo();

  // --- the forty tool handlers ---
#define P005_HANDLERS(Tool)                      \
  bool On##Tool##TouchBegin(DragObject* sender); \
  bool On##Tool##Moving(DragObject* sender, eng::Vec2 delta); \
  bool On##Tool##TouchEnd(DragObject* sender);   \
  bool On##Tool##Goback(DragObject* sender);
  P005_HANDLERS(HairBubble)
  P005_HANDLERS(HairWater)
  P005_HANDLERS(HairDry)
  P005_HANDLERS(BubbleBrush)
  P005_HANDLERS(Razor)
  P005_HANDLERS(Cleanser)
  P005_HANDLERS(CleanserClean)
  P005_HANDLERS(Mask)
  P005_HANDLERS(Perfume)
  P005_HANDLERS(Skin)
#undef P005_HANDLERS

  // --- views for tests ---
  E_P005State CurState() const { return mCurState; }
  TrayContainer* Tray(int step) const;
  P005Role* Role() const { return mRole.Get(); }
  float HairBubbleCount() const { return mHairBubbleCount; }
  int BubblesLeft() const;
  eng::Material* HairMaterial() const { return mHairMaterial.Get(); }
  ZdCanvas* BeardCanvas() const { return mBeardCanvas.Get(); }
  ZdCanvas* FaceCanvas() const { return mFacialmaskCanvas.Get(); }
  P005Perfume* PerfumeBottle(int i) const { return mPerfume[static_cast<std::size_t>(i)].Get(); }
  bool NextShown() const;
  // Spawns one shampoo bubble of size r at a world point.
  void SpawnBubble(eng::Vec3 at, float r);

 private:
  void Initialize();
  void Missing(const std::string& what);
  eng::Object* Find(eng::Object* parent, const std::string& name, bool direct = false);
  void SetupCanvas(eng::Object* target, eng::Ref<ZdCanvas>& canvas, eng::Ref<eng::Texture2D>& save);
  void EnterTray(int step, float delay);
  TrayContainer* Current() const;
  // The step's tray is there with at least one tool.
  bool HasTool(int step) const;
  bool CurFinished() const;
  // The shared parts of the step protocol.
  void BeginStandard();
  void EndStandard();
  void EndPaintRelease();  // steps 3, 5, 7, 8
  bool GobackStandard(DragObject* sender, bool extraRan);
  void GobackNext(DragObject* sender, float delay);
  void FinishStep();
  // The ray from the main camera through the tool's "ColliderPos" as the UI camera sees it.
  bool WorkingRay(DragObject* sender, eng::Ray& ray);
  void Tilt(DragObject* sender, eng::Vec3 refer);
  bool Paint(DragObject* sender, ZdCanvas* canvas, eng::Vec2 scale, const char* sound, float goal);
  void PreparePaint(DragObject* sender, ZdCanvas* canvas, bool isSaved, eng::Texture2D* save);
  void ReleasePaint(ZdCanvas* canvas, eng::Texture2D* save, bool& isSaved);
  void GobackPaint(ZdCanvas* canvas, bool isSaved, eng::Texture2D* save);
  void PlayChild(DragObject* sender, const char* child, bool play);
  eng::Vec3 ReferPoint(const std::string& name);
  void SendTenthHeart();
  void OnBarChanged(float value);

  E_P005State mCurState = E_P005State::None;
  eng::Ref<P005Role> mRole;
  std::vector<eng::Ref<TrayContainer>> mTrayContainer;
  eng::Ref<eng::Object> mUiRoot;
  eng::Ref<eng::Object> mArt;
  eng::Ref<eng::Object> mEventContainer;
  eng::Ref<eng::Object> mBubbleRoot;
  float mHairBubbleCount = 0.0f;
  int mHairBubbleMaxNum = kHairBubbleMaxNum;
  int mRinseStartBubbles = -1;  // bubbles when the shower step began
  eng::Ref<eng::Object> mHairWaterCollider;
  eng::Ref<ZdCanvas> mBeardCanvas;
  eng::Ref<eng::Texture2D> mBeardSaveTexture;
  bool mBeardIsSaved = false;
  eng::Ref<ZdCanvas> mFacialmaskCanvas;
  eng::Ref<eng::Texture2D> mFacialmaskSaveTexture;
  bool mFacialmaskIsSaved = false;
  eng::Ref<eng::Object> mPerfumeCollider;
  std::array<eng::Ref<P005Perfume>, 3> mPerfume;
  eng::Ref<eng::Material> mHairMaterial;
  eng::Vec3 mReferHairWater{0.0f}, mReferHairDry{0.0f}, mReferMustache{0.0f}, mReferFace{0.0f};
  eng::Ref<eng::ParticleSystem> mColorParticle;
  eng::Ref<eng::ParticleSystem> mFinishParticle;
  eng::Ref<RandomIdleController> randomIdleController;
  bool mChanging = false;  // a step change is under way
  bool mIsOkBtnShowd = false;
  std::vector<std::string> mReported;
};
