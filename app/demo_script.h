/*
 * Builds one long play script from three pieces: a fixed opening, strokes computed in a loop, and
 * a fixed ending. The cut falls in the middle of a gesture: the opening ends by pressing the
 * shower, the computed moves rub with it, and the ending starts by releasing it. The pieces are
 * joined as plain text, so each must end with a newline and their order cannot change. State
 * carries across the whole script too, since the checks at the very end look for choices made and
 * files saved much earlier.
 */
#pragma once
// The demo that `tiara play` runs without a script: the whole game played with taps and drags
// as a child plays it, from the first start to "Main" again after every makeover and date,
// with a picture of each scene's best moment (demo-NN-*.png).

#include <string>

namespace tiara {

// Later steps here lean on earlier ones. The dance taps Dance_03, 01, 05 and 02, and the log line
// waited for, "2 0 4 1", holds the same numbers less one; it is awaited again when the saved dance
// is replayed, so other taps mean changing both waits. The replay also needs the record saved just
// before it. Steps with move-at or drag-at use fixed coordinates, which must be checked again when
// the layout moves, while taps find their target by path. The two adjacent literals join with
// nothing between them; the newline closing the first keeps their commands apart.
inline constexpr const char* kDemoBeforeShower = R"(# the built-in demo: the whole game
# A first start: the start-up screen, home sweeps its carousel, the guide's finger leads to the make-up.
wait 1
shot demo-00-startup.png
until-scene Main 5
until-active "UI Root/Guide" 5
shot demo-01-home-guide.png
tap "UI Root/Guide/finger"
until-scene P001 6
# The face make-up: a brow, a lipstick drawn onto the lips, eight more pieces; next.
wait 1.5
tap "UI Root/MakeUpScrollContainer/Types/Tab_Brow/Off"
wait 2
tap "UI Root/MakeUpScrollContainer/Pages/Page_Brow/Brow_01/Icon"
wait 1.5
tap "UI Root/MakeUpScrollContainer/Types/Tab_Lipstick/Off"
wait 2
drag-at 900 524 to 480 134 2
wait 0.5
drag-at 900 524 to 455 130 2
wait 0.5
drag-at 900 524 to 500 138 2
wait 1.5
tap "UI Root/MakeUpScrollContainer/Types/Tab_Eyes/Off"
wait 2
tap "UI Root/MakeUpScrollContainer/Pages/Page_Eyes/Eyes_01/Icon"
wait 0.5
tap "UI Root/MakeUpScrollContainer/Pages/Page_Eyes/Eyes_02/Icon"
wait 0.5
tap "UI Root/MakeUpScrollContainer/Types/Tab_Eyelash/Off"
wait 2
tap "UI Root/MakeUpScrollContainer/Pages/Page_Eyelash/Eyelash_01/Icon"
wait 0.5
tap "UI Root/MakeUpScrollContainer/Pages/Page_Eyelash/Eyelash_02/Icon"
wait 0.5
tap "UI Root/MakeUpScrollContainer/Types/Tab_Facepaint/Off"
wait 2
tap "UI Root/MakeUpScrollContainer/Pages/Page_Facepaint/Facepaint_01/Icon"
wait 0.5
tap "UI Root/MakeUpScrollContainer/Types/Tab_Brow/Off"
wait 2
tap "UI Root/MakeUpScrollContainer/Pages/Page_Brow/Brow_02/Icon"
wait 0.5
tap "UI Root/MakeUpScrollContainer/Pages/Page_Brow/Brow_03/Icon"
wait 0.5
tap "UI Root/MakeUpScrollContainer/Pages/Page_Brow/Brow_04/Icon"
wait 2
expect active "UI Root/NextSceneBtn"
shot demo-02-face-makeup.png
tap "UI Root/NextSceneBtn"
until-scene P002 10
# The dress-up: dresses, crowns and shoes; next.
wait 3
tap "UI Root/DressUpScrollContainer/Pages/Page_Dress/Dress_01/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Pages/Page_Dress/Dress_02/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Pages/Page_Dress/Dress_03/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Pages/Page_Dress/Dress_04/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Pages/Page_Dress/Dress_05/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Types/Tab_Crown/Off"
wait 2
tap "UI Root/DressUpScrollContainer/Pages/Page_Crown/Crown_01/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Pages/Page_Crown/Crown_02/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Pages/Page_Crown/Crown_03/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Types/Tab_Shoes/Off"
wait 2
tap "UI Root/DressUpScrollContainer/Pages/Page_Shoes/Shoes_01/Icon"
wait 0.5
tap "UI Root/DressUpScrollContainer/Pages/Page_Shoes/Shoes_02/Icon"
wait 2
expect active "UI Root/NextSceneBtn"
shot demo-03-dress-up.png
tap "UI Root/NextSceneBtn"
until-scene P003 10
# The nail art: shapes, stickers and rings dragged onto the hand, two polish strokes; next
# starts the show-off, and with three hearts earned the scene goes home.
wait 2.5
press "UI Root/FingernailContainer/Pages/Page_Shape/shape01/Icon"
move-at 322 362 0.5
wait 0.4
move-at 323 362 0.1
release
wait 0.5
press "UI Root/FingernailContainer/Pages/Page_Shape/shape04/Icon"
move-at 537 369 0.5
wait 0.4
move-at 538 369 0.1
release
wait 0.5
tap "UI Root/FingernailContainer/Types/Tab_Chartlet/Off"
wait 2
press "UI Root/FingernailContainer/Pages/Page_Chartlet/chartlet01/Icon"
move-at 240 170 0.5
wait 0.4
move-at 241 170 0.1
release
wait 0.5
press "UI Root/FingernailContainer/Pages/Page_Chartlet/chartlet02/Icon"
move-at 463 391 0.5
wait 0.4
move-at 464 391 0.1
release
wait 0.5
press "UI Root/FingernailContainer/Pages/Page_Chartlet/chartlet03/Icon"
move-at 670 291 0.5
wait 0.4
move-at 671 291 0.1
release
wait 0.5
tap "UI Root/FingernailContainer/Types/Tab_Ring/Off"
wait 2
press "UI Root/FingernailContainer/Pages/Page_Ring/ring01/Icon"
move-at 235 83 0.5
wait 0.4
move-at 236 83 0.1
release
wait 0.5
press "UI Root/FingernailContainer/Pages/Page_Ring/ring02/Icon"
move-at 458 304 0.5
wait 0.4
move-at 459 304 0.1
release
wait 0.5
press "UI Root/FingernailContainer/Pages/Page_Ring/ring03/Icon"
move-at 665 204 0.5
wait 0.4
move-at 666 204 0.1
release
wait 0.5
tap "UI Root/FingernailContainer/Types/Tab_Polish/Off"
wait 2
press "UI Root/FingernailContainer/Pages/Page_Polish/polish01/Icon"
move-at 260 317 0.4
move-at 375 505 0.4
move-at 483 538 0.4
move-at 590 512 0.4
move-at 690 438 0.4
move-at 691 438 0.1
wait 0.3
release
wait 0.5
press "UI Root/FingernailContainer/Pages/Page_Polish/polish02/Icon"
move-at 260 327 0.4
move-at 375 515 0.4
move-at 483 548 0.4
move-at 590 522 0.4
move-at 690 448 0.4
move-at 691 448 0.1
wait 0.3
release
wait 2.5
tap "UI Root/HeartTip(Clone)/content/Close"
wait 1
shot demo-04-nail-art.png
tap "UI Root/NextSceneBtn"
until-scene Main 10
# Home with the three hearts flying into their slots.
wait 0.1
shot demo-05-home-hearts.png
wait 2.5
# The date box, reached by dragging the carousel: the meal.
drag-at 800 150 to 361 150 1
until-active "Carousel/Entry_3/DateBox/BoxItem_0" 2
wait 1.5
shot demo-06-home-datebox.png
tap "Carousel/Entry_3/DateBox/BoxItem_1"
until-scene EatScene 6
until-active "Role2/Princess" 6
until-active "Art/TalkBox/TalkItem_0" 4
wait 1.6
drag "Art/food/dish" to "Role2/Princess/Model/Look" 1
wait 1
drag "Art/food/JuicePlace/drink" to "Role2/Prince/Model/Look" 1
wait 1
shot demo-07-eat-date.png
wait 5
drag "Art/food/CupPlace1/cup_A" to "Role2/Princess/Model/Look" 1
wait 5
drag "Art/food/teapot" to "Role2/Princess/Model/Look" 1
wait 4
tap "Art/TalkBox/TalkItem_1"
wait 7
until-active "Art/TalkBox/TalkItem_0" 3
key back
until-scene Main 5
# The dance: four moves into the bar, next, the dance with an effect, the record saved, the
# fireworks; next goes home.
until-active "Carousel/Entry_3/DateBox/BoxItem_0" 4
wait 1.5
tap "Carousel/Entry_3/DateBox/BoxItem_0"
until-scene DanceScene 6
wait 4.5
tap "UI Root/Screen_Right/DanceScrollLayer/Lists/ItemsList/Dance_03/Icon"
wait 1
tap "UI Root/Screen_Right/DanceScrollLayer/Lists/ItemsList/Dance_01/Icon"
wait 1
tap "UI Root/Screen_Right/DanceScrollLayer/Lists/ItemsList/Dance_05/Icon"
wait 1
tap "UI Root/Screen_Right/DanceScrollLayer/Lists/ItemsList/Dance_02/Icon"
wait 1
tap "UI Root/Screen_BottomRight/NextButton"
until-log "current order : 2 0 4 1" 30
# the effects tray slides in as the dance starts
wait 0.6
tap "UI Root/Screen_Right/ParticleScrollLayer/Lists/ItemsList/show002/Icon"
wait 0.5
shot demo-08-dance.png
until-active FireWork 40
raise-event ShowSavePop
wait 1
tap "UI Root/SavePop/content/Save"
wait 3
shot demo-09-dance-fireworks.png
tap "UI Root/Screen_BottomRight/NextButton"
until-scene Main 10
# The saved dance replayed from its record (a record's play button picks the slot), then home.
until-active "Carousel/Entry_3/DateBox/BoxItem_0" 4
wait 1.5
video-slot 0
tap "Carousel/Entry_3/DateBox/BoxItem_0"
until-scene DanceScene 6
until-log "current order : 2 0 4 1" 30
wait 3
shot demo-10-dance-replay.png
until-scene Main 60
# The photo shoot: a couple pose, a photo taken and saved; back home.
until-active "Carousel/Entry_3/DateBox/BoxItem_0" 4
wait 1.5
tap "Carousel/Entry_3/DateBox/BoxItem_2"
until-scene PhotoScene 6
wait 3.5
tap "UI Root/Container2/DoubleItems/photo03/Icon"
wait 1.2
tap "UI Root/Container2/Sub/SubItems/together01/Icon"
wait 1.5
tap "UI Root/Screen_TopLeft/GameMenu/Photo"
wait 1.5
tap "UI Root/Snapshot/SnapshotBg/ButtonSave"
wait 1
tap //Ok
wait 1
shot demo-11-photo.png
tap "UI Root/Snapshot/SnapshotBg/ButtonClose"
wait 1
tap "UI Root/Screen_TopLeft/GameMenu/Goback"
until-scene Main 5
wait 2
# Home again: the spa, reached by dragging the carousel: ten steps with their tools; next.
drag-at 700 150 to 400 150 1
wait 1.5
tap "Carousel/Entry_5"
until-scene P005 10
wait 2
press "UI Root/Screen_Bottom/TrayContainer_0/ControlRoot/shampoo"
move "Art/prince/hair/hair_01/hair_Collider" 0.5
sweep "Art/prince/hair/hair_01/hair_Collider" 3
sweep "Art/prince/hair/hair_01/hair_Collider" 3
release
wait 2.5
)"
                                           R"(press "UI Root/Screen_Bottom/TrayContainer_1/ControlRoot/shower"
)";

