#pragma once
// Connects the framework's scene bases, start-up and loading scene (FrameworkLinks) to the
// capture, the photo popup and preview, the side-docking widget, the corner popup menu and the
// screen fade, for the current run.

void LinkToolkit();
