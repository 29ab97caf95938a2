#pragma once
// The vocabulary of the native bridge: the action codes that YxUtils sends and receives, and
// the constants that stand inside parameter texts. Names containing RETSTR are queries
// answered at once; CALLBACK marks an action the native layer answers or raises later.

#include <string_view>

class YxUtilsActionCodes {
 public:
  // --- sent by the game ---
  static constexpr int ACTION_VOID_OPENURL = 1;
  static constexpr int ACTION_VOID_SENDMAIL = 2;
  static constexpr int ACTION_VOID_CALLBACK_DIALOG_YESNO = 3;
  static constexpr int ACTION_RETSTR_GET_ALBUM_PATH = 5;
  static constexpr int ACTION_VOID_CALLBACK_DIALOG_OK = 7;
  static constexpr int ACTION_VOID_UPLOAD_PHOTO_SOCIAL = 8;
  static constexpr int _ACTION_VOID_SHOW_ADS = 12;
  static constexpr int _ACTION_VOID_HIDE_ADS = 13;
  static constexpr int ACTION_VOID_GAME_INIT_COMPLETE = 14;
  static constexpr int ACTION_VOID_CONFIRM_QUIT = 16;  // also incoming: the user confirmed
  static constexpr int ACTION_VOID_RESCAN_MEDIA_FILE = 17;
  static constexpr int ACTION_RETSTR_GET_THISAPP_VERSION_NAME = 18;
  static constexpr int _ACTION_VOID_MOREGAME_SHOW_BUTTON = 19;
  static constexpr int _ACTION_VOID_MOREGAME_HIDE_BUTTON = 20;
  static constexpr int _ACTION_VOID_MOREGAME_UPDATE = 21;
  static constexpr int _ACTION_VOID_RATE_CHECK_ONSTARTUP = 22;
  static constexpr int _ACTION_VOID_RATE_PROMPT = 23;
  static constexpr int _ACTION_VOID_MOREGAME_SHOW_DIALOG = 25;
  static constexpr int ACTION_VOID_AWARD_SHOW_DIALOG = 29;
  static constexpr int _ACTION_VOID_CALLBACK_ARCAMERA = 30;
  static constexpr int ACTION_VOID_FULLAD = 31;
  static constexpr int ACTION_RETSTR_GET_DEVICE_TYPE = 33;
  static constexpr int ACTION_IOS_SAVEPHOTO_TO_ALBUM = 34;
  static constexpr int _ACTION_RETSTR_ADS_VISIBLE = 36;
  static constexpr int ACTION_RETSTR_TEMPORARY_PATH = 40;
  static constexpr int _ACTION_VOID_PREPARE_ADS_FULLSCREEN = 41;
  static constexpr int _ACTION_VOID_SHOW_ADS_FULLSCREEN = 42;
  static constexpr int ACTION_VOID_ANALYTICS = 43;
  static constexpr int _ACTION_VOID_LOCAL_NOTIFI_CLEARALL = 49;
  static constexpr int _ACTION_RETSTR_ADS_REALLY_VISIBLE = 57;
  static constexpr int _ACTION_VOID_GAMECENTER_LOGIN = 58;
  static constexpr int _ACTION_VOID_GAMECENTER_SHOW_LEADERBOARD = 59;
  static constexpr int _ACTION_VOID_GAMECENTER_SHOW_ACHIEVEMENT = 60;
  static constexpr int _ACTION_VOID_GAMECENTER_SUBMIT_SCORE = 61;
  static constexpr int _ACTION_VOID_GAMECENTER_SUBMIT_ACHIEVEMENT = 62;
  static constexpr int _ACTION_VOID_FORPARENTS_SHOW_DIALOG = 63;
  static constexpr int _ACTION_RETSTR_CHECK_NETWORK_AVAILABLE = 64;
  static constexpr int _ACTION_RETSTR_GET_ANDROID_PACKAGENAME = 73;
  static constexpr int _ACTION_RETSTR_GET_MOREGAME_ENABLED = 79;
  static constexpr int _ACTION_VOID_CB_PARENTCONTROL_RESULT = 82;
  static constexpr int _ACTION_VOID_MOREGAME_DIALOG_SET_CLICK_CALLBACK = 83;
  static constexpr int _ACTION_VOID_MOREGAME_DIALOG_CLICK_CONTINUE = 85;
  static constexpr int _ACTION_VOID_RATE_SET_CLICK_CALLBACK = 86;
  static constexpr int _ACTION_VOID_RATE_DO_RATING = 88;
  static constexpr int _ACTION_VOID_SHOW_OFFERWALL = 92;
  static constexpr int _ACTION_RETSTR_IS_OFFERWALL_READY = 93;
  static constexpr int _ACTION_VOID_CHECK_OFFERWALL_REWARD = 96;
  static constexpr int _ACTION_RETSTR_GET_ADS_REAL_SIZE = 102;
  static constexpr int _ACTION_RETSTR_CHECK_WIFI_AVAILABLE = 104;
  static constexpr int ACTION_RETSTR_GET_IDFA_ORIGINAL = 105;
  static constexpr int _ACTION_RETSTR_GET_DEVICE_OS_FULLNAME = 106;
  static constexpr int _ACTION_RETSTR_GET_QUILLMARK_STYLE_DEVICE = 107;
  static constexpr int ACTION_RETSTR_GET_IDFV_ORIGINAL = 112;
  static constexpr int _ACTION_VOID_SHOW_PELDRA_SIGNIN_BUTTON = 115;
  static constexpr int _ACTION_VOID_HIDE_PELDRA_SIGNIN_BUTTON = 116;
  static constexpr int ACTION_VOID_REGISTER_NOFITIFCATION = 123;
  static constexpr int _ACTION_RETSTR_GET_VENKO_CHANNEL_NAME = 126;
  static constexpr int _ACTION_VOID_GDPR_AD_STATUS = 132;
  static constexpr int _ACTION_VOID_UI_IMPACT_FEEDBACK = 133;
  static constexpr int _ACTION_RETSTR_LOCALE_COUNTRY_CODE = 134;
  static constexpr int _ACTION_VOID_VENKO_CROSS_INTERSTITIAL = 135;
  static constexpr int _ACTION_RETSTR_VENKO_ANDROID_NATIVE_VERSION = 136;
  static constexpr int _ACTION_VOID_SHOW_FEEDLIST = 139;
  static constexpr int _ACTION_VOID_HIDE_FEEDLIST = 140;
  static constexpr int _ACTION_VOID_USE_REPLACEMENT_INTERSTITIAL = 143;
  static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_DATA_READY = 144;
  static constexpr int _ACTION_VOID_MOREGAME_BUTTON_SHOW = 145;
  static constexpr int _ACTION_VOID_MOREGAME_BUTTON_CLICK = 146;
  static constexpr int _ACTION_RETSTR_REVIEW_STATUS = 151;
  static constexpr int _ACTION_RETSTR_HAS_PERMISSION = 6000;
  static constexpr int _ACTION_VOID_REQUEST_PERMISSION = 6001;
  static constexpr int _ACTION_VOID_PLATFORM_GAME_PROMO = 7000;

