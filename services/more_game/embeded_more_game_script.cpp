/*
 * Runs the icon from start to tap. A start routine makes sure the object has a web image, shows a
 * first icon and hooks the pointer events; after that the frame hook reopens taps and changes the
 * icon on ticks of the shared frame count. A drag start sets a flag that the next pointer-up uses
 * up; without it, and while taps are open, a pointer-up goes through the parental gate to the
 * dialog. Two static searches list the icons and big buttons that are fully visible.
 */
#include "services/more_game/embeded_more_game_script.h"

#include "engine/canvas/canvas.h"
#include "engine/res/resources.h"
#include "framework/audio/audio_clips.h"
#include "framework/text/i18n.h"
#include "framework/utils/extensions.h"
#include "framework/utils/yx_utils.h"
#include "services/more_game/more_game_big_button.h"
#include "services/parent_control/parent_control_manager.h"
#include "services/promote/promote_manager.h"
#include "widgets/canvas_images/independent_rounded_corners.h"
#include "widgets/event_trigger_listener.h"

namespace {

using MoreGame::PromoteManager;

bool FullyOnScreen(const eng::Component& c, const eng::Camera* camera) {
  // A button on its way out (its own destruction hook may be asking) is not on screen, and
  // its object's other components may already be gone.
  if (c.IsMarkedForDestroy() || c.GetObject().IsMarkedForDestroy()) return false;
  const auto* rect = c.GetObject().GetComponent<eng::RectTransform>();
  if (!rect) return false;
  if (!camera)
    if (eng::Canvas* canvas = eng::Canvas::Of(&c.GetObject())) camera = canvas->RootCanvas()->EventCamera();
  return ContainerCoreMain::Extensions::IsFullyVisibleFrom(rect, camera);
}

}  // namespace

const char* MoreGameTypeName(MoreGameType type) {
  return type == MoreGameType::moregame_butt_main_entry ? "moregame_butt_main_entry" : "moregame_butt_game_own";
}

void EmbededMoreGameScript::Describe(eng::TypeBuilder<EmbededMoreGameScript>& b) {
  b.Field("MoreGameType", &EmbededMoreGameScript::MoreGameType)
      .Field("isEmbedded", &EmbededMoreGameScript::isEmbedded)
      .Field("IsShowAdCornerMark", &EmbededMoreGameScript::IsShowAdCornerMark)
      .Field("CornerSizeScale", &EmbededMoreGameScript::CornerSizeScale);
}

void EmbededMoreGameScript::OnStart() { StartRoutine(Begin()); }

eng::Routine EmbededMoreGameScript::Begin() {
  eng::Object& o = GetObject();
  mRawImage = o.GetComponent<WebImage>();
  // A plain raw image is replaced by a web image. The frame between gives the removal time to take
  // effect before the new component is added to the same object.
  if (!mRawImage) {
    if (eng::CanvasRawImage* plain = o.GetComponent<eng::CanvasRawImage>()) {
      GetRuntime().Destroy(plain);
      eng::NextFrame next;
      co_await next;
    }
    mRawImage = o.AddComponent<WebImage>();
  }
  // Nothing below may run without the web image, so the routine looks for it once a frame; until
  // then no show is reported and no pointer events are hooked.
  while (!mRawImage) {
    eng::NextFrame next;
    co_await next;
    mRawImage = o.GetComponent<WebImage>();
  }
  SetGameIcon();
  YxUtils::ReportMoreGameShow(MoreGameTypeName(MoreGameType));
  auto* listener = VENKO::MODULE::EventTriggerListener::Get(&o);
  // Old handlers go first, so running this again would replace them and one tap would not be
  // handled twice.
  listener->OnUp.Remove(mUpHandler);
  listener->OnBeginDragging.Remove(mDragHandler);
  // The listener can call after this component is gone, so the handlers keep a reference and look
  // it up on each call.
  eng::Ref<EmbededMoreGameScript> self(this);
  mUpHandler = listener->OnUp.Add([self](eng::Object* go, eng::PointerEventData& data) {
    if (EmbededMoreGameScript* s = self.Get()) s->OnPointerUp(go, data);
  });
  mDragHandler = listener->OnBeginDragging.Add([self](eng::Object* go, eng::PointerEventData& data) {
    if (EmbededMoreGameScript* s = self.Get()) s->OnBeginDrag(go, data);
  });
  if (IsShowAdCornerMark) SetCornerMark("ad", 15.0f);
}

void EmbededMoreGameScript::OnFrame() {
  const std::uint64_t frame = GetRuntime().GetClock().FrameCount();
  // Ticks follow the runtime's frame count, not the tap: a tap at frame 119 is followed by an open
  // one at 120, but after a tap at 121 the next waits until 180.
  if (frame % kClickTick == 0) isClickable = true;
  // The image is tested because the start routine may still be waiting for it.
  if (frame % kIconTick == 0 && mRawImage) SetGameIcon();
}

void EmbededMoreGameScript::SetGameIcon() {
  WebImage* image = mRawImage.Get();
  if (!image) return;
  PromoteManager* manager = PromoteManager::Instance();
  if (!manager) return;
  const MoreGame::DisplayModel model = manager->GetRandomIcon(true);
  // A texture already at hand is shown directly; otherwise the web image is given the address to
  // show.
  if (model.icon) {
    image->SetTexture(TextureRefOf(model.icon));
  } else {
    image->url = model.iconUrl;
  }
  if (IsShowAdCornerMark && model.markType == "ad") SetCornerMark("ad", 15.0f);
  image->Radius = float(model.roundAngle);
  image->SetVerticesDirty();
  // An entry without a link leaves mCurrentUrl at the last link seen.
  if (model.link.empty()) {
    PromoteManager::Log("MoreGame Internal open default: " + mCurrentUrl);
  } else {
    PromoteManager::Log("MoreGame Internal open: " + model.link);
    mCurrentUrl = model.link;
  }
}

