/*
 * Animates a mesh in three ways from one per-frame step: it swaps the material's texture, shifts
 * the texture offset and moves vertices along y. OnStart checks the needed parts and cuts the
 * sheet into separate frame textures; ready_ then lets OnFrame run. The cut has to happen before
 * the first frame step, because ResetTextures reads the sheet from the same main texture slot that
 * OnFrame fills with single frames.
 */
#include "toolkit/decorations/vn_sprite_sheet.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "framework/utils/game_utils_checks.h"

namespace {

// The sine of a phase in whole degrees, as the content's ripples were tuned with.
float WholeDegreeSin(float degrees) {
  // Wraps, then drops the fraction: 725.6 becomes 5.6, then 5. The result therefore moves in
  // one-degree steps.
  const float whole = std::floor(std::fmod(degrees, 360.0f));
  return std::sin(whole * eng::kDeg2Rad);
}

}  // namespace

void VnSpriteSheet::Describe(eng::TypeBuilder<VnSpriteSheet>& b) {
  b.Field("TileX", &VnSpriteSheet::TileX)
      .Field("TileY", &VnSpriteSheet::TileY)
      .Field("RollingSpeedX", &VnSpriteSheet::RollingSpeedX)
      .Field("RollingSpeedY", &VnSpriteSheet::RollingSpeedY)
      .Field("WaveRange", &VnSpriteSheet::WaveRange)
      .Field("WaveFrequency", &VnSpriteSheet::WaveFrequency)
      .Field("Frames", &VnSpriteSheet::Frames)
      .Method("ResetTextures", &VnSpriteSheet::ResetTextures);
}

void VnSpriteSheet::OnStart() {
  // ready_ depends on the parts alone. If cutting the sheet fails, the scrolling and the ripple
  // still run.
  ready_ = NecessaryPartsTest();
  if (ready_) ResetTextures();
}

bool VnSpriteSheet::NecessaryPartsTest() {
  auto* renderer = GetObject().GetComponent<eng::MeshRenderer>();
  if (!GameUtilsChecks::ASSERT(renderer != nullptr && renderer->SharedMaterial() != nullptr,
                               "Need a MeshRender and material!!!!"))
    return false;
  auto* filter = GetObject().GetComponent<eng::MeshFilter>();
  if (!GameUtilsChecks::ASSERT(filter != nullptr && filter->SharedMesh() != nullptr, "Need a mMeshFilter and mesh!!!!"))
    return false;
  // The members are set only after both checks have passed, so a failed test leaves them as they
  // were.
  mMeshRender = renderer;
  mMeshFilter = filter;
  eng::Mesh* mesh = filter->SharedMesh();
  mesh->MarkDynamic();
  // Keeps a copy of the unmoved vertices; the ripple is computed from it on each frame.
  mVertices = mesh->Vertices();
  mVerticesTime.resize(mVertices.size());
  for (float& phase : mVerticesTime) phase = GetRuntime().GetRandom().Range(0.0f, 360.0f);
  return true;
}

