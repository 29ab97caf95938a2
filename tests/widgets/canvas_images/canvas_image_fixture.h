#pragma once
// The fixture of the canvas image tests: the canvas fixture with a 64 x 64 texture, and
// helpers that rebuild a graphic's mesh now and read it back.

#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/canvas_image.h"
#include "tests/engine/canvas/canvas_fixture.h"

namespace canvas_image_test {

class CanvasImageTest : public eng::CanvasTest {
 protected:
  const eng::TextureRef texture{{}, 64, 64};

  // A sprite of the whole texture at 100 pixels per unit (one pixel per canvas unit).
  eng::CanvasSprite* WholeSprite() { return eng::CanvasSprite::Create(rt(), "pic", texture, eng::Rect(0, 0, 64, 64)); }

  template <class T>
  T* Add(const std::string& name, eng::Vec2 size) {
    return AddRect(name, eng::Vec2(0), size)->GetObject().template AddComponent<T>();
  }
  static const eng::UiMesh& MeshNow(eng::Graphic& g) {
    g.SetAllDirty();
    g.Rebuild();
    return g.Mesh();
  }
  // The rectangle the vertices span.
  static eng::Rect Extent(const eng::UiMesh& mesh) {
    if (mesh.vertices.empty()) return eng::Rect();
    eng::Vec2 lo(mesh.vertices[0].position), hi = lo;
    for (const eng::UiVertex& v : mesh.vertices) {
      lo = glm::min(lo, eng::Vec2(v.position));
      hi = glm::max(hi, eng::Vec2(v.position));
    }
    return eng::Rect::FromMinMax(lo.x, lo.y, hi.x, hi.y);
  }
  static ::testing::AssertionResult ExtentIs(const eng::UiMesh& mesh, eng::Rect expected) {
    const eng::Rect e = Extent(mesh);
    if (glm::distance(e.Min(), expected.Min()) < 1e-3f && glm::distance(e.Max(), expected.Max()) < 1e-3f)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the mesh spans " << e.XMin() << "," << e.YMin() << " .. " << e.XMax()
                                         << "," << e.YMax();
  }
  // The texture coordinates of every vertex at this position.
  static std::vector<eng::Vec2> UvsAt(const eng::UiMesh& mesh, eng::Vec2 position) {
    std::vector<eng::Vec2> out;
    for (const eng::UiVertex& v : mesh.vertices)
      if (glm::distance(eng::Vec2(v.position), position) < 1e-3f) out.push_back(v.uv);
    return out;
  }
  // Every vertex at `position` has texture coordinate `uv` (and there is one).
  static ::testing::AssertionResult UvIs(const eng::UiMesh& mesh, eng::Vec2 position, eng::Vec2 uv) {
    std::vector<eng::Vec2> uvs = UvsAt(mesh, position);
    if (uvs.empty()) return ::testing::AssertionFailure() << "no vertex at " << position.x << "," << position.y;
    for (eng::Vec2 u : uvs)
      if (glm::distance(u, uv) > 1e-4f)
        return ::testing::AssertionFailure() << "uv " << u.x << "," << u.y << " at " << position.x << "," << position.y;
    return ::testing::AssertionSuccess();
  }
  // Every triangle turns clockwise seen from the front (or is degenerate).
  static bool AllClockwise(const eng::UiMesh& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const eng::Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                      c = mesh.vertices[mesh.indices[i + 2]].position;
      if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 1e-3f) return false;
    }
    return true;
  }
};

}  // namespace canvas_image_test
