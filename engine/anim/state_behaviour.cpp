/*
 * Refuses settings by default and keeps a name-keyed table of factories, running the stored one on
 * each Create.
 */
#include "engine/anim/state_behaviour.h"

namespace eng {

// Null, {} and [] pass; a number or string is not empty to the JSON library and fails.
bool StateBehaviour::Configure(const nlohmann::json& params, std::string& error) {
  if (params.is_null() || params.empty()) return true;
  error = "this behaviour takes no settings";
  return false;
}

void StateBehaviourTypes::Register(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

bool StateBehaviourTypes::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::unique_ptr<StateBehaviour> StateBehaviourTypes::Create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

}  // namespace eng
