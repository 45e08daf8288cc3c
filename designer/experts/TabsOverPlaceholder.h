#pragma once
// A dialog's tab control made at run time over a hidden placeholder of its
// template, in the dialog's font and below every other control, which lie
// over its page area.
#include "platform/user/Windows.h"

class CWnd;

// The tab control, id `tabsId`, in place of control `placeId`; none when
// the dialog has no such placeholder or the control cannot be made.
HWND CreateTabsOverPlaceholder(CWnd& dialog, int placeId, int tabsId);
