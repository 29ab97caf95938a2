#pragma once
// The date scene classes as far as the scene bases need them: the page, which picks the music
// and the entry voice. Each gives way to its full class as the scene is built.

#include "framework/scene_flow/p_mini_game.h"

class DanceScene : public PMiniGame {
  ENG_COMPONENT(DanceScene, PMiniGame)
 public:
  PageNumber GetPageNum() override { return PageNumber::DanceScene; }
};

class PhotoScene : public PMiniGame {
  ENG_COMPONENT(PhotoScene, PMiniGame)
 public:
  PageNumber GetPageNum() override { return PageNumber::PhotoScene; }
};

void RegisterDateSceneTypes(eng::TypeRegistry& types);
