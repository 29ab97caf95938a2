#pragma once
// What the makeover scenes share as scene bases: the page (which picks the music and the
// entry voice) and the next button; and the registration of their types.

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

void RegisterMakeoverSceneTypes(eng::TypeRegistry& types);
