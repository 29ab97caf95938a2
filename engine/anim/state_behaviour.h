#pragma once
// Behaviours attached to animator states in content: each animator gets its own
// instances, told when their state is entered, on each later step it plays (as the
// current or the next state) and when it stops playing, with the layer's index. Types
// are registered by name with the runtime's animation system.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/animator_state_info.h"

namespace eng {

class Animator;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  // Takes the settings the content gives ("params"); false, with error, when they do not
  // fit. The default accepts none.
  virtual bool Configure(const nlohmann::json& params, std::string& error);
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

class StateBehaviourTypes {
 public:
  using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
  // A later registration of the same name replaces the earlier.
  void Register(std::string name, Factory factory);
  template <class T>
  void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  bool Has(std::string_view name) const;
  // nullptr when no type has that name.
  std::unique_ptr<StateBehaviour> Create(std::string_view name) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, Factory, Hash, std::equal_to<>> factories_;
};

}  // namespace eng