// The leading release lets go of the shower pressed at the end of kDemoBeforeShower; without it
// the dryer would be pressed while the shower is still held. The spa goes on through trays 2 to 9,
// and pictures 12 to 14 continue the numbering of the first part. The closing checks match the
// last choice made of a kind: Dress_05 is the last of five dresses tapped and Coat04 the last of
// four coats, so reordering or adding taps there means changing the expected values as well.
inline constexpr const char* kDemoAfterShower = R"(release
wait 2.5
press "UI Root/Screen_Bottom/TrayContainer_2/ControlRoot/dryer"
move-at 512 520 0.5
wait 2
release
wait 1
press "UI Root/Screen_Bottom/TrayContainer_2/ControlRoot/dryer"
move-at 512 520 0.5
wait 2.8
release
wait 2.5
press "UI Root/Screen_Bottom/TrayContainer_3/ControlRoot/foam"
move "Art/prince/mustache" 0.5
sweep "Art/prince/mustache" 2
sweep "Art/prince/mustache" 2
release
wait 3
press "UI Root/Screen_Bottom/TrayContainer_4/ControlRoot/razor"
move "Art/prince/mustache" 0.5
sweep "Art/prince/mustache" 2
sweep "Art/prince/mustache" 2
release
wait 3
press "UI Root/Screen_Bottom/TrayContainer_5/ControlRoot/cleanser"
move "Art/prince/mask" 0.5
sweep "Art/prince/mask" 2
sweep "Art/prince/mask" 2
release
wait 2.5
press "UI Root/Screen_Bottom/TrayContainer_6/ControlRoot/rinse"
move "Art/prince/mask" 0.5
sweep "Art/prince/mask" 2
sweep "Art/prince/mask" 2
release
wait 2.5
press "UI Root/Screen_Bottom/TrayContainer_7/ControlRoot/facemask"
move "Art/prince/mask" 0.5
sweep "Art/prince/mask" 2
sweep "Art/prince/mask" 2
shot demo-12-spa-mask.png
release
wait 5
press "UI Root/Screen_Bottom/TrayContainer_8/ControlRoot/Perfume_2"
move "Art/EventTriggerContainer/PerfumeCollider" 0.5
move-at 520 330 0.2
wait 5.3
release
wait 2.5
drag "UI Root/Screen_Bottom/TrayContainer_9/ControlRoot/3" to "Art/prince/prince" 0.5
wait 3
expect active "UI Root/NextSceneBtn"
tap "UI Root/NextSceneBtn"
until-scene P004 10
# The prince's dress-up: hair, shirts and coats; next leads on to the make-up, whose back
# button goes home with the two hearts flying.
wait 3
tap "UI Root/PrinceScrollContainer/Pages/Page_Hair_M/Hair_M01/Icon"
wait 0.5
tap "UI Root/PrinceScrollContainer/Pages/Page_Hair_M/Hair_M02/Icon"
wait 0.5
tap "UI Root/PrinceScrollContainer/Pages/Page_Hair_M/Hair_M03/Icon"
wait 0.5
tap "UI Root/PrinceScrollContainer/Types/Tab_Shirt/Off"
wait 2
tap "UI Root/PrinceScrollContainer/Pages/Page_Shirt/Shirt01/Icon"
wait 0.5
tap "UI Root/PrinceScrollContainer/Pages/Page_Shirt/Shirt02/Icon"
wait 0.5
tap "UI Root/PrinceScrollContainer/Pages/Page_Shirt/Shirt03/Icon"
wait 2
tap "UI Root/PrinceScrollContainer/Types/Tab_Coat/Off"
wait 2
tap "UI Root/PrinceScrollContainer/Pages/Page_Coat/Coat01/Icon"
wait 0.5
tap "UI Root/PrinceScrollContainer/Pages/Page_Coat/Coat02/Icon"
wait 0.5
tap "UI Root/PrinceScrollContainer/Pages/Page_Coat/Coat03/Icon"
wait 0.5
tap "UI Root/PrinceScrollContainer/Pages/Page_Coat/Coat04/Icon"
wait 3
shot demo-13-prince-dress-up.png
tap "UI Root/NextSceneBtn"
until-scene P001 10
wait 2
tap "UI Root/Screen_TopLeft/GameMenu/Goback"
until-scene Main 5
wait 0.1
shot demo-14-home-hearts.png
wait 2.5
# What the whole game leaves behind.
expect scene Main
expect pref CollectHeart = 2 saved
expect active "Art/HeartSlots/HeartSlot_1"
expect pref [Role1001_DressDress] = Dress_05 saved
expect pref [Role1001_DressLipstick] = Lipstick_01 saved
expect pref [Role1002_DressCoat] = Coat04 saved
expect pref [Role1002_DressSkin_M] = Skin_M03 saved
expect pref [Role1001_HandsRing0] = Entities/Character/Prefab/ring_01 saved
expect pref SavedPhoto = 1 saved
expect pref SavedVideo = 1 saved
expect file lipstick.png
expect file Fingernail4.png
expect file SavedPhoto0.png
expect file SavedVideo0.xml
)";

