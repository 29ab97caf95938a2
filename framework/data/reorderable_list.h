#pragma once
// Inspector lists: lists that scene data fills, used as component fields. In a content file a
// list field is written as a JSON array of its elements ("switchList": [{"Origin": "Cam",
// "Dest": "Cam1"}]). Also the small data holders that go with them: the object pair, the boxed
// integer and the two single-line field markers of the scene editor.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/fx/particle_system.h"
#include "engine/math/types.h"
#include "framework/data/record_field.h"

class ReorderableListBase {
 public:
  virtual ~ReorderableListBase() = default;
};

template <class T>
class ReorderableList : public ReorderableListBase {
 public:
  using ElementType = T;
  // Filled from the scene data; empty when the owner is made in code.
  std::vector<T> List;
};

// An (origin, destination) pair of scene objects.
struct RangeOfGameObject {
  eng::Ref<eng::Object> Origin;
  eng::Ref<eng::Object> Dest;

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("Origin", &RangeOfGameObject::Origin),
                           RecordMember("Dest", &RangeOfGameObject::Dest));
  }
};

class RParticleList : public ReorderableList<eng::Ref<eng::ParticleSystem>> {};
class RRangeGameObjectList : public ReorderableList<RangeOfGameObject> {};
class RStringList : public ReorderableList<std::string> {};
// Transforms are named by their objects.
class RTransformList : public ReorderableList<eng::Ref<eng::Object>> {};
class RVectorList : public ReorderableList<eng::Vec3> {};

class RefInt {
 public:
  explicit RefInt(int value = 0) : i(value) {}
  int i;
};

// Markers for fields the scene editor shows on one line; the running game only keeps them.
class SingleLineAttribute {
 public:
  SingleLineAttribute() = default;
  explicit SingleLineAttribute(std::string tooltip) : Tooltip(std::move(tooltip)) {}
  virtual ~SingleLineAttribute() = default;
  std::string Tooltip;
};

class SingleLineClampAttribute : public SingleLineAttribute {
 public:
  SingleLineClampAttribute(double minValue, double maxValue) : MinValue(minValue), MaxValue(maxValue) {}
  SingleLineClampAttribute(std::string tooltip, double minValue, double maxValue)
      : SingleLineAttribute(std::move(tooltip)), MinValue(minValue), MaxValue(maxValue) {}
  double MinValue;
  double MaxValue;
};

namespace eng {

template <class L>
  requires std::is_base_of_v<ReorderableListBase, L>
struct FieldCodec<L> {
  using Elements = std::vector<typename L::ElementType>;
  static bool Read(L& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
    return FieldCodec<Elements>::Read(out.List, j, ctx, error);
  }
  static nlohmann::json Write(const L& v) { return FieldCodec<Elements>::Write(v.List); }
  static void Remap(L& v, const RefRemap& remap) { FieldCodec<Elements>::Remap(v.List, remap); }
};

}  // namespace eng
