#pragma once
// EmbededMoreGameScript: the more-games icon that scenes carry. It shows a promoted game from
// the cross-promotion manager (another every 600 frames), with rounded corners and, for
// advertised entries, a corner mark. A tap (not the end of a drag) opens the native
// more-games dialog behind the parental gate; at most one tap per 60-frame tick is taken.
// Its show and its click are reported to the native side by the icon's type name.

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/pointer_event_data.h"
#include "engine/render/camera.h"
#include "engine/sched/routine.h"
#include "services/more_game/web_image.h"

class MoreGameBigButton;

enum class MoreGameType { moregame_butt_main_entry = 0, moregame_butt_game_own = 1 };

// The report text of a type: its name.
const char* MoreGameTypeName(MoreGameType type);

class EmbededMoreGameScript : public eng::Component {
  ENG_COMPONENT(EmbededMoreGameScript, eng::Component)
 public:
  static constexpr int kClickTick = 60;
  static constexpr int kIconTick = 600;

  static void Describe(eng::TypeBuilder<EmbededMoreGameScript>& b);

  ::MoreGameType MoreGameType = ::MoreGameType::moregame_butt_game_own;
  bool isEmbedded = false;  // left out of GetAllVisibleScripts
  bool IsShowAdCornerMark = false;
  float CornerSizeScale = 0.3f;  // the mark's width as a share of the icon's

  bool isDragged = false;
  bool isClickable = true;

  void SetGameIcon();
  void SetCornerMark(const std::string& markType = "ad", float roundAngle = 15.0f);
  void OnMoreGameClicked();
  void OnPointerUp(eng::Object* go, eng::PointerEventData& data);
  void OnBeginDrag(eng::Object* go, eng::PointerEventData& data);
  void PlayClickSound();

  WebImage* Picture() const { return mRawImage.Get(); }
  eng::CanvasRawImage* Marker() const { return mMarker.Get(); }
  const std::string& CurrentUrl() const { return mCurrentUrl; }

  // The icons (not isEmbedded) and the big more-games buttons whose rectangles lie fully on
  // screen, seen by `camera`, else by the camera their canvas draws with (none for overlays).
  static std::vector<EmbededMoreGameScript*> GetAllVisibleScripts(const eng::Camera* camera = nullptr);
  static std::vector<MoreGameBigButton*> GetAllVisibleBigMoreGame(const eng::Camera* camera = nullptr);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  eng::Routine Begin();

  eng::Ref<WebImage> mRawImage;
  eng::Ref<eng::AudioSource> mAudioSource;
  eng::Ref<eng::CanvasRawImage> mMarker;
  std::string mCurrentUrl;
  std::uint64_t mUpHandler = 0;
  std::uint64_t mDragHandler = 0;
};
