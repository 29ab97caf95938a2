/*
 * Picks between two language pictures by activating one object and deactivating the other, a rule
 * MoreGameButtonScript and MoreGameBigButton share through one free function.
 */
#include "services/more_game/more_game_button_script.h"

#include "framework/text/i18n.h"

void ShowLanguagePicture(const eng::Ref<eng::CanvasRawImage>& zh, const eng::Ref<eng::CanvasRawImage>& en) {
  const bool chinese = I18N::isChinese();
  // Each picture is tested by itself: with a non-Chinese language and en missing, zh is still
  // deactivated and nothing shows.
  if (eng::CanvasRawImage* z = zh.Get()) z->GetObject().SetActive(chinese);
  if (eng::CanvasRawImage* e = en.Get()) e->GetObject().SetActive(!chinese);
}

void MoreGameButtonScript::Describe(eng::TypeBuilder<MoreGameButtonScript>& b) {
  b.Field("zh", &MoreGameButtonScript::zh)
      .Field("en", &MoreGameButtonScript::en)
      .Field("DefaultIcon", &MoreGameButtonScript::DefaultIcon)
      .Field("DefaultURL", &MoreGameButtonScript::DefaultURL)
      .Field("clickSound", &MoreGameButtonScript::clickSound)
      .Field("popupSound", &MoreGameButtonScript::popupSound);
}

MoreGameButtonScript* MoreGameButtonScript::Show(const std::function<void()>& onClickClose) {
  (void)onClickClose;
  // The button's own object is left as it was, so after Hide a caller must also activate it.
  ShowLanguagePicture(zh, en);
  return this;
}

MoreGameButtonScript* MoreGameButtonScript::Hide() {
  GetObject().SetActive(false);
  return this;
}
