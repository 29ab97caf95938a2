#pragma once
// Assets: things loaded by resource path (templates, textures, clips, atlases, ...) and
// run-time assets made by code. They are entities of the runtime's store, so plain
// handles (Ref<T>) read as none once an asset is released.
//
// AssetRef<T> is the strong form: while one lives, "release every unreferenced asset"
// keeps the asset. Component fields that name a resource by path use it.

#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {

class Asset : public Entity {
 public:
  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  // The resource path it was loaded from ("Audio/titlesound"); empty for run-time assets.
  const std::string& Path() const { return path_; }
  // The resource kind it was loaded as ("texture"); empty for run-time assets.
  const std::string& Kind() const { return kind_; }
  // How many AssetRefs hold it.
  int Holds() const { return holds_; }

 protected:
  Asset() = default;

 private:
  friend class Resources;
  template <class T>
  friend class AssetRef;
  std::string name_;
  std::string path_;
  std::string kind_;
  int holds_ = 0;
};

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(T* asset) : ref_(asset) { Hold(+1); }  // NOLINT: implicit from a live pointer
  AssetRef(const AssetRef& other) : ref_(other.ref_) { Hold(+1); }
  AssetRef(AssetRef&& other) noexcept : ref_(other.ref_) { other.ref_.Reset(); }
  AssetRef& operator=(const AssetRef& other) {
    if (this != &other) {
      Hold(-1);
      ref_ = other.ref_;
      Hold(+1);
    }
    return *this;
  }
  AssetRef& operator=(AssetRef&& other) noexcept {
    if (this != &other) {
      Hold(-1);
      ref_ = other.ref_;
      other.ref_.Reset();
    }
    return *this;
  }
  ~AssetRef() { Hold(-1); }

  // The asset, or nullptr once it is released (or was never set).
  T* Get() const { return ref_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return ref_.operator->(); }
  const Ref<T>& Weak() const { return ref_; }
  void Reset() {
    Hold(-1);
    ref_.Reset();
  }

 private:
  void Hold(int delta) {
    if (T* a = ref_.Get()) static_cast<Asset*>(a)->holds_ += delta;
  }
  Ref<T> ref_;
};

}  // namespace eng
