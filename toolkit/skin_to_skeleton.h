#pragma once
// The toolkit's part of the mesh operations of YxUtils (framework/utils/mesh_utils.h): moving
// a skin onto another skeleton, the bones of its spring skeleton included.

#include <vector>

#include "engine/core/object.h"
#include "framework/utils/mesh_utils.h"

namespace eng {
class SkinnedMeshRenderer;
}  // namespace eng

namespace YxUtilsMeshes {
// Moves the first skinned mesh of newSkinObject's active subtree onto the skeleton
// targetBones: bones, root bone and the spring bones and colliders of its spring skeleton
// are replaced by their namesakes there (bones without one leave the bone list), the mesh's
// object moves to newSkinObject's parent and newSkinObject goes at this frame's end. None,
// with an error, when there is no skinned mesh.
eng::SkinnedMeshRenderer* Skin2Skeleton(eng::Object* newSkinObject, const std::vector<eng::Object*>& targetBones);
}  // namespace YxUtilsMeshes
