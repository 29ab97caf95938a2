#pragma once
// The fixed texts and identifiers of Common: prompts, links, ids and mail texts. Values
// marked "edition" are chosen per edition of the game; each is defined here once, and
// start-up (ApplicationScene), the menus and the dialogs all send that one value.

class CommonTexts {
 public:
  static constexpr const char* RATE_TITLE = "";
  static constexpr const char* RATE_MESSAGE =
      "If you like this game please rate it to keep free updates coming. Thanks!";
  static constexpr bool RATE_NEW_VERSION_RATE_AGAIN = false;
  // Edition: the store link of this edition, and its store web page.
  static constexpr const char* THIS_APP_STORE_URL = "market://details?id=org.tiara.princessdate";
  static constexpr const char* RATE_URL = THIS_APP_STORE_URL;
  static constexpr const char* THIS_APP_STORE_URL_LONG =
      "https://play.google.com/store/apps/details?id=org.tiara.princessdate";
  // Edition: the numeric app id and the store search link of the maker's games.
  static constexpr const char* THIS_APP_ID = "1487356220";
  static constexpr const char* URL_MOREGAME_DEF = "market://search?q=pub:Starglade";
  // Edition: the full-screen ad unit that start-up prepares.
  static constexpr const char* FULLSCREEN_AD_ID = "tiara-interstitial-001";
  // Edition: the video-platform page of the info dialog, and links nothing reads.
  static constexpr const char* URL_SOCIAL = "https://video.example.com/starglade";
  static constexpr const char* URL_MICROBLOG = "https://social.example.com/starglade";
  static constexpr const char* URL_FOR_PARENTS = "https://www.example.com/starglade/parents";
  // Edition: the privacy-policy page the corner menu opens inside the app.
  static constexpr const char* URL_PRIVACY = "https://www.example.com/starglade/privacy";
  // Edition: the social network's app id sent with every shared photo.
  static constexpr const char* SOCIAL_APPID = "starglade-social-0001";
  static constexpr const char* SOCIAL_SHARE = "";
  static constexpr const char* SAVETO_ALBUM_FOLDER = "Starglade";
  static constexpr const char* DESCRIPTION_NAME = "Starglade";
  // Recipient (edition) and subject, joined by "|".
  static constexpr const char* EMAIL_FEEDBACK = "feedback@example.com|关于Starglade!(安卓)的反馈";
  // Recipient, subject and body, each followed by "|": the attachment path completes it.
  static constexpr const char* EMAIL_SHARE =
      "|Starglade!|找到一个很好玩的儿童游戏，赶快下载下来玩玩吧!\n\n 这是下载地址: "
      "https://play.google.com/store/apps/details?id=org.tiara.princessdate|";
  static constexpr const char* MESSAGE_RESET = "Reset?|Are you sure you want to reset?";
  static constexpr const char* MESSAGE_GOHOME = "Are you sure you want to start over? All changes will be lost.";
};
