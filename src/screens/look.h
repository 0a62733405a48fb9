#pragma once

// The look every screen relies on, the same on every machine: the embedded fonts stand in for
// "Arial" and "MS Sans Serif", controls use the Fusion style, and the default control font is
// 8.25 pt "MS Sans Serif". Call once, after the application object exists.
void SetUpLook();
