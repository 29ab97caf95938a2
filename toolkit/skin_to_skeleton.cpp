/*
 * Moves a skinned mesh from the skeleton it arrived with onto another one, matching bones by
 * object name. Skin2Skeleton finds the renderer, lifts its object out beside newSkinObject,
 * rebinds the bone list, root bone and springs through Namesake, and then destroys the remainder
 * of the source. The names are read from the old bones, so the destruction has to come last.
 */
#include "toolkit/skin_to_skeleton.h"

#include "engine/core/check.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "toolkit/spring_skeleton.h"

namespace {

// The first of `bones` named as `like`, or nullptr (also when `like` is gone).
eng::Object* Namesake(const std::vector<eng::Object*>& bones, const eng::Ref<eng::Object>& like) {
  const eng::Object* o = like.Get();
  if (!o) return nullptr;
  for (eng::Object* bone : bones)
    if (bone && bone->GetName() == o->GetName()) return bone;
  return nullptr;
}

}  // namespace

eng::SkinnedMeshRenderer* YxUtilsMeshes::Skin2Skeleton(eng::Object* newSkinObject,
                                                       const std::vector<eng::Object*>& targetBones) {
  if (!eng::Check(newSkinObject != nullptr, "YxUtils.Skin2Skeleton: no skin object")) return nullptr;
  auto* skin = newSkinObject->GetComponentInChildren<eng::SkinnedMeshRenderer>(false);
  if (!eng::Check(skin != nullptr, "YxUtils.Skin2Skeleton: " + newSkinObject->GetName() + " holds no skinned mesh"))
    return nullptr;
  eng::Object& skin_object = skin->GetObject();
  auto* springs = skin_object.GetComponent<VENKO::SpringSkeleton>();
  // Has to precede the Destroy below: while still a child, the mesh's object would go down with
  // newSkinObject.
  skin_object.SetParent(newSkinObject->Parent(), true);

  std::vector<eng::Ref<eng::Object>> bones;
  for (const eng::Ref<eng::Object>& bone : skin->bones)
    if (eng::Object* found = Namesake(targetBones, bone)) bones.emplace_back(found);
  skin->bones = std::move(bones);
  if (eng::Object* root = Namesake(targetBones, skin->root_bone)) skin->root_bone = root;

  if (springs) {
    for (VENKO::SpringCollider& collider : springs->SpringColliders())
      if (eng::Object* found = Namesake(targetBones, collider.transform)) collider.transform = found;
    for (VENKO::SpringBone& bone : springs->SpringBones())
      if (eng::Object* found = Namesake(targetBones, bone.transform)) {
        bone.transform = found;
        // The tip belongs to the old skeleton. UpdateSpring does not read it, and ResetPosture
        // returns early without it, so the rest values already taken stay in force.
        bone.FixTransform.Reset();
      }
  }
  // A skinned mesh on the skin object itself has nowhere else to live: the object stays.
  if (&skin_object != newSkinObject) newSkinObject->GetRuntime().Destroy(newSkinObject);
  return skin;
}
