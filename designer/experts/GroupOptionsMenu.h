#pragma once
// The group expert's menu on a group (menu 19326, "Options..." 40001),
// shown at a point of the screen; the command chosen, 0 for none.
#include "platform/base/WinTypes.h"

class CWnd;

inline constexpr UINT GroupOptionsMenuId = 19326;
inline constexpr UINT GroupOptionsCommand = 40001;

UINT TrackGroupOptionsMenu(CWnd& owner, POINT at);
