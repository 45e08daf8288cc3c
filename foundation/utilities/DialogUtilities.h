#pragma once
// Dialog helpers of the user interface: recognising the client window of a
// multiple-document frame, loading dialog templates and giving a template
// the system's dialog font where the system needs it.
#include "platform/base/WinTypes.h"
#include "platform/kernel/GlobalMemory.h"

// The window's class name is "MDICLIENT", compared without case; false for
// a handle that is no window.
bool IsMDIClient(HWND window);

// A copy of the RT_DIALOG resource `dialogId` of the current resource
// handle in a new global memory block, which the caller frees with
// GlobalFree; null when the resource is missing or no template.
HGLOBAL LoadDialogTemplate(UINT dialogId);

// A new block holding the template with the system's dialog font, or null
// when the template is to be used as it is. A template that names a font is
// rewritten only when the system has double-byte character support and the
// font is "MS Shell Dlg", "MS Sans Serif" or "Helv"; one without a font
// always is. The point size is kept, except that a template without a font
// or with 8 points gets the system font's size. Null also for a null
// handle, one that cannot be locked, or a block that holds no template. The
// given block stays the caller's.
HGLOBAL AdjustDialogFont(HGLOBAL dialogTemplate);
