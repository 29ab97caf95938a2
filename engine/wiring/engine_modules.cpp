/*
 * Joins modules by giving each an adapter or callback that forwards to another. The adapters are
 * runtime services, so the raw pointers handed to input and rendering do not point at locals of
 * this function.
 */
#include "engine/wiring/engine_modules.h"

#include "engine/fx/fx_system.h"
#include "engine/input/input.h"
#include "engine/input/physics_raycaster.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/res/instantiate.h"
#include "engine/wiring/content_assets.h"
#include "engine/wiring/ui_widget_draws.h"

namespace eng {
namespace {

class WorldRaycaster final : public PhysicsRaycaster {
 public:
  explicit WorldRaycaster(Runtime& rt) : rt_(rt) {}
  std::optional<PhysicsHit> Raycast(const Ray& ray, float max_distance, unsigned layer_mask) override {
    auto hit = PhysicsWorld::Of(rt_).Raycast(ray, max_distance, layer_mask);
    if (!hit) return std::nullopt;
    // Turns the physics world's hit into the input module's own type.
    return PhysicsHit{hit->object.Get(), hit->point, hit->distance};
  }

 private:
  Runtime& rt_;
};

}  // namespace

void ConnectEngineModules(Runtime& rt) {
  ConnectContentAssets(rt);
  auto& raycaster = rt.Service<WorldRaycaster>();
  rt.Service<Input>().SetPhysicsRaycaster(&raycaster);

  // The callback runs after this function returns, so it keeps the runtime's address and looks up
  // the physics world at each cast.
  Runtime* runtime = &rt;
  FxSystem::Of(rt).SetCollisions([runtime](Vec3 from, Vec3 to, unsigned mask) -> std::optional<SegmentHit> {
    Vec3 d = to - from;
    float length = Magnitude(d);
    // A segment without length has no direction to cast along.
    if (length <= 0) return std::nullopt;
    // The length limits the cast to the segment: from (0, 0, 0) to (3, 4, 0) it is 5.
    auto hit = PhysicsWorld::Of(*runtime).Raycast(Ray(from, d), length, mask);
    if (!hit) return std::nullopt;
    return SegmentHit{hit->object.Get(), hit->point};
  });
  auto& widget_draws = rt.Service<UiWidgetDraws>();
  rt.Service<RenderSystem>().AddWidgetSource(&widget_draws);
  FxSystem::Of(rt).SetCloner([](Object& original, Object* parent) { return CloneObject(original, parent); });
}

}  // namespace eng
