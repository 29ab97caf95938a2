/*
 * Shows the chosen set piece and decides from lastIndex and count whether it appears, fades in or
 * fades out. A choice differing from the last one resets count; with isNoOne, repeats raise it,
 * and its parity picks the direction.
 */
#include "scenes/date/photo/building_event.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "scenes/date/photo/piece_colour.h"

namespace {
const eng::Color kClear(1.0f, 1.0f, 1.0f, 0.0f);
const eng::Color kOpaque(1.0f, 1.0f, 1.0f, 1.0f);
}  // namespace

void BuildingEvent::Describe(eng::TypeBuilder<BuildingEvent>& b) {
  b.Field("buildingList", &BuildingEvent::buildingList)
      .Field("isNoOne", &BuildingEvent::isNoOne)
      .Field("onlyOne", &BuildingEvent::onlyOne);
}

void BuildingEvent::ExeOrder(int i) {
  VoiceChance(kVoice);
  if (onlyOne)
    for (const eng::Ref<eng::Object>& piece : buildingList)
      if (eng::Object* o = piece.Get()) o->SetActive(false);
  eng::Object* piece = i >= 0 && i < static_cast<int>(buildingList.size()) ? buildingList[static_cast<std::size_t>(i)].Get()
                                                                          : nullptr;
  // Comes before the fades, as a finished fade-out leaves its piece inactive and a fade back in
  // would not be seen.
  if (piece) piece->SetActive(true);
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  if (i == lastIndex && isNoOne) {
    ++count;
    if (piece) {
      piece_colour::Kill(tweens, piece);
      // Choosing piece 2 three times: the first shows it, the second makes count 1 and fades it
      // out, the third makes count 2 and fades it in.
      if (count % 2 == 1) {
        eng::Ref<eng::Object> fading(piece);
        piece_colour::To(tweens, piece, kClear, kRepeatFade).OnComplete([fading] {
          if (eng::Object* o = fading.Get()) o->SetActive(false);
        });
      } else {
        piece_colour::To(tweens, piece, kOpaque, kRepeatFade);
      }
    }
  } else if (i != lastIndex) {
    if (piece && piece->GetName().starts_with("carpet")) {
      piece_colour::Kill(tweens, piece);
      // The fade-in needs a transparent start, whatever colour an earlier fade left.
      piece_colour::Set(piece, kClear);
      piece_colour::To(tweens, piece, kOpaque, kNewFade);
    }
    count = 0;
  }
  lastIndex = i;
}
