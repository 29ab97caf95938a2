#pragma once
// The resource kinds the resources module knows from the start (content/README.md):
//   template   .template.json    scene      .scene.json (under scenes/)
//   text       .txt              settings   .settings.json
//   audio      .audio.json       atlas      .atlas.json       font  .font.json
// and kinds whose loaders other modules register (engine/wiring/content_assets.h connects
// them for a game); until then their files are checked but nothing loads them:
//   texture    .png              material   .material.json    mesh  .mesh.json
//     (the render module's RegisterRenderKinds)
//   controller .controller.json  animation  .anim.json  (animator state machines, clips:
//                                the animation module's RegisterAnimationKinds)
//   skeleton   .skeleton.json    video      .video.json  (2D skeletons, movies: the effects
//                                module's RegisterFxKinds)

namespace eng {

class Resources;

void RegisterContentKinds(Resources& resources);

}  // namespace eng