// The shower held over the prince: two passes of strokes from side to side, each row 8 pixels
// above the last, over the whole of him (as the spa's scenario rubs it).
inline std::string ShowerZigzag() {
  // The strokes run between x 370 and 660, from y 600 up to 456. The 144 pixels between kBottom
  // and kTop divide evenly by kRow, giving 144 / 8 + 1 = 19 rows with the last exactly on kTop.
  // With a kRow that does not divide the height, the last row would stop short of kTop.
  constexpr int kLeft = 370, kRight = 660, kBottom = 600, kTop = 456, kRow = 8;
  // Carries the shower, already pressed, from its tray to the start of the bottom row.
  std::string moves = "move-at 380 600 0.5\n";
  // The duration is passed as text and copied as it stands; std::to_string would turn 0.1 into
  // "0.100000".
  const auto move = [&moves](int x, int y, const char* seconds) {
    moves += "move-at " + std::to_string(x) + " " + std::to_string(y) + " " + seconds + "\n";
  };
  // A row takes 0.1 + 1.2 = 1.3 seconds, so a pass of 19 rows asks for 24.7 and both passes, with
  // the opening move, for 49.9. Changing the rows or the passes changes how long the shower is
  // held.
  for (int pass = 0; pass < 2; ++pass)
    for (int y = kBottom, row = 0; y >= kTop; y -= kRow, ++row) {
      // Even rows run to the right and odd ones to the left, so each row starts on the side where
      // the last one ended. Row 0 ends at 660 600, and row 1 starts at 660 592 and ends at 370
      // 592.
      const bool rightward = row % 2 == 0;
      // The short link to the row's start, normally just 8 pixels up. The second pass is the
      // exception: row 18 ended at 660 456 and the count restarts at 0, so this move sweeps back
      // down to 370 600 in the same 0.1 seconds.
      move(rightward ? kLeft : kRight, y, "0.1");
      // The stroke itself, 290 pixels in 1.2 seconds.
      move(rightward ? kRight : kLeft, y, "1.2");
    }
  return moves;
}

// Puts the script together anew on each call. The std::string in the middle is what makes the +
// work, as two plain character pointers cannot be added. All that ShowerZigzag adds are move-at
// lines, so the press before it stays held until the release after it.
inline std::string DemoScript() { return kDemoBeforeShower + ShowerZigzag() + kDemoAfterShower; }

}  // namespace tiara
