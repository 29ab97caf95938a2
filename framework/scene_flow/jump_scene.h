#pragma once
// A scene helper that lists the page scenes (every PageNumber but None, in order) and keeps
// the scene's base at start. Nothing reads them yet.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class PBase;

class JumpScene : public eng::Component {
  ENG_COMPONENT(JumpScene, eng::Component)
 public:
  std::vector<std::string> finalSceneList;
  eng::Ref<PBase> pbase;
  int col = 2;

 protected:
  void OnStart() override;
};
