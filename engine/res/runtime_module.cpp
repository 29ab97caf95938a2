/*
 * Ties modules to a runtime through one holder entity in its store, found by the runtime's address
 * in a process-wide map. The first AddModule for a runtime makes the holder, and its destructor
 * takes the address out of the map again.
 */
#include "engine/res/runtime_module.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"

namespace eng::detail {
namespace {

class ModuleHolder;
std::unordered_map<const Runtime*, ModuleHolder*>& Holders() {
  static std::unordered_map<const Runtime*, ModuleHolder*> holders;
  return holders;
}

// The entity that owns a runtime's modules; the store destroys it with the runtime.
class ModuleHolder final : public Entity {
 public:
  explicit ModuleHolder(const Runtime* rt) : rt_(rt) {}
  ~ModuleHolder() override {
    // Done before the modules go, so a look-up from a module's destructor finds none instead of
    // one half torn down.
    Holders().erase(rt_);
    // Later modules may use earlier ones: let them go first.
    while (!modules_.empty()) modules_.pop_back();
  }
  const std::string& GetName() const override { return name_; }
  void SetName(std::string) override {}
  const char* KindName() const override { return "Modules"; }

  // In order of completion: ModuleOf adds a module after its constructor returns, so one that the
  // constructor asked for stands earlier and is destroyed later. The shared_ptr<void> keeps the
  // deleter of the real type.
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> modules_;

 private:
  const Runtime* rt_;
  std::string name_ = "engine modules";
};

}  // namespace

void* FindModule(const Runtime& rt, std::type_index type) {
  auto it = Holders().find(&rt);
  if (it == Holders().end()) return nullptr;
  for (auto& [t, m] : it->second->modules_)
    if (t == type) return m.get();
  return nullptr;
}

void AddModule(Runtime& rt, std::type_index type, std::shared_ptr<void> module) {
  auto it = Holders().find(&rt);
  ModuleHolder* holder = nullptr;
  if (it != Holders().end()) {
    holder = it->second;
  } else {
    // The store owns the holder; the map keeps only a plain pointer to it.
    holder = static_cast<ModuleHolder*>(rt.Store().Insert(std::make_unique<ModuleHolder>(&rt)));
    Holders()[&rt] = holder;
  }
  holder->modules_.emplace_back(type, std::move(module));
}

}  // namespace eng::detail
