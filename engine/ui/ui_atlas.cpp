/*
 * Turns atlas JSON into store entities and resolves content fields to atlases by path.
 * Atlas::FromJson checks the whole document through the local readers before it creates anything,
 * so a fault leaves no half-built atlas in the store. Sprites sit in a vector in file order, and a
 * name index holds their positions; the two must change together. A content field goes through
 * FieldCodec to AtlasLibrary::Load, which tries the kept atlases first and then the installed
 * loader.
 */
#include "engine/ui/ui_atlas.h"

#include <optional>

namespace eng {
namespace {

// Reads an optional whole number; false with `error` set when present but not one.
bool ReadInt(const nlohmann::json& obj, const char* key, int& out, bool required, std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) error = std::string(key) + ": missing";
    return !required;
  }
  // The range is tested as long long before narrowing, so 5000000000 is refused rather than
  // wrapped into an int. A value such as 64.0 is refused too, since JSON stores it as a float.
  if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1 << 24) {
    error = std::string(key) + ": expected a whole number from 0 to 16777216";
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadEdges(const nlohmann::json& obj, const char* key, Vec4& out, std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  std::string why;
  PlainFieldContext none;
  if (!FieldCodec<Vec4>::Read(out, *it, none, why)) {
    error = std::string(key) + ": " + why + " (left, bottom, right, top)";
    return false;
  }
  return true;
}

std::optional<AtlasSprite> ReadSprite(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object";
    return std::nullopt;
  }
  AtlasSprite s;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    error = "name: expected a non-empty text";
    return std::nullopt;
  }
  s.name = name->get<std::string>();
  // The chain stops at the first fault, so error describes that one alone. Position may be left
  // out and stays 0, but size is required.
  if (!ReadInt(j, "x", s.x, false, error) || !ReadInt(j, "y", s.y, false, error) ||
      !ReadInt(j, "width", s.width, true, error) || !ReadInt(j, "height", s.height, true, error) ||
      !ReadEdges(j, "border", s.border, error) || !ReadEdges(j, "padding", s.padding, error)) {
    // Each level puts its own place in front: a third sprite "btn" without a width ends up as
    // sprites[2]: "btn": width: missing, after the source.
    error = "\"" + s.name + "\": " + error;
    return std::nullopt;
  }
  return s;
}

}  // namespace

Rect AtlasSprite::Uv(int tw, int th) const {
  // An unknown texture size would divide by zero, so the whole texture is given instead. Otherwise
  // a 64x32 sprite at 128, 64 in a 512x256 texture gives 0.25, 0.25, 0.125, 0.125.
  if (tw <= 0 || th <= 0) return Rect(0, 0, 1, 1);
  return Rect(float(x) / float(tw), float(y) / float(th), float(width) / float(tw), float(height) / float(th));
}

Atlas* Atlas::Create(Runtime& rt, std::string name) {
  return static_cast<Atlas*>(rt.Store().Insert(std::unique_ptr<Entity>(new Atlas(std::move(name)))));
}

Atlas* Atlas::FromJson(Runtime& rt, const nlohmann::json& json, std::string name, std::string_view source) {
  auto fail = [&](const std::string& what) -> Atlas* {
    LogError(std::string(source) + ": " + what);
    return nullptr;
  };
  if (!json.is_object()) return fail("an atlas must be a JSON object");
  TextureRef texture;
  if (auto t = json.find("texture"); t != json.end()) {
    std::string error;
    if (!t->is_object() || !ReadInt(*t, "width", texture.width, true, error) ||
        !ReadInt(*t, "height", texture.height, true, error))
      return fail("texture: " + (error.empty() ? std::string("expected an object") : error));
  }
  auto sprites = json.find("sprites");
  if (sprites == json.end() || !sprites->is_array()) return fail("sprites: expected an array");
  std::vector<AtlasSprite> read;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index;
  read.reserve(sprites->size());
  for (std::size_t i = 0; i < sprites->size(); ++i) {
    std::string error;
    auto s = ReadSprite((*sprites)[i], error);
    if (!s) return fail("sprites[" + std::to_string(i) + "]: " + error);
    // The index copies the name and takes the position before the sprite is moved into the vector;
    // afterwards s->name could no longer be relied on.
    if (!index.emplace(s->name, read.size()).second)
      return fail("sprites[" + std::to_string(i) + "]: a second sprite named \"" + s->name + "\"");
    read.push_back(std::move(*s));
  }
  Atlas* atlas = Create(rt, std::move(name));
  atlas->texture = texture;
  atlas->sprites_ = std::move(read);
  atlas->index_ = std::move(index);
  return atlas;
}

// A replacement keeps its position, so the index still holds. A new sprite may make the vector
// grow, which invalidates pointers handed out earlier by GetSprite.
void Atlas::AddSprite(AtlasSprite sprite) {
  auto [at, added] = index_.try_emplace(sprite.name, sprites_.size());
  if (!added) {
    sprites_[at->second] = std::move(sprite);
    return;
  }
  try {
    sprites_.push_back(std::move(sprite));
  } catch (...) {
    // Without this, a failed push would leave the name pointing one past the last sprite.
    index_.erase(at);
    throw;
  }
}

const AtlasSprite* Atlas::GetSprite(std::string_view name) const {
  auto at = index_.find(name);
  return at == index_.end() ? nullptr : &sprites_[at->second];
}

std::vector<std::string> Atlas::SpriteNames() const {
  std::vector<std::string> names;
  for (const AtlasSprite& s : sprites_) names.push_back(s.name);
  return names;
}

Atlas* AtlasLibrary::Find(std::string_view path) const {
  auto it = atlases_.find(path);
  return it == atlases_.end() ? nullptr : it->second.Get();
}

Atlas* AtlasLibrary::Load(std::string_view path, FieldContext* context) {
  if (Atlas* atlas = Find(path)) return atlas;
  Atlas* atlas = loader_ ? loader_(path, context) : nullptr;
  // Only a success is kept, so a path that failed is put to the loader again on the next request.
  if (atlas) Add(std::string(path), atlas);
  return atlas;
}

bool FieldCodec<Ref<Atlas>>::Read(Ref<Atlas>& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
  if (j.is_null()) {
    out.Reset();
    return true;
  }
  // The comma sets the error and then returns false; out keeps its earlier value on each failure.
  if (!j.is_string()) return error = "expected an atlas resource path or null", false;
  Runtime* rt = Runtime::Current();
  Atlas* atlas = rt ? rt->Service<AtlasLibrary>().Load(j.get_ref<const std::string&>(), &ctx) : nullptr;
  if (!atlas) return error = "no atlas at \"" + j.get<std::string>() + "\"", false;
  out = Ref<Atlas>(atlas);
  return true;
}

nlohmann::json FieldCodec<Ref<Atlas>>::Write(const Ref<Atlas>& v) {
  Atlas* a = v.Get();
  return a ? nlohmann::json(a->GetName()) : nlohmann::json(nullptr);
}

}  // namespace eng
