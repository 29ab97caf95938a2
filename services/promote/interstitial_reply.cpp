/*
 * Copies the reply's fields into a record, choosing the material keys by materialType. A reply
 * with act 0 returns before "data" is touched, so a refusal needs to carry only its message.
 */
#include "services/promote/interstitial_reply.h"

namespace MoreGame {

std::optional<InterstitialDataModel> ReadInterstitialReply(const JSONObject& reply, std::string& message) {
  if (reply.GetInt("act") == 0) {
    message = reply.GetString("msg");
    return std::nullopt;
  }
  const std::shared_ptr<JSONObject> data = reply.GetJSONObject("data");
  InterstitialDataModel model;
  model.appLink = data->GetString("appLink");
  model.appName = data->GetString("appName");
  model.appId = data->GetString("appId");
  model.materialType = data->GetString("materialType");
  // The icon is the one field that may be absent; the record then keeps its initial value.
  if (data->HasKey("icon")) model.icon = data->GetString("icon");
  model.linkType = data->GetString("linkType");
  model.appLaunchUrl = data->GetString("appLaunchUrl");
  model.videoJumpDelay = data->GetFloat("videoJumpDelay");
  model.isVideoSkip = data->GetBool("isVideoSkip");
  // Only the keys of the matching kind are read, so a "pic" reply need not carry the video keys,
  // and an unknown kind does not need "materials" at all.
  if (model.materialType == "pic") {
    model.materialsPic.pic = data->GetJSONObject("materials")->GetString("pic");
  } else if (model.materialType == "vid") {
    const std::shared_ptr<JSONObject> materials = data->GetJSONObject("materials");
    model.materialsVid.vid = materials->GetString("vid");
    model.materialsVid.name = materials->GetString("name");
    model.materialsVid.pic = materials->GetString("pic");
    model.materialsVid.desc = materials->GetString("desc");
  }
  return model;
}

}  // namespace MoreGame
