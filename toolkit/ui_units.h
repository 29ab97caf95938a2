#pragma once
// Screen pixels and UI units through the pixel-size adjustment of the active "UI Root" (UI
// units per screen pixel). Without a UI root each logs its error and gives its input back.

float Pixel2Gui(float pixel);
float Gui2Pixel(float n);
