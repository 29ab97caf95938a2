#pragma once
// The makeover scene classes as far as the scene bases need them: the page
// (which picks the music and the entry voice) and, on the makeover pages, the next button.
// Each gives way to its full class as the scene is built.

#include "framework/scene_flow/p_mini_game.h"

// A makeover page: binds its next button at start.
template <PageNumber kPage>
class MakeoverPage : public PMiniGame {
 public:
  PageNumber GetPageNum() override { return kPage; }
  void SuperStart() override {
    PMiniGame::SuperStart();
    AutoInitRightTopButton();
  }
};

class P005Scene : public MakeoverPage<PageNumber::P005> {
  ENG_COMPONENT(P005Scene, PMiniGame)
};

void RegisterMakeoverSceneTypes(eng::TypeRegistry& types);
