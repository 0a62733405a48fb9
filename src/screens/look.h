#pragma once

#include <QFont>

// The look every screen relies on, the same on every machine: the embedded fonts stand in for
// "Arial" and "MS Sans Serif", controls use the Fusion style, and the default control font is
// 8.25 pt "MS Sans Serif". Call once, after the application object exists.
void SetUpLook();

// A font by the name the screens give it ("Arial", "MS Sans Serif"); the look set up at start maps the name
// to an embedded font.
QFont DesignFont(const char* family, double points, bool bold = false, bool underline = false);
