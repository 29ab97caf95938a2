#pragma once
// How a component field is read from a content file, written back, and carried
// into a copy. Specialise FieldCodec<T> for further field types.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace eng {

class Object;
class Component;

// Supplied by whoever reads a content file: references to objects of the same file are
// resolved once every object exists.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // `path` names an object of the file being read ("Root/Child"); `assign` runs in the
  // second pass with the object, or nullptr when the path names nothing (the reader
  // reports that as a dangling reference).
  virtual void DeferObject(const std::string& path, std::function<void(Object*)> assign) = 0;
};

// A context for plain values (no references to objects).
class PlainFieldContext final : public FieldContext {
 public:
  void DeferObject(const std::string&, std::function<void(Object*)>) override {}
};

// Maps entities of a copied subtree to their copies, so references inside it follow.
struct RefRemap {
  std::unordered_map<EntityId, Entity*, EntityIdHash> map;
  Entity* Find(const EntityId& id) const {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
  }
};

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(T& out, const nlohmann::json& j, FieldContext&, std::string& error) {
    if (!j.is_number()) return error = "expected a number", false;
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return error = "expected a whole number", false;
    }
    out = j.get<T>();
    return true;
  }
  static nlohmann::json Write(const T& v) { return v; }
  static void Remap(T&, const RefRemap&) {}
};

template <>
struct FieldCodec<bool> {
  static bool Read(bool& out, const nlohmann::json& j, FieldContext&, std::string& error) {
    if (!j.is_boolean()) return error = "expected true or false", false;
    out = j.get<bool>();
    return true;
  }
  static nlohmann::json Write(const bool& v) { return v; }
  static void Remap(bool&, const RefRemap&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(T& out, const nlohmann::json& j, FieldContext&, std::string& error) {
    if (!j.is_number_integer()) return error = "expected the enumeration's number", false;
    out = static_cast<T>(j.get<int>());
    return true;
  }
  static nlohmann::json Write(const T& v) { return static_cast<int>(v); }
  static void Remap(T&, const RefRemap&) {}
};

template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& out, const nlohmann::json& j, FieldContext&, std::string& error) {
    if (!j.is_string()) return error = "expected a text", false;
    out = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
  static void Remap(std::string&, const RefRemap&) {}
};

// Vectors, quaternions (x, y, z, w) and colours are arrays of numbers.
template <class V>
struct FloatArrayCodec {
  static constexpr int N = V::length();
  static bool Read(V& out, const nlohmann::json& j, FieldContext&, std::string& error) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
      return error = "expected an array of " + std::to_string(N) + " numbers", false;
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) return error = "expected an array of numbers", false;
      out[i] = j[i].get<float>();
    }
    return true;
  }
  static nlohmann::json Write(const V& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void Remap(V&, const RefRemap&) {}
};
template <> struct FieldCodec<Vec2> : FloatArrayCodec<Vec2> {};
template <> struct FieldCodec<Vec3> : FloatArrayCodec<Vec3> {};
template <> struct FieldCodec<Vec4> : FloatArrayCodec<Vec4> {};

// Colours are [r, g, b, a] (or [r, g, b] with alpha 1), each 0..1.
template <>
struct FieldCodec<Color> {
  static bool Read(Color& out, const nlohmann::json& j, FieldContext&, std::string& error) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
      return error = "expected a colour: an array of 3 or 4 numbers", false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return error = "expected a colour: an array of numbers", false;
      c[i] = j[i].get<float>();
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
  static nlohmann::json Write(const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
  static void Remap(Color&, const RefRemap&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(std::vector<T>& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
    if (!j.is_array()) return error = "expected an array", false;
    out.assign(j.size(), T{});
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::Read(out[i], j[i], ctx, error)) {
        error = "[" + std::to_string(i) + "]: " + error;
        return false;
      }
    }
    return true;
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  static void Remap(std::vector<T>& v, const RefRemap& r) {
    for (auto& e : v) FieldCodec<T>::Remap(e, r);
  }
};

// A reference field is written in content as the path of an object of the same file,
// or null. A reference to a component resolves to the first component of that type on
// the named object.
Component* FirstComponentOfType(Object* object, const std::function<bool(Component*)>& is_type);

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(Ref<T>& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
    if (j.is_null()) {
      out.Reset();
      return true;
    }
    if (!j.is_string()) return error = "expected an object path or null", false;
    Ref<T>* target = &out;
    ctx.DeferObject(j.get<std::string>(), [target](Object* o) {
      if constexpr (std::is_same_v<T, Object>) {
        *target = Ref<T>(o);
      } else {
        Component* c = FirstComponentOfType(o, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        *target = Ref<T>(dynamic_cast<T*>(c));
      }
    });
    return true;
  }
  static nlohmann::json Write(const Ref<T>& v) {
    T* p = v.Get();
    return p ? nlohmann::json(p->GetName()) : nlohmann::json(nullptr);
  }
  static void Remap(Ref<T>& v, const RefRemap& r) {
    if (Entity* e = r.Find(v.Id())) v = Ref<T>(dynamic_cast<T*>(e));
  }
};

}  // namespace eng
