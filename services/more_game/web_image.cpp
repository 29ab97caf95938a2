/*
 * Turns an address into a picture on a rounded image, from a cache callback or over HTTP, and
 * shrinks the drawn mesh by a margin. The fixed step compares url with the last address handled
 * and calls DoFetch when they differ. The retry routine runs FetchImage and learns of its success
 * only through the shared mIsSucceed.
 */
#include "services/more_game/web_image.h"

#include <memory>
#include <span>

#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_frame_pump.h"
#include "services/net/common_requests.h"

namespace {

eng::HttpClient& Client(eng::Runtime& rt) {
  rt.Service<eng::HttpFramePump>();
  return rt.Service<eng::HttpClient>();
}

}  // namespace

eng::TextureRef TextureRefOf(eng::Texture2D* texture) {
  return eng::TextureRef{eng::Ref<eng::Entity>(texture), texture->Width(), texture->Height()};
}

void WebImage::Describe(eng::TypeBuilder<WebImage>& b) { b.Field("url", &WebImage::url).Field("extend", &WebImage::extend_); }

void WebImage::SetExtend(eng::Vec2 value) {
  if (value == extend_) return;
  extend_ = value;
  SetVerticesDirty();
}

void WebImage::OnFixedStep() {
  if (ShouldFetch()) DoFetch();
}

void WebImage::DoFetch() {
  eng::Texture2D* cached = fetchImageAction ? fetchImageAction(url) : nullptr;
  if (cached) {
    SetTexture(TextureRefOf(cached));
  } else {
    StartRoutine(DefaultFetchAction(url, kAttempts));
  }
  // Marked as handled when the fetch starts, not when it succeeds, so a failing address does not
  // start a new download at every step.
  mCachUrl = url;
}

eng::Routine WebImage::DefaultFetchAction(std::string address, int retryCount) {
  if (Client(GetRuntime()).Reachability() == eng::NetworkReachability::None) co_return;
  mIsSucceed = false;
  for (int i = 0; i < retryCount; ++i) {
    if (mIsSucceed) break;
    co_await FetchImage(address);
    // The pause also follows a success and the last failure, so three failed attempts include 1.5
    // s of waiting.
    eng::WaitSeconds pause{kRetryWait};
    co_await pause;
  }
}

eng::Routine WebImage::FetchImage(std::string address) {
  eng::LogInfo("Fetching: " + address);
  auto request = eng::HttpRequest::Get(address);
  // The icon cap of the request layer: a reply past it is cut as it arrives.
  request->SetMaxReplyBytes(VENKO::CommonRequests::kMaxReplyBytes);
  Client(GetRuntime()).Send(request);
  auto done = eng::WaitDone(request);
  co_await done;
  if (!request->Succeeded()) {
    eng::LogError("failed to fetch: " + address + "\n" + request->Error());
    co_return;
  }
  const std::string& bytes = request->ReplyBytes();
  std::string error;
  std::unique_ptr<eng::Texture2D> texture = eng::Texture2D::Decode(
      GetRuntime(), std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), address, error);
  // Leaves mIsSucceed false, so an undecodable or narrow picture is retried like a network
  // failure. A width of exactly 64 passes.
  if (!texture || texture->Width() < kMinWidth) co_return;
  auto* stored = static_cast<eng::Texture2D*>(GetRuntime().Store().Insert(std::move(texture)));
  mIsSucceed = true;
  SetTexture(TextureRefOf(stored));
  if (cacheImageAction) cacheImageAction(stored, address, false);
}

void WebImage::OnPopulateMesh(eng::UiMesh& mesh) {
  RoundCornerRawImage::OnPopulateMesh(mesh);
  const eng::Rect rect = GetPixelAdjustedRect();
  const float w = rect.width, h = rect.height;
  // A margin larger than the rectangle would give a negative scale and mirror the mesh, so the
  // picture is then drawn at full size.
  if (!(w > 0.0f) || !(h > 0.0f) || w < extend_.x || h < extend_.y) return;
  // A width of 200 with a margin of 20 gives 0.9, so vertices at -100 and 100 move to -90 and 90.
  const float sx = (w - extend_.x) / w, sy = (h - extend_.y) / h;
  for (eng::UiVertex& v : mesh.vertices) {
    v.position.x *= sx;
    v.position.y *= sy;
  }
}

void WebImage::SetNativeSize() {
  const eng::TextureRef& tex = Texture();
  eng::RectTransform* rect = GetRectTransform();
  if (tex.Empty() || !tex.asset.Get() || !rect) return;
  // Adding the margin offsets the shrink in OnPopulateMesh: a texture 256 wide with a margin of 16
  // gets a rectangle of 272 and is drawn 256 wide.
  eng::SetRectSizeCollapsed(*rect, eng::Vec2(float(tex.width), float(tex.height)) + extend_);
  SetAllDirty();
}
