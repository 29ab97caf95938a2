#pragma once
// WebImage: a rounded raw image that downloads its own picture. Setting `url` to a new
// non-empty address fetches it at the next fixed step: from fetchImageAction (a cache) when it
// has the texture, else by download, up to three attempts 0.5 s apart while the device has a
// network. Only http and https addresses are fetched, and a reply past the request layer's
// picture cap fails. A download narrower than 64 pixels, or a failed one, keeps the previous picture;
// cacheImageAction hears of every picture downloaded here. `extend` draws the picture that
// many pixels smaller than its rectangle.

#include <functional>
#include <string>

#include "engine/render/texture.h"
#include "engine/sched/routine.h"
#include "widgets/canvas_images/round_corner_raw_image.h"

// The texture as a raw image shows it.
eng::TextureRef TextureRefOf(eng::Texture2D* texture);

class WebImage : public RoundCornerRawImage {
  ENG_COMPONENT(WebImage, RoundCornerRawImage)
 public:
  static constexpr int kMinWidth = 64;
  static constexpr int kAttempts = 3;
  static constexpr float kRetryWait = 0.5f;

  static void Describe(eng::TypeBuilder<WebImage>& b);

  std::string url;
  std::function<eng::Texture2D*(const std::string&)> fetchImageAction;
  std::function<void(eng::Texture2D*, const std::string&, bool)> cacheImageAction;

  eng::Vec2 extend() const { return extend_; }
  // Stores a different margin and redraws; the same one changes nothing.
  void SetExtend(eng::Vec2 value);

  bool ShouldFetch() const { return !url.empty() && url != mCachUrl; }
  void DoFetch();
  eng::Routine DefaultFetchAction(std::string address, int retryCount = kAttempts);
  eng::Routine FetchImage(std::string address);

  // Sizes the rectangle to the texture plus the margin (anchors collapsed).
  void SetNativeSize() override;

  const std::string& CachedUrl() const { return mCachUrl; }

 protected:
  void OnFixedStep() override;
  void OnPopulateMesh(eng::UiMesh& mesh) override;

 private:
  eng::Vec2 extend_{0.0f};
  std::string mCachUrl;
  bool mIsSucceed = false;
};
