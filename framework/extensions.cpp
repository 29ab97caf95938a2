/*
 * Gives scene objects a text path and finds them by one, turns delimited text into number lists,
 * and intersects rectangles. Path lookup and number lists share SplitAt, which keeps empty parts;
 * ParseNumber refuses such a part by throwing. The scene lookups start from the runtime's root
 * objects and answer a miss with an empty string or nullptr, not an exception.
 */
#include "framework/extensions.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/log.h"
#include "framework/framework_runtime.h"

namespace ContainerCoreMain {

namespace {

// Gives at least one part, so callers may take front(): "" gives one empty part, and "a//b" split
// at '/' gives "a", "" and "b". The parts are views into str and must not outlive its text.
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
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  N value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Tested before the general check, which would otherwise report a number that is merely too big
  // as badly formed.
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range("\"" + std::string(part) + "\" is out of the number's range");
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw std::invalid_argument("\"" + std::string(part) + "\" is not in a number format");
  return value;
}

// Only the first character splits: with ";;" the text "1;;2" yields an empty part between the
// numbers.
char FirstOf(std::string_view delimiter) {
  if (delimiter.empty()) throw std::invalid_argument("the delimiter text is empty");
  return delimiter.front();
}

}  // namespace

std::string Extensions::GetHierarchyPath(const eng::Object* obj) {
  if (!obj) return {};
  std::string path = obj->GetName();
  // Each step up puts a name in front: Button, then Panel/Button, then Root/Panel/Button.
  for (const eng::Object* o = obj->Parent(); o; o = o->Parent()) path = o->GetName() + "/" + path;
  return path;
}

std::string Extensions::GetHierarchyPath(const eng::Transform& transform) {
  // A transform knows no owner to walk up from, so its object is looked up.
  const eng::Object* owner = nullptr;
  for (eng::Object* root : FrameworkRuntime().Roots()) {
    root->VisitSubtree([&](eng::Object* o) {
      // Matched by address, so the Transform held by the object itself is needed; a copy finds
      // nothing.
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
  for (eng::Object* root : rt.Roots())
    if (!root->Persistent() && root->Scene() == rt.ActiveScene() && root->GetName() == parts.front()) {
      // The first fitting root is final: a later root of the same name is not tried when the path
      // breaks off below this one.
      at = root;
      break;
    }
  // Part 0 named the root. A child that is not found makes `at` null, which ends the loop.
  for (std::size_t i = 1; at && i < parts.size(); ++i) at = at->FindChild(parts[i]);
  return at ? &at->GetTransform() : nullptr;
}

std::vector<float> Extensions::ToFloatArray(std::string_view str, char delimiter) {
  std::vector<float> out;
  // An empty part throws, so empty text or a trailing delimiter gives an exception, not a shorter
  // list.
  for (std::string_view part : SplitAt(str, delimiter)) out.push_back(ParseNumber<float>(part));
  return out;
}

std::vector<float> Extensions::ToFloatArray(std::string_view str, std::string_view delimiter) {
  return ToFloatArray(str, FirstOf(delimiter));
}

std::vector<int> Extensions::ToIntArray(std::string_view str, char delimiter) {
  std::vector<int> out;
  for (std::string_view part : SplitAt(str, delimiter)) {
    // Logged before parsing, so the part that throws still shows up in the log.
    eng::LogInfo("===>" + std::string(part) + "    with " + std::string(1, delimiter));
    out.push_back(ParseNumber<int>(part));
  }
  return out;
}

std::vector<int> Extensions::ToIntArray(std::string_view str, std::string_view delimiter) {
  return ToIntArray(str, FirstOf(delimiter));
}

eng::Rect Extensions::IntersectionWith(const eng::Rect& rect, const eng::Rect& other) {
  const float x_min = std::max(rect.XMin(), other.XMin());
  const float y_min = std::max(rect.YMin(), other.YMin());
  const float x_max = std::min(rect.XMax(), other.XMax());
  const float y_max = std::min(rect.YMax(), other.YMax());
  // The x ranges 0 to 4 and 3 to 6 give 3 to 4, width 1. The ranges 0 to 2 and 5 to 6 give 2 - 5 =
  // -3, so a negative size means no overlap.
  return eng::Rect(x_min, y_min, x_max - x_min, y_max - y_min);
}

}  // namespace ContainerCoreMain
