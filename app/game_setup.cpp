/*
 * Registers every layer's component types in the runtime's one registry, links the toolkit before
 * the character models' types are added, and sets up the framework last, on top of these
 * registrations and links.
 */
#include "app/game_setup.h"

#include "characters/characters_types.h"
#include "characters/models_types.h"
#include "framework/app/framework_setup.h"
#include "framework/app/framework_types.h"
#include "toolkit/toolkit_links.h"
#include "toolkit/toolkit_types.h"
#include "widgets/widget_types.h"

namespace tiara {

void InstallGame(eng::Runtime& rt) {
  RegisterFrameworkTypes(rt.Types());
  RegisterWidgetTypes(rt.Types());
  RegisterToolkitTypes(rt.Types());
  RegisterCharactersTypes(rt.Types());
  LinkToolkit();
  RegisterCharacterModelTypes(rt.Types());
  InstallFramework(rt);
}

}  // namespace tiara
