#pragma once
// The module's default font for controls: the stock DEFAULT_GUI_FONT object,
// wrapped once for the process. Never fails; the object is never deleted.
class CFont;

CFont* getDefaultGuiFont();