  // --- defined, never sent or handled ---
  static constexpr int ACTION_VOID_SHOWINFO = 4;
  static constexpr int ACTION_VOID_RESCAN_ALBUM = 6;
  static constexpr int ACTION_VOID_DIALOG_SHOW_WAITING = 9;
  static constexpr int ACTION_VOID_DIALOG_HIDE_WAITING = 10;
  static constexpr int _ACTION_VOID_REMOVE_UNUSED_TEXTURES = 15;
  static constexpr int _ACTION_VOID_MOREGAME_SET_FOLDER = 24;
  static constexpr int ACTION_RETSTR_GET_DEVICE_MODEL = 26;
  static constexpr int ACTION_VOID_CALLBACK_DIALOG_3BUTTONS = 27;
  static constexpr int _ACTION_RETSTR_GET_ASSETS_FOLDER_FILES = 28;
  static constexpr int _ACTION_RETSTR_BACK_PRESSED = 32;
  static constexpr int ACTION_RETSTR_GET_DEVICE_ORIENTATION = 38;
  static constexpr int ACTION_RETSTR_IOS_CACHE_PATH = 44;
  static constexpr int ACTION_VOID_CALLBACK_TALKING_START_RECORD = 45;
  static constexpr int ACTION_VOID_TALKING_STOP_RECORD = 46;
  static constexpr int ACTION_VOID_CALLBACK_TALKING_START_PLAY = 47;
  static constexpr int ACTION_VOID_TALKING_STOP_PLAYING = 48;
  static constexpr int _ACTION_VOID_LOCAL_NOTIFI_ADD = 50;
  static constexpr int ACTION_RETSTR_GET_IFA = 65;
  static constexpr int ACTION_RETSTR_GET_MAC = 66;
  static constexpr int ACTION_RETSTR_GET_UDID = 67;
  static constexpr int ACTION_VOID_IOS_SHARE_PHOTO = 71;
  static constexpr int ACTION_RETSTR_GET_DEVICE_OS_VERSION = 72;
  static constexpr int _ACTION_RETSTR_SYSTEM_UPTIME = 80;
  static constexpr int _ACTION_RETSTR_GET_TIME_ZONE = 111;
  static constexpr int _ACTION_RETSTR_GET_SYSTEM_LANGUAGE = 113;
  static constexpr int _ACTION_RETSTR_GET_LOCALIZED_STR = 114;
  static constexpr int ACTION_VOID_VIBRATE = 117;
  static constexpr int ACTION_RETSTR_INTERSTITIAL_READY = 118;
  static constexpr int _ACTION_VOID_FIRST_TIME_RATE = 124;
  static constexpr int ACTION_VOID_IOS_RICH_SHARE_PHOTO = 125;
  static constexpr int _ACTION_RETSTR_GET_ALL_PREFS_KEY = 147;
  static constexpr int _ACTION_VOID_COPY_TXT = 150;