// The mark object is made on the first call and reused later, but its place, size and corner are
// worked out again each time, so they follow a changed icon size.
void EmbededMoreGameScript::SetCornerMark(const std::string& markType, float roundAngle) {
  WebImage* image = mRawImage.Get();
  if (!mMarker) {
    if (!image) {
      PromoteManager::LogError("No find ad conrner mark resource!");
      return;
    }
    eng::Object* mark = GetRuntime().CreateObject("AdCornerMark", &GetObject());
    auto* rect = mark->AddComponent<eng::RectTransform>();
    // With its pivot at (0, 0), the mark grows from its own corner, which is placed below at minus
    // half the icon's width and height.
    rect->SetPivot(eng::Vec2(0.0f));
    mark->GetTransform().SetLocalScale(eng::Vec3(1.0f));
    mark->GetTransform().SetLocalRotation(eng::Quat(1, 0, 0, 0));
    mMarker = mark->AddComponent<eng::CanvasRawImage>();
  }
  eng::CanvasRawImage* marker = mMarker.Get();
  eng::RectTransform* markRect = marker->GetRectTransform();
  const eng::TextureRef& current = marker->Texture();
  const eng::Entity* shown = current.asset.Get();
  if (!shown || shown->GetName() != markType) {
    // The texture name depends on the language: "ad" becomes "adcn" for Chinese.
    const std::string path = markType + (I18N::isChinese() ? "cn" : "");
    eng::Resources& resources = eng::Resources::Of(GetRuntime());
    eng::Texture2D* texture =
        resources.Exists(path, eng::Texture2D::AssetKind()) ? resources.Load<eng::Texture2D>(path) : nullptr;
    // When the texture is absent the marker keeps what it showed before.
    if (!texture) {
      PromoteManager::LogError("no corner mark texture " + path);
      return;
    }
    marker->SetTexture(TextureRefOf(texture));
    marker->SetNativeSize();
  }
  const eng::TextureRef& tex = marker->Texture();
  // An empty texture has no usable width, and the height below is divided by it.
  if (tex.Empty()) return;
  const eng::Vec2 size = GetObject().GetComponent<eng::RectTransform>()->GetRect().Size();
  marker->GetTransform().SetLocalPosition(eng::Vec3(-size.x / 2, -size.y / 2, 0.0f));
  // The texture's proportions are kept: an icon 200 wide at scale 0.3 gives a mark 60 wide, and a
  // 128 by 64 texture makes it 30 high.
  const float w = size.x * CornerSizeScale;
  markRect->SetSizeDelta(eng::Vec2(w, w * float(tex.height) / float(tex.width)));
  auto* corners = marker->GetObject().GetOrAddComponent<IndependentRoundedCorners>();
  corners->r = eng::Vec4(0.0f, 0.0f, 0.0f, roundAngle);
  corners->Refresh();
}

void EmbededMoreGameScript::OnPointerUp(eng::Object* /*go*/, eng::PointerEventData& /*data*/) {
  // The release that ends a drag only clears the flag; it neither opens the dialog nor uses up the
  // current tick's tap.
  if (isDragged) {
    isDragged = false;
    return;
  }
  if (!isClickable) return;
  PlayClickSound();
  // The dialog leaves the app, so a parent answers first, whatever the settings say.
  eng::Ref<EmbededMoreGameScript> self(this);
  ParentControlManager::Guard(&GetObject(), [self] {
    if (EmbededMoreGameScript* s = self.Get()) s->OnMoreGameClicked();
  });
  // Taps close whether or not the parent agrees, until OnFrame meets the next tick.
  isClickable = false;
}

void EmbededMoreGameScript::OnBeginDrag(eng::Object* /*go*/, eng::PointerEventData& /*data*/) { isDragged = true; }

void EmbededMoreGameScript::OnMoreGameClicked() {
  YxUtils::ShowMoreGameDialog("", "");
  // The dialog opens in either case; the click is reported only once the manager's entry data is
  // ready.
  if (PromoteManager* manager = PromoteManager::Instance(); manager && manager->IsEntryDataReady())
    YxUtils::ReportMoreGameClick(MoreGameTypeName(MoreGameType));
}

void EmbededMoreGameScript::PlayClickSound() {
  eng::AudioSource* source = GetObject().GetOrAddComponent<eng::AudioSource>();
  mAudioSource = source;
  // Without the clip the tap is silent and otherwise works as usual.
  if (eng::AudioClip* clip = LoadAudioClip(GetRuntime(), "button")) {
    source->SetClip(clip);
    source->Play();
  }
}

std::vector<EmbededMoreGameScript*> EmbededMoreGameScript::GetAllVisibleScripts(const eng::Camera* camera) {
  std::vector<EmbededMoreGameScript*> out;
  for (EmbededMoreGameScript* s : eng::Runtime::Current()->FindComponents<EmbededMoreGameScript>())
    if (!s->isEmbedded && FullyOnScreen(*s, camera)) out.push_back(s);
  return out;
}

std::vector<MoreGameBigButton*> EmbededMoreGameScript::GetAllVisibleBigMoreGame(const eng::Camera* camera) {
  std::vector<MoreGameBigButton*> out;
  for (MoreGameBigButton* b : eng::Runtime::Current()->FindComponents<MoreGameBigButton>())
    if (FullyOnScreen(*b, camera)) out.push_back(b);
  return out;
}
