#pragma once
// Everything with an identity (scene objects, components, run-time assets) is an Entity,
// owned by the runtime's slot store and reached across calls only through handles.

#include <cstddef>
#include <cstdint>
#include <new>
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

  // A scene change frees and makes entities by the thousand: their memory is kept by size
  // for the next ones instead of going back to the allocator one block at a time
  // (engine/core/entity_memory.cpp). Over-aligned types go to the allocator as usual.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* memory, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(memory, align);
  }

  int InstanceId() const { return instance_id_; }
  const EntityId& Id() const { return id_; }
  // Marked for destruction at the end of this frame (still fully present until then).
  bool IsMarkedForDestroy() const { return marked_for_destroy_; }
  // A scene object; a component (neither: an asset or another thing with an identity).
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsComponent() const { return kind_ == Kind::Component; }

 protected:
  // What an entity is, for the runtime's destruction, which meets every entity: one
  // comparison instead of casts tried in turn.
  enum class Kind : std::uint8_t { Other, Object, Component };
  Entity() = default;
  explicit Entity(Kind kind) : kind_(kind) {}

 private:
  friend class SlotStore;
  friend class Runtime;
  EntityId id_;
  int instance_id_ = 0;
  bool marked_for_destroy_ = false;
  Kind kind_ = Kind::Other;
};

}  // namespace eng
