#pragma once
// AppendChild: at start, puts copies of listed templates under every active object that
// carries a given tag (each copy reset to its parent's origin and on its parent's layer).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/res/asset_field.h"
#include "engine/res/template_asset.h"
#include "framework/data/reorderable_list.h"

class AppendChild : public eng::Component {
  ENG_COMPONENT(AppendChild, eng::Component)
 public:
  struct AddGameObject {
    std::string target;  // a tag
    std::vector<eng::AssetRef<eng::TemplateAsset>> childrenList;

    static auto RecordMembers() {
      return std::make_tuple(RecordMember("target", &AddGameObject::target),
                             RecordMember("childrenList", &AddGameObject::childrenList));
    }
  };
  class RAddGameObjectOption : public ReorderableList<AddGameObject> {};

  static void Describe(eng::TypeBuilder<AppendChild>& b);

  RAddGameObjectOption appendList;

 protected:
  void OnStart() override;
};
