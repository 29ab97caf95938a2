#pragma once
// GameUtils: the scene's utility object. It carries the scene's named-event table, through
// which the parts of a scene reach each other by name (a component registers a callback,
// any other raises it), and gathers the static helpers the game calls as GameUtils::Name,
// one group per job. The table lives and dies with the scene's GameUtils component.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/multicast.h"
#include "framework/app/singleton.h"
#include "framework/timers/ed_callbacks.h"
#include "framework/utils/game_utils_checks.h"
#include "framework/utils/game_utils_files.h"
#include "framework/utils/game_utils_geometry.h"
#include "framework/utils/game_utils_rays.h"
#include "framework/utils/game_utils_sprites.h"

// A second registration of a name that is already in the table.
class DuplicateEventError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class GameUtils : public PrefabSingleton<GameUtils>,
                  public GameUtilsChecks,
                  public GameUtilsGeometry,
                  public GameUtilsRays,
                  public GameUtilsSprites,
                  public GameUtilsFiles {
  ENG_COMPONENT(GameUtils, PrefabSingleton<GameUtils>)
 public:
  using Event = eng::Multicast<>;

  // Names (exact, case-sensitive) to their events; each registration makes its own event
  // with the callback as its only listener.
  std::unordered_map<std::string, std::shared_ptr<Event>> eventTable;
  // The registered names in registration order, for inspection.
  std::vector<std::string> eventName;

  // Registers the callback under the name. A name already in the table throws
  // DuplicateEventError: the first registration stays and the caller's step ends there.
  void addEvent(const std::string& eName, ED_Void action);
  // Runs the listeners of the name's event; logs the error "No Action " + name when the
  // name is not in the table. Listeners may add, remove or clear entries, their own
  // included, while they run.
  void invokEvent(std::string_view eName);
  // Removes the name's entry and its first place in eventName; nothing for an unknown name.
  void removeEvent(std::string_view eName);
  void clearEvent();

  using GameUtilsRays::raycastHit;
  // True when the ray from the object's position along `direction` (in the object's own
  // axes) hits a collider whose object is named hitName; `hit` holds the nearest hit.
  bool raycastHit(eng::Object* originNode, std::string_view hitName, RaycastHit& hit, eng::Vec3 direction);
};