// Drops the old frames and cuts new ones. Each failed check returns with an empty frame list,
// which makes CurrentFrame return -1.
void VnSpriteSheet::ResetTextures() {
  mSpriteSheetIndex = 0;
  for (const auto& t : mSegmentTextures)
    if (eng::Texture2D* tex = t.Get()) GetRuntime().DestroyImmediate(tex);
  mSegmentTextures.clear();
  eng::MeshRenderer* renderer = mMeshRender.Get();
  eng::Material* m = renderer ? renderer->SharedMaterial() : nullptr;
  auto* sheet = m ? dynamic_cast<eng::Texture2D*>(m->MainTexture()) : nullptr;
  if (sheet == nullptr || TileX <= 0 || TileY <= 0) {
    eng::Log::Current().Write(eng::LogLevel::Error, "VnSpriteSheet: needs a main texture and at least 1 x 1 tiles",
                              GetName());
    return;
  }
  // Integer division drops the remainder: a sheet 100 pixels wide with 8 tiles gives frames of 12,
  // and the last 4 columns are not used.
  const int w = sheet->Width() / TileX;
  const int h = sheet->Height() / TileY;
  if (!sheet->IsReadable() || w <= 0 || h <= 0) {
    eng::Log::Current().Write(eng::LogLevel::Error,
                              "VnSpriteSheet: the texture \"" + sheet->GetName() + "\" is unreadable or smaller than " +
                                  std::to_string(TileX) + " x " + std::to_string(TileY) + " tiles",
                              GetName());
    return;
  }
  for (int row = 0; row < TileY; ++row) {
    // With a height of 100 and h = 12, row 0 starts at y = 88 and row 7 at y = 4, so any leftover
    // rows lie at the picture's bottom.
    const int y = sheet->Height() - (row + 1) * h;  // rows bottom-up: the top row first
    for (int col = 0; col < TileX; ++col) {
      eng::Texture2D* frame = eng::Texture2D::Create(GetRuntime(), w, h, eng::PixelFormat::RGBA8, false,
                                                     sheet->GetName() + " " + std::to_string(mSegmentTextures.size()));
      // A frame that could not be created is skipped, so the list can be shorter than TileX *
      // TileY; playback goes by the list's size.
      if (frame == nullptr) continue;
      frame->SetPixels(sheet->GetPixels(col * w, y, w, h));
      mSegmentTextures.emplace_back(frame);
    }
  }
}

int VnSpriteSheet::CurrentFrame() const {
  if (mSegmentTextures.empty()) return -1;
  return static_cast<int>(mSpriteSheetIndex) % static_cast<int>(mSegmentTextures.size());
}

void VnSpriteSheet::OnFrame() {
  if (!ready_) return;
  const float dt = GetRuntime().GetClock().DeltaTime();
  eng::MeshRenderer* renderer = mMeshRender.Get();
  eng::Material* m = renderer ? renderer->SharedMaterial() : nullptr;
  if (m != nullptr && !mSegmentTextures.empty()) {
    mSpriteSheetIndex += dt * Frames;
    const float count = static_cast<float>(mSegmentTextures.size());
    // fmod also copes with a step longer than the whole sheet: with 64 frames, 130.5 becomes 2.5.
    if (mSpriteSheetIndex >= count) mSpriteSheetIndex = std::fmod(mSpriteSheetIndex, count);  // stays exact
    m->SetMainTexture(mSegmentTextures[static_cast<std::size_t>(CurrentFrame())].Get());
  }
  if (m != nullptr) m->SetMainTextureOffset(m->MainTextureOffset() + eng::Vec2(RollingSpeedX, RollingSpeedY) * dt);
  eng::MeshFilter* filter = mMeshFilter.Get();
  eng::Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
  // The vertex count can differ if the filter has been given another mesh since the start; the
  // stored rest positions and phases would not fit it.
  if (WaveRange == 0.0f || mesh == nullptr || mesh->VertexCount() != static_cast<int>(mVertices.size())) return;
  std::vector<eng::Vec3> moved = mVertices;
  for (std::size_t i = 0; i < moved.size(); ++i) {
    // Offsets from the rest height, not from the last one, so errors do not add up. A range of 0.1
    // at phase 90 lifts the vertex by 0.1.
    moved[i].y = mVertices[i].y + WaveRange * WholeDegreeSin(mVerticesTime[i]);
    mVerticesTime[i] += dt * WaveFrequency;
  }
  mesh->SetVertices(std::move(moved));
}

// The frame textures were created by this component, so it destroys them itself; Refs that no
// longer resolve are skipped.
void VnSpriteSheet::OnDestroy() {
  for (const auto& t : mSegmentTextures)
    if (eng::Texture2D* tex = t.Get()) GetRuntime().DestroyImmediate(tex);
}
