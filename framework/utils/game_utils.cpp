/*
 * Keeps named events and raises them by name, and casts a ray from an object. Adding, removing and
 * clearing change eventTable and eventName together, so both hold the same names as long as
 * changes go through these methods.
 */
#include "framework/utils/game_utils.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/log.h"

void GameUtils::addEvent(const std::string& eName, ED_Void action) {
  auto event = std::make_shared<Event>();
  event->Add(std::move(action));
  // A taken name leaves the table unchanged, and the throw comes before push_back, so no second
  // copy of the name is listed.
  if (!eventTable.try_emplace(eName, std::move(event)).second)
    throw DuplicateEventError("GameUtils.addEvent: the event " + eName + " is already registered");
  eventName.push_back(eName);
}

void GameUtils::invokEvent(std::string_view eName) {
  const auto it = eventTable.find(std::string(eName));
  if (it == eventTable.end()) {
    eng::LogError("No Action " + std::string(eName));
    return;
  }
  // The table is not touched again once the listeners start, and the event is held here,
  // so a listener may remove or replace its own entry.
  const std::shared_ptr<Event> event = it->second;
  event->Invoke();
}

void GameUtils::removeEvent(std::string_view eName) {
  const auto it = eventTable.find(std::string(eName));
  if (it == eventTable.end()) return;
  // This drops only the table's share; an event that is being invoked lives on until invokEvent
  // returns.
  eventTable.erase(it);
  const auto name = std::find(eventName.begin(), eventName.end(), eName);
  if (name != eventName.end()) eventName.erase(name);
}

void GameUtils::clearEvent() {
  eventTable.clear();
  eventName.clear();
}

bool GameUtils::raycastHit(eng::Object* originNode, std::string_view hitName, RaycastHit& hit, eng::Vec3 direction) {
  if (!eng::Check(originNode != nullptr, "GameUtils.raycastHit: no origin object")) return false;
  const eng::Transform& t = originNode->GetTransform();
  // The direction is turned from the object's axes into world axes, to match the world position.
  const eng::Ray ray(t.Position(), t.TransformDirection(direction));
  return CastNamed(ray, kUnlimited, eng::LayerTable::kDefaultRaycastMask, false, hitName, hit);
}
