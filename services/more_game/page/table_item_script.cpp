/*
 * Fills one table row from a display record, using the link and picture helpers it shares with the
 * banner item.
 */
#include "services/more_game/page/table_item_script.h"

#include "services/more_game/page/banner_item_script.h"

void TableItemScript::Describe(eng::TypeBuilder<TableItemScript>& b) {
  b.Field("icon", &TableItemScript::icon)
      .Field("appName", &TableItemScript::appName)
      .Field("desc", &TableItemScript::desc)
      .Field("buttonText", &TableItemScript::buttonText)
      .Field("installButton", &TableItemScript::installButton);
}

void TableItemScript::Setup(const MoreGame::DisplayModel& dm, int /*index*/) {
  // The link goes on the button's own object. Each text or button reference is tested before use,
  // so a template lacking one still shows the rest.
  if (eng::CanvasButton* button = installButton.Get()) BindPromotedLink(&button->GetObject(), dm.launchUrl);
  ShowPromotedPicture(icon.Get(), dm.icon);
  if (eng::CanvasText* t = appName.Get()) t->SetText(dm.appName);
  if (eng::CanvasText* t = desc.Get()) t->SetText(dm.desc);
  if (eng::CanvasText* t = buttonText.Get()) t->SetText(dm.buttonText);
}
