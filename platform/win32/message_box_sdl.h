// Real message boxes through SDL, for runs with a display. Headless runs (SDL's offscreen
// or dummy video driver, or no display at all) keep the recorded, non-blocking boxes.
#pragma once

void Win32_InstallMessageBoxPresenter();
// Keeps boxes recorded only, even with a display: for test runs, which must never block.
void Win32_SetMessageBoxesHeadless(bool bHeadless);
