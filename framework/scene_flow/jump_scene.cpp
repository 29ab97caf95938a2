/*
 * Fills the list of page scene names and fetches the scene's base when the component starts.
 */
#include "framework/scene_flow/jump_scene.h"

#include "engine/core/runtime.h"
#include "framework/scene_flow/p_base.h"

void JumpScene::OnStart() {
  finalSceneList.clear();
  for (int page = static_cast<int>(PageNumber::TitleCg); page <= static_cast<int>(PageNumber::Main); ++page)
    finalSceneList.push_back(PageName(static_cast<PageNumber>(page)));
  pbase = PBase::Instance();
}
