#pragma once
// The demo that `tiara play` runs without a script: the start-up from the first scene to
// "Main", then a walk through every page scene and back home, with a picture of each screen.

namespace tiara {

inline constexpr const char* kDemoScript = R"(# the built-in demo
wait 1
shot demo-00-startup.png
until-scene Main 5
wait 0.5
shot demo-01-Main.png
goto P001
until-scene P001 10
wait 0.5
shot demo-02-P001.png
goto P002
until-scene P002 10
wait 0.5
shot demo-03-P002.png
goto P003
until-scene P003 10
wait 0.5
shot demo-04-P003.png
goto P005
until-scene P005 10
wait 0.5
shot demo-05-P005.png
goto P004
until-scene P004 10
wait 0.5
shot demo-06-P004.png
goto Main
until-scene Main 10
goto EatScene
until-scene EatScene 10
wait 0.5
shot demo-07-EatScene.png
goto DanceScene
until-scene DanceScene 10
wait 0.5
shot demo-08-DanceScene.png
goto PhotoScene
until-scene PhotoScene 10
wait 0.5
shot demo-09-PhotoScene.png
goto TitleCg
until-scene TitleCg 10
wait 0.5
shot demo-10-TitleCg.png
goto Main
until-scene Main 10
expect scene Main
expect active _VnLibraryCore_
)";

}  // namespace tiara
