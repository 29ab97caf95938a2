/*
 * Goes through the list once at start and, for each holder of an entry's tag, instantiates the
 * entry's templates under it and passes each copy to AddChild.
 */
#include "framework/behaviours/append_child.h"

#include "engine/core/runtime.h"
#include "engine/res/instantiate.h"
#include "framework/utils/scene_object_utils.h"

void AppendChild::Describe(eng::TypeBuilder<AppendChild>& b) { b.Field("appendList", &AppendChild::appendList); }

void AppendChild::OnStart() {
  eng::Runtime& rt = GetRuntime();
  for (const AddGameObject& entry : appendList.List) {
    for (eng::Object* holder : rt.FindWithTag(entry.target)) {
      // Held as a Ref so that the check before each template notices a holder destroyed meanwhile.
      eng::Ref<eng::Object> parent(holder);
      for (const auto& tmpl : entry.childrenList) {
        // A copy's own hooks may have ended its parent.
        if (!parent || !tmpl) continue;
        eng::Object* copy = eng::Instantiate(rt, *tmpl.Get(), parent.Get());
        YxUtilsSceneObjects::AddChild(parent.Get(), copy, true);
      }
    }
  }
}
