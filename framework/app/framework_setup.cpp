/*
 * Connects a runtime to the framework's content, text, language, sound and photo-saving code.
 */
#include "framework/app/framework_setup.h"

#include "engine/platform/native_delivery.h"
#include "engine/wiring/content_assets.h"
#include "framework/app/framework_links.h"
#include "framework/audio/audio_clips.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/data/setting_asset.h"
#include "framework/text/resource_texts.h"
#include "framework/utils/game_utils.h"

void InstallFramework(eng::Runtime& rt) {
  eng::ConnectContentAssets(rt);
  rt.Service<eng::NativeDelivery>();
  // Text readers that are already installed win, so a caller with its own must install them before
  // this call.
  if (!rt.GetServices().Find<FrameworkResourceTexts>())
    rt.GetServices().Install(std::make_unique<FrameworkResourceTexts>(EngineResourceTexts(rt)));
  InstallSettingsLanguageSource();
  eng::Runtime* runtime = &rt;
  // The loader keeps a plain pointer to the runtime, so it may be called only while that runtime
  // lives.
  YxSound2D::SetClipLoader([runtime](const std::string& path) { return LoadAudioClip(*runtime, path); });
  rt.Service<FrameworkLinks>().saveTextureToPersistent = [](const CapturedTexture& texture, const std::string& name) {
    const eng::Entity* entity = texture.Get();
    const auto* picture = dynamic_cast<const eng::Texture2D*>(entity);
    // A released capture gives a null entity, which skips this check and is passed on as a null
    // picture. A live entity of another type is reported and refused.
    if (entity && !eng::Check(picture != nullptr, "GameUtils.SaveTextureToPersistent: " + entity->Describe() +
                                                      " is not a 2D texture; " + name + ".png is not written"))
      return false;
    return GameUtils::SaveTextureToPersistent(picture, name);
  };
}
