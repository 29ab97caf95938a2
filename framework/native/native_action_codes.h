/*
 * Fixes the integers and text tokens that both sides of the native bridge have to agree on, as
 * compile-time constants without state. A code goes out as the actiontype of a YxUtilsBridge call,
 * or comes in as the action of a parsed callback message, on which HandleActionCallback switches.
 * The blocks are sorted by direction and not by number: 83 and 85 are sent while 84 comes in. What
 * crosses the bridge is the number, so changing a value changes the protocol, while renaming a
 * constant touches the C++ side only.
 */
#pragma once
// The vocabulary of the native bridge: the action codes that YxUtils sends and receives, and
// the constants that stand inside parameter texts. Names containing RETSTR are queries
// answered at once; CALLBACK marks an action the native layer answers or raises later.

#include <string_view>

namespace YxUtilsActionCodes {
// --- sent by the game ---
inline constexpr int ACTION_VOID_OPENURL = 1;
inline constexpr int ACTION_VOID_SENDMAIL = 2;
inline constexpr int ACTION_VOID_CALLBACK_DIALOG_YESNO = 3;
// SavePictureToSystemAlbum sends this with the folder name as parameter; no answer, or an empty
// one, ends the save before anything is written.
inline constexpr int ACTION_RETSTR_GET_ALBUM_PATH = 5;
inline constexpr int ACTION_VOID_CALLBACK_DIALOG_OK = 7;
inline constexpr int ACTION_VOID_UPLOAD_PHOTO_SOCIAL = 8;
inline constexpr int _ACTION_VOID_SHOW_ADS = 12;
inline constexpr int _ACTION_VOID_HIDE_ADS = 13;
inline constexpr int ACTION_VOID_GAME_INIT_COMPLETE = 14;
// For the incoming form, HandleActionCallback calls Quit on the native layer, if there is one.
inline constexpr int ACTION_VOID_CONFIRM_QUIT = 16;  // also incoming: the user confirmed
// Sent with the full path of a picture, and only after the file has been written, so that the path
// names an existing file.
inline constexpr int ACTION_VOID_RESCAN_MEDIA_FILE = 17;
inline constexpr int ACTION_RETSTR_GET_THISAPP_VERSION_NAME = 18;
inline constexpr int _ACTION_VOID_MOREGAME_SHOW_BUTTON = 19;
inline constexpr int _ACTION_VOID_MOREGAME_HIDE_BUTTON = 20;
inline constexpr int _ACTION_VOID_MOREGAME_UPDATE = 21;
inline constexpr int _ACTION_VOID_RATE_CHECK_ONSTARTUP = 22;
inline constexpr int _ACTION_VOID_RATE_PROMPT = 23;
inline constexpr int _ACTION_VOID_MOREGAME_SHOW_DIALOG = 25;
inline constexpr int ACTION_VOID_AWARD_SHOW_DIALOG = 29;
inline constexpr int _ACTION_VOID_CALLBACK_ARCAMERA = 30;
inline constexpr int ACTION_VOID_FULLAD = 31;
inline constexpr int ACTION_RETSTR_GET_DEVICE_TYPE = 33;
// Follows the rescan request with an empty parameter. SavePictureToSystemAlbum sends it without
// testing the platform first, despite the prefix in the name.
inline constexpr int ACTION_IOS_SAVEPHOTO_TO_ALBUM = 34;
inline constexpr int _ACTION_RETSTR_ADS_VISIBLE = 36;
inline constexpr int ACTION_RETSTR_TEMPORARY_PATH = 40;
inline constexpr int _ACTION_VOID_PREPARE_ADS_FULLSCREEN = 41;
inline constexpr int _ACTION_VOID_SHOW_ADS_FULLSCREEN = 42;
inline constexpr int ACTION_VOID_ANALYTICS = 43;
inline constexpr int _ACTION_VOID_LOCAL_NOTIFI_CLEARALL = 49;
inline constexpr int _ACTION_RETSTR_ADS_REALLY_VISIBLE = 57;
inline constexpr int _ACTION_VOID_GAMECENTER_LOGIN = 58;
inline constexpr int _ACTION_VOID_GAMECENTER_SHOW_LEADERBOARD = 59;
inline constexpr int _ACTION_VOID_GAMECENTER_SHOW_ACHIEVEMENT = 60;
inline constexpr int _ACTION_VOID_GAMECENTER_SUBMIT_SCORE = 61;
inline constexpr int _ACTION_VOID_GAMECENTER_SUBMIT_ACHIEVEMENT = 62;
inline constexpr int _ACTION_VOID_FORPARENTS_SHOW_DIALOG = 63;
inline constexpr int _ACTION_RETSTR_CHECK_NETWORK_AVAILABLE = 64;
inline constexpr int _ACTION_RETSTR_GET_ANDROID_PACKAGENAME = 73;
inline constexpr int _ACTION_RETSTR_GET_MOREGAME_ENABLED = 79;
inline constexpr int _ACTION_VOID_CB_PARENTCONTROL_RESULT = 82;
inline constexpr int _ACTION_VOID_MOREGAME_DIALOG_SET_CLICK_CALLBACK = 83;
inline constexpr int _ACTION_VOID_MOREGAME_DIALOG_CLICK_CONTINUE = 85;
inline constexpr int _ACTION_VOID_RATE_SET_CLICK_CALLBACK = 86;
inline constexpr int _ACTION_VOID_RATE_DO_RATING = 88;
inline constexpr int _ACTION_VOID_SHOW_OFFERWALL = 92;
inline constexpr int _ACTION_RETSTR_IS_OFFERWALL_READY = 93;
inline constexpr int _ACTION_VOID_CHECK_OFFERWALL_REWARD = 96;
inline constexpr int _ACTION_RETSTR_GET_ADS_REAL_SIZE = 102;
inline constexpr int _ACTION_RETSTR_CHECK_WIFI_AVAILABLE = 104;
inline constexpr int ACTION_RETSTR_GET_IDFA_ORIGINAL = 105;
inline constexpr int _ACTION_RETSTR_GET_DEVICE_OS_FULLNAME = 106;
inline constexpr int _ACTION_RETSTR_GET_QUILLMARK_STYLE_DEVICE = 107;
inline constexpr int ACTION_RETSTR_GET_IDFV_ORIGINAL = 112;
inline constexpr int _ACTION_VOID_SHOW_PELDRA_SIGNIN_BUTTON = 115;
inline constexpr int _ACTION_VOID_HIDE_PELDRA_SIGNIN_BUTTON = 116;
inline constexpr int ACTION_VOID_REGISTER_NOFITIFCATION = 123;
inline constexpr int _ACTION_RETSTR_GET_VENKO_CHANNEL_NAME = 126;
inline constexpr int _ACTION_VOID_GDPR_AD_STATUS = 132;
inline constexpr int _ACTION_VOID_UI_IMPACT_FEEDBACK = 133;
inline constexpr int _ACTION_RETSTR_LOCALE_COUNTRY_CODE = 134;
inline constexpr int _ACTION_VOID_VENKO_CROSS_INTERSTITIAL = 135;
inline constexpr int _ACTION_RETSTR_VENKO_ANDROID_NATIVE_VERSION = 136;
inline constexpr int _ACTION_VOID_SHOW_FEEDLIST = 139;
inline constexpr int _ACTION_VOID_HIDE_FEEDLIST = 140;
inline constexpr int _ACTION_VOID_USE_REPLACEMENT_INTERSTITIAL = 143;
inline constexpr int _ACTION_VOID_CALLBACK_MOREGAME_DATA_READY = 144;
inline constexpr int _ACTION_VOID_MOREGAME_BUTTON_SHOW = 145;
inline constexpr int _ACTION_VOID_MOREGAME_BUTTON_CLICK = 146;
inline constexpr int _ACTION_RETSTR_REVIEW_STATUS = 151;
inline constexpr int _ACTION_RETSTR_HAS_PERMISSION = 6000;
// The numbers 6000 to 6002 are spread over two blocks: 6002 is incoming and stands in the callback
// block below.
inline constexpr int _ACTION_VOID_REQUEST_PERMISSION = 6001;
inline constexpr int _ACTION_VOID_PLATFORM_GAME_PROMO = 7000;

// --- defined, never sent or handled ---
inline constexpr int ACTION_VOID_SHOWINFO = 4;
// The numbers in this block stay taken and interleave with the sent ones, as 6 does between 5 and
// 7. Check a new code against the three blocks: two equal values compile unless both become cases
// of the same switch.
inline constexpr int ACTION_VOID_RESCAN_ALBUM = 6;
inline constexpr int ACTION_VOID_DIALOG_SHOW_WAITING = 9;
inline constexpr int ACTION_VOID_DIALOG_HIDE_WAITING = 10;
inline constexpr int _ACTION_VOID_REMOVE_UNUSED_TEXTURES = 15;
inline constexpr int _ACTION_VOID_MOREGAME_SET_FOLDER = 24;
inline constexpr int ACTION_RETSTR_GET_DEVICE_MODEL = 26;
inline constexpr int ACTION_VOID_CALLBACK_DIALOG_3BUTTONS = 27;
inline constexpr int _ACTION_RETSTR_GET_ASSETS_FOLDER_FILES = 28;
inline constexpr int _ACTION_RETSTR_BACK_PRESSED = 32;
inline constexpr int ACTION_RETSTR_GET_DEVICE_ORIENTATION = 38;
inline constexpr int ACTION_RETSTR_IOS_CACHE_PATH = 44;
inline constexpr int ACTION_VOID_CALLBACK_TALKING_START_RECORD = 45;
inline constexpr int ACTION_VOID_TALKING_STOP_RECORD = 46;
inline constexpr int ACTION_VOID_CALLBACK_TALKING_START_PLAY = 47;
inline constexpr int ACTION_VOID_TALKING_STOP_PLAYING = 48;
inline constexpr int _ACTION_VOID_LOCAL_NOTIFI_ADD = 50;
inline constexpr int ACTION_RETSTR_GET_IFA = 65;
inline constexpr int ACTION_RETSTR_GET_MAC = 66;
inline constexpr int ACTION_RETSTR_GET_UDID = 67;
inline constexpr int ACTION_VOID_IOS_SHARE_PHOTO = 71;
inline constexpr int ACTION_RETSTR_GET_DEVICE_OS_VERSION = 72;
inline constexpr int _ACTION_RETSTR_SYSTEM_UPTIME = 80;
inline constexpr int _ACTION_RETSTR_GET_TIME_ZONE = 111;
inline constexpr int _ACTION_RETSTR_GET_SYSTEM_LANGUAGE = 113;
inline constexpr int _ACTION_RETSTR_GET_LOCALIZED_STR = 114;
inline constexpr int ACTION_VOID_VIBRATE = 117;
inline constexpr int ACTION_RETSTR_INTERSTITIAL_READY = 118;
inline constexpr int _ACTION_VOID_FIRST_TIME_RATE = 124;
inline constexpr int ACTION_VOID_IOS_RICH_SHARE_PHOTO = 125;
inline constexpr int _ACTION_RETSTR_GET_ALL_PREFS_KEY = 147;
inline constexpr int _ACTION_VOID_COPY_TXT = 150;

// --- raised or answered by the native layer (incoming callback messages) ---
inline constexpr int _ACTION_BACK_WITH_NOTIFICATION = 56;
// This code and the two after it are passed to the YxApplication instance as a MoreGameEvent.
// Without an instance the message has no effect but still counts as handled.
inline constexpr int _ACTION_VOID_CALLBACK_MOREGAME_SHOW = 68;
inline constexpr int _ACTION_VOID_CALLBACK_MOREGAME_CLOSE = 69;
inline constexpr int _ACTION_VOID_CALLBACK_MOREGAME_SELECTED = 70;
// Unlike the three codes above, this one raises a bridge event, and neither tag nor value is
// passed on.
inline constexpr int _ACTION_VOID_CALLBACK_MOREGAME_BUTTON_CLICKED = 74;
inline constexpr int _ACTION_VOID_CALLBACK_CB_SHOWPARENTCONTROL = 81;
inline constexpr int _ACTION_VOID_CALLBACK_MOREGAME_DIALOG_CLICKED = 84;
inline constexpr int _ACTION_VOID_CALLBACK_RATE_CLICKED = 87;
// The tag carries the payload here: it becomes the int argument of OnOfferwallCallback, and the
// value text is not used.
inline constexpr int _ACTION_VOID_CALLBACK_OFFERWALL = 91;
// Sets the listener volume to 0; the resume code after it brings back 1 only when YxSound2D is not
// muted.
inline constexpr int _ACTION_VOID_CALLBACK_PAUSE_SOUND = 94;
inline constexpr int _ACTION_VOID_CALLBACK_RESUME_SOUND = 95;
// The value text is stored as the interstitial source, for this code and for the stop code alike.
inline constexpr int _ACTION_VOID_CALLBACK_INTERSTITIAL_START = 119;
inline constexpr int _ACTION_VOID_CALLBACK_INTERSTITIAL_STOP = 120;
// Only raises its event: the volume and the stored interstitial source stay as they were.
inline constexpr int _ACTION_VOID_CALLBACK_INTERSTITIAL_FAIL = 121;
// The value has the form "number|source", and the source part may be absent.
inline constexpr int _ACTION_VOID_CALLBACK_ADS_CLICK = 122;
inline constexpr int _ACTION_VOID_CALLBACK_SHOW_GDPR_DIALOG = 131;
inline constexpr int _ACTION_VOID_CALLBACK_FEEDLIST_SHOW = 141;
inline constexpr int _ACTION_VOID_CALLBACK_FEEDLIST_HIDE = 142;
inline constexpr int _ACTION_VOID_CALLBACK_BANNER_START = 153;
inline constexpr int _ACTION_VOID_CALLBACK_BANNER_STOP = 154;
// Tag 1 reports true to the listeners and other tags report false; the value text goes along
// unchanged.
inline constexpr int ACTION_VOID_CALLBACK_SHARE_RESULT = 999;
// The value text decides the result: it must equal ACTION_RESULT_YES exactly to count as granted.
inline constexpr int _ACTION_VOID_CALLBACK_REQUEST_PERMISSION = 6002;

// --- constants inside parameter texts ---
// Banner sizes (one character each).
inline constexpr char ADSIZE_BANNER = '1';
// These are characters and not integers, so they must be joined to a parameter text as characters.
// In ASCII '2' has the code 50, and std::to_string would write "50".
inline constexpr char ADSIZE_IAB_MRECT = '2';
inline constexpr char ADSIZE_IAB_BANNER = '3';
inline constexpr char ADSIZE_IAB_LEADERBOARD = '4';
inline constexpr char ADSIZE_BANNER_AUTO = '5';
// Banner positions and sizes.
inline constexpr int ADPOS_X_LEFT = -1;
// The same number means different things per axis: -2 is the centre for x but the bottom for y. A
// position can therefore be read only together with its axis.
inline constexpr int ADPOS_X_CENTER = -2;
inline constexpr int ADPOS_Y_TOP = -1;
inline constexpr int ADPOS_Y_BOTTOM = -2;
inline constexpr int ADWH_AUTO = 0;
// Here -1 is a size, although the same number is also a position in the constants above.
inline constexpr int ADWH_FULLSCREEN = -1;
// The more-games button: positions and text colours (one character each).
inline constexpr int MOREGAME_BUTTON_POS_X_RIGHT = -1;
// On both axes -1 is the far edge here, right and bottom, whereas for banners -1 is left and top.
// The two sets cannot be exchanged.
inline constexpr int MOREGAME_BUTTON_POS_Y_BOTTOM = -1;
// The hidden state shares one character slot with the colours, so a text is either hidden or has a
// colour.
inline constexpr char MOREGAME_TEXT_HIDE = '0';
inline constexpr char MOREGAME_TEXT_COLOR_WHITE = '1';
inline constexpr char MOREGAME_TEXT_COLOR_BLACK = '2';
// Device orientation answers.
inline constexpr std::string_view DEVICE_ORIENTATION_UNKNOWN = "0";
// The answers are kept as text, since a RETSTR query returns a string, and can be compared without
// parsing. The views point at string literals, which live as long as the program.
inline constexpr std::string_view DEVICE_ORIENTATION_FACEUP = "1";
inline constexpr std::string_view DEVICE_ORIENTATION_FACEDOWN = "2";
inline constexpr std::string_view DEVICE_ORIENTATION_LandscapeLeft = "3";
inline constexpr std::string_view DEVICE_ORIENTATION_LandscapeRight = "4";
inline constexpr std::string_view DEVICE_ORIENTATION_Portrait = "5";
inline constexpr std::string_view DEVICE_ORIENTATION_PortraitUpsideDown = "6";

// The placement sent with an interstitial request.
enum class FullAdLocation { Default = 0, Startup = 1, HomeScreen = 2, LevelComplete = 3 };
// The review state answered by the native layer.
enum class ReviewStatus { Uninitialized = -1, NotInReview = 0, InReview = 1 };
}  // namespace YxUtilsActionCodes
