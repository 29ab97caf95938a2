#pragma once
// Everything with an identity (scene objects, components, run-time assets) is an Entity,
// owned by the runtime's slot store and reached across calls only through handles.

#include <cstdint>
#include <string>

namespace eng {

struct EntityId {
  std::uint32_t store = 0;  // which runtime's store; 0 = none
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const EntityId&, const EntityId&) = default;
};

class Entity {
 public:
  virtual ~Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  virtual const std::string& GetName() const = 0;
  virtual void SetName(std::string name) = 0;
  // "name (Kind)": the engine's text form of the thing.
  virtual std::string Describe() const;
  virtual const char* KindName() const = 0;

  int InstanceId() const { return instance_id_; }
  const EntityId& Id() const { return id_; }
  // Marked for destruction at the end of this frame (still fully present until then).
  bool IsMarkedForDestroy() const { return marked_for_destroy_; }

 protected:
  Entity() = default;

 private:
  friend class SlotStore;
  friend class Runtime;
  EntityId id_;
  int instance_id_ = 0;
  bool marked_for_destroy_ = false;
};

}  // namespace eng
