/*
 * Derives values from engine objects and text: hierarchy paths and lookups, atlas cut-outs, fitted
 * rectangles, number lists and corner visibility. The functions keep no state between calls; those
 * that need the scene roots, the screen or a new texture fetch them through FrameworkRuntime()
 * when called. Text is cut by SplitAt into views and, for number lists, each view goes through
 * ParseNumber, which throws on bad input. A missing object or texture instead yields null, zero or
 * an empty value.
 */
#include "framework/utils/extensions.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "framework/app/framework_runtime.h"

namespace ContainerCoreMain {

namespace {

// The parts are views into str, so they must not outlive its characters. There is always at least
// one part: "" gives a single empty part, and "1,,2" gives "1", "" and "2".
std::vector<std::string_view> SplitAt(std::string_view str, char delimiter) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = str.find(delimiter, start);
    parts.push_back(str.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// A whole part as a number, surrounding white space and a leading '+' allowed.
template <class N>
N ParseNumber(std::string_view part) {
  std::string_view s = part;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // std::from_chars accepts neither leading white space nor a leading '+', so both are removed
  // before it runs.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  N value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range("\"" + std::string(part) + "\" is out of the number's range");
  // The parse must reach the last character: "12x" reads as 12 but stops at 'x' and is refused, as
  // is the empty part between two adjacent delimiters.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw std::invalid_argument("\"" + std::string(part) + "\" is not in a number format");
  return value;
}

// Only the first character takes part in splitting, so "ab" splits at 'a' and leaves each 'b'
// inside the parts.
char FirstOf(std::string_view delimiter) {
  if (delimiter.empty()) throw std::invalid_argument("the delimiter text is empty");
  return delimiter.front();
}

}  // namespace

// Walks up from obj and puts each ancestor's name in front, so the topmost one ends up first. A
// null obj gives an empty string.
std::string Extensions::GetHierarchyPath(const eng::Object* obj) {
  if (!obj) return {};
  std::string path = obj->GetName();
  for (const eng::Object* o = obj->Parent(); o; o = o->Parent()) path = o->GetName() + "/" + path;
  return path;
}

std::string Extensions::GetHierarchyPath(const eng::Transform& transform) {
  // A transform knows no owner to walk up from, so its object is looked up.
  const eng::Object* owner = nullptr;
  // Subtrees are searched root by root, ending with the one that holds the transform; a transform
  // under no root gives an empty string.
  for (eng::Object* root : FrameworkRuntime().Roots()) {
    root->VisitSubtree([&](eng::Object* o) {
      if (&o->GetTransform() == &transform) owner = o;
    });
    if (owner) break;
  }
  return owner ? "/" + GetHierarchyPath(owner) : std::string();
}

eng::Transform* Extensions::FindByHierarchyPath(std::string_view path) {
  if (path.empty()) return nullptr;
  const std::vector<std::string_view> parts = SplitAt(path, '/');
  eng::Runtime& rt = FrameworkRuntime();
  eng::Object* at = nullptr;
  // The first matching root settles the search: if a later part is missing below it, another root
  // of the same name is not tried.
  for (eng::Object* root : rt.Roots())
    if (!root->Persistent() && root->Scene() == rt.ActiveScene() && root->GetName() == parts.front()) {
      at = root;
      break;
    }
  // A missing child makes the pointer null, which ends the loop and becomes the null result.
  for (std::size_t i = 1; at && i < parts.size(); ++i) at = at->FindChild(parts[i]);
  return at ? &at->GetTransform() : nullptr;
}

eng::Texture2D* Extensions::CreateTextureFromAtlas(const eng::Texture2D* mainTexture, const eng::Rect& rect,
                                                   int fullWidth, int fullHeight) {
  if (!eng::Check(mainTexture != nullptr, "Extensions.CreateTextureFromAtlas: no atlas texture")) return nullptr;
  const std::vector<eng::Color32> atlas = mainTexture->GetPixels32();
  const auto clamp = [](int v, int hi) { return std::clamp(v, 0, std::max(hi, 0)); };
  const int x = static_cast<int>(rect.x);
  const int y = static_cast<int>(rect.y);
  const int width = static_cast<int>(rect.width);
  const int height = static_cast<int>(rect.height);
  // Position and size are clamped separately, so a cut may still reach past the atlas edge. With
  // fullWidth 100, x 90 and width 20, x0 is 90 and w stays 20.
  const int x0 = clamp(x, fullWidth);
  const int y0 = clamp(y, fullHeight);
  const int w = clamp(width, fullWidth);
  const int h = clamp(height, fullHeight);
  // A negative size or atlas dimension has become 0 by now, so leaving here also keeps the size_t
  // casts below from wrapping.
  if (w == 0 || h == 0) return nullptr;
  // The atlas size comes from the caller; reading past the pixels would be reading garbage.
  if (!eng::Check(atlas.size() >= static_cast<std::size_t>(fullWidth) * static_cast<std::size_t>(fullHeight),
                  "Extensions.CreateTextureFromAtlas: " + mainTexture->GetName() + " holds " +
                      std::to_string(atlas.size()) + " pixels, not " + std::to_string(fullWidth) + " x " +
                      std::to_string(fullHeight)))
    return nullptr;
  // For the cut above, x_last is min(110, 99) = 99: output columns 0 to 9 read atlas columns 90 to
  // 99, and columns 10 to 19 repeat column 99.
  const int x_last = std::min(x0 + width, fullWidth - 1);
  const int y_last = std::min(y0 + height, fullHeight - 1);
  std::vector<eng::Color32> cut(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int i = 0; i < h; ++i)
    for (int k = 0; k < w; ++k)
      cut[static_cast<std::size_t>(i * w + k)] =
          atlas[static_cast<std::size_t>(std::min(y0 + i, y_last)) * static_cast<std::size_t>(fullWidth) +
                static_cast<std::size_t>(std::min(x0 + k, x_last))];
  eng::Texture2D* texture = eng::Texture2D::Create(FrameworkRuntime(), w, h, eng::PixelFormat::ARGB32, false);
  if (texture) texture->SetPixels32(cut);
  return texture;
}

eng::Rect Extensions::BestFit(const eng::Texture* tex, float width, float height, float scale, bool isRotate) {
  if (!eng::Check(tex != nullptr && tex->Width() > 0 && tex->Height() > 0, "Extensions.BestFit: no texture"))
    return eng::Rect();
  const float tw = static_cast<float>(tex->Width());
  const float th = static_cast<float>(tex->Height());
  // A quarter turn swaps the sides, so a 200 x 100 texture has aspect 2 upright and 0.5 rotated.
  const float aspect = isRotate ? th / tw : tw / th;
  float w, h;
  // Height limits the fit when the box is relatively wider than the texture; otherwise width does.
  // For aspect 2 in a 100 x 100 box, 1 < 2, so at scale 1 w is 100 and h is 50. When one side is
  // zero or less, the other sets the size.
  if (width <= 0 || (height > 0 && width / height >= aspect)) {
    h = height * scale;
    w = h * aspect;
  } else {
    w = width * scale;
    h = w / aspect;
  }
  // Half the leftover space goes on each side, so that example gives (0, 25, 100, 50). A scale
  // above 1 can make the position negative, which keeps the rectangle centred.
  return eng::Rect((width - w) / 2, (height - h) / 2, w, h);
}

std::vector<eng::Texture2D*> Extensions::ToTextureArray(const std::vector<eng::Entity*>& list) {
  std::vector<eng::Texture2D*> out(list.size(), nullptr);
  // An entry that is null or not a 2D texture becomes null in the same place, so indices agree
  // between both lists.
  for (std::size_t i = 0; i < list.size(); ++i) out[i] = dynamic_cast<eng::Texture2D*>(list[i]);
  return out;
}

// One bad part throws and discards the numbers already read. An empty str throws too, because it
// counts as one empty part.
std::vector<float> Extensions::ToFloatArray(std::string_view str, char delimiter) {
  std::vector<float> out;
  for (std::string_view part : SplitAt(str, delimiter)) out.push_back(ParseNumber<float>(part));
  return out;
}

std::vector<float> Extensions::ToFloatArray(std::string_view str, std::string_view delimiter) {
  return ToFloatArray(str, FirstOf(delimiter));
}

std::vector<int> Extensions::ToIntArray(std::string_view str, char delimiter) {
  std::vector<int> out;
  for (std::string_view part : SplitAt(str, delimiter)) {
    // Logged before parsing, so when a part throws, the last of these lines shows which one it
    // was.
    eng::LogInfo("===>" + std::string(part) + "    with " + std::string(1, delimiter));
    out.push_back(ParseNumber<int>(part));
  }
  return out;
}

std::vector<int> Extensions::ToIntArray(std::string_view str, std::string_view delimiter) {
  return ToIntArray(str, FirstOf(delimiter));
}

int Extensions::CountCornersVisibleFrom(const eng::RectTransform* rectTransform, const eng::Camera* camera) {
  if (!eng::Check(rectTransform != nullptr, "Extensions.CountCornersVisibleFrom: no rectangle")) return 0;
  const eng::Screen& screen = FrameworkRuntime().Service<eng::Screen>();
  const eng::Rect on_screen(0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
  int visible = 0;
  for (const eng::Vec3& corner : rectTransform->GetWorldCorners()) {
    const eng::Vec3 p = camera ? camera->WorldToScreenPoint(corner) : corner;
    if (on_screen.Contains(eng::Vec2(p))) ++visible;
  }
  return visible;
}

bool Extensions::IsFullyVisibleFrom(const eng::RectTransform* rectTransform, const eng::Camera* camera) {
  // A null rectangle counts 0 corners, so both this test and IsVisibleFrom return false for it.
  return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool Extensions::IsVisibleFrom(const eng::RectTransform* rectTransform, const eng::Camera* camera) {
  return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

// For (0, 0, 4, 4) and (2, 1, 5, 5) the corners are (2, 1) and (4, 4), giving (2, 1, 2, 3). The
// size is not clamped, so callers must check its sign before using it as an area.
eng::Rect Extensions::IntersectionWith(const eng::Rect& rect, const eng::Rect& other) {
  const float x_min = std::max(rect.XMin(), other.XMin());
  const float y_min = std::max(rect.YMin(), other.YMin());
  const float x_max = std::min(rect.XMax(), other.XMax());
  const float y_max = std::min(rect.YMax(), other.YMax());
  return eng::Rect(x_min, y_min, x_max - x_min, y_max - y_min);
}

}  // namespace ContainerCoreMain