  // --- raised or answered by the native layer (incoming callback messages) ---
  static constexpr int _ACTION_BACK_WITH_NOTIFICATION = 56;
  static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_SHOW = 68;
  static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_CLOSE = 69;
  static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_SELECTED = 70;
  static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_BUTTON_CLICKED = 74;
  static constexpr int _ACTION_VOID_CALLBACK_CB_SHOWPARENTCONTROL = 81;
  static constexpr int _ACTION_VOID_CALLBACK_MOREGAME_DIALOG_CLICKED = 84;
  static constexpr int _ACTION_VOID_CALLBACK_RATE_CLICKED = 87;
  static constexpr int _ACTION_VOID_CALLBACK_OFFERWALL = 91;
  static constexpr int _ACTION_VOID_CALLBACK_PAUSE_SOUND = 94;
  static constexpr int _ACTION_VOID_CALLBACK_RESUME_SOUND = 95;
  static constexpr int _ACTION_VOID_CALLBACK_INTERSTITIAL_START = 119;
  static constexpr int _ACTION_VOID_CALLBACK_INTERSTITIAL_STOP = 120;
  static constexpr int _ACTION_VOID_CALLBACK_INTERSTITIAL_FAIL = 121;
  static constexpr int _ACTION_VOID_CALLBACK_ADS_CLICK = 122;
  static constexpr int _ACTION_VOID_CALLBACK_SHOW_GDPR_DIALOG = 131;
  static constexpr int _ACTION_VOID_CALLBACK_FEEDLIST_SHOW = 141;
  static constexpr int _ACTION_VOID_CALLBACK_FEEDLIST_HIDE = 142;
  static constexpr int _ACTION_VOID_CALLBACK_BANNER_START = 153;
  static constexpr int _ACTION_VOID_CALLBACK_BANNER_STOP = 154;
  static constexpr int ACTION_VOID_CALLBACK_SHARE_RESULT = 999;
  static constexpr int _ACTION_VOID_CALLBACK_REQUEST_PERMISSION = 6002;

  // --- constants inside parameter texts ---
  // Banner sizes (one character each).
  static constexpr char ADSIZE_BANNER = '1';
  static constexpr char ADSIZE_IAB_MRECT = '2';
  static constexpr char ADSIZE_IAB_BANNER = '3';
  static constexpr char ADSIZE_IAB_LEADERBOARD = '4';
  static constexpr char ADSIZE_BANNER_AUTO = '5';
  // Banner positions and sizes.
  static constexpr int ADPOS_X_LEFT = -1;
  static constexpr int ADPOS_X_CENTER = -2;
  static constexpr int ADPOS_Y_TOP = -1;
  static constexpr int ADPOS_Y_BOTTOM = -2;
  static constexpr int ADWH_AUTO = 0;
  static constexpr int ADWH_FULLSCREEN = -1;
  // The more-games button: positions and text colours (one character each).
  static constexpr int MOREGAME_BUTTON_POS_X_RIGHT = -1;
  static constexpr int MOREGAME_BUTTON_POS_Y_BOTTOM = -1;
  static constexpr char MOREGAME_TEXT_HIDE = '0';
  static constexpr char MOREGAME_TEXT_COLOR_WHITE = '1';
  static constexpr char MOREGAME_TEXT_COLOR_BLACK = '2';
  // Device orientation answers.
  static constexpr std::string_view DEVICE_ORIENTATION_UNKNOWN = "0";
  static constexpr std::string_view DEVICE_ORIENTATION_FACEUP = "1";
  static constexpr std::string_view DEVICE_ORIENTATION_FACEDOWN = "2";
  static constexpr std::string_view DEVICE_ORIENTATION_LandscapeLeft = "3";
  static constexpr std::string_view DEVICE_ORIENTATION_LandscapeRight = "4";
  static constexpr std::string_view DEVICE_ORIENTATION_Portrait = "5";
  static constexpr std::string_view DEVICE_ORIENTATION_PortraitUpsideDown = "6";

  // The placement sent with an interstitial request.
  enum class FullAdLocation { Default = 0, Startup = 1, HomeScreen = 2, LevelComplete = 3 };
  // The review state answered by the native layer.
  enum class ReviewStatus { Uninitialized = -1, NotInReview = 0, InReview = 1 };
};
