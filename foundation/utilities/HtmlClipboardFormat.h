#pragma once
#include "platform/base/WinTypes.h"

// The clipboard format registered under the name "HTML Format", registered
// on first use and kept.
UINT GetHtmlClipboardFormat();
