#pragma once
// A movie shipped with the content ("<path>.video.json", kind "video": {"length": seconds}):
// what the headless video player needs of it. A player given a clip plays it instead of a
// file of the data folder.

#include "engine/res/asset.h"

namespace eng {

class VideoClip final : public Asset {
 public:
  static const char* AssetKind() { return "video"; }
  // `length_ms` is 0 or more.
  explicit VideoClip(int length_ms) : length_ms_(length_ms) {}
  const char* KindName() const override { return "VideoClip"; }
  int LengthMs() const { return length_ms_; }

 private:
  int length_ms_;
};

}  // namespace eng
