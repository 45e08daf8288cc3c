#pragma once
// The private messages a designer tree sends or posts to its owner window:
// wParam the control's dialog id, lParam an item handle. A sent message
// that can veto takes a nonzero answer as a refusal (or, for the end of a
// label edit, as accepting the new label). The drag messages of the
// node-backed tree go to its parent with wParam 0 and the drag state in
// lParam.
#include "platform/user/Windows.h"

constexpr UINT CSTN_ITEMEXPANDING = WM_USER + 0x120;
constexpr UINT CSTN_ITEMCOLLAPSING = 0x521;
constexpr UINT CSTN_ITEMEXPANDED = 0x522;
constexpr UINT CSTN_ITEMCOLLAPSED = 0x523;
constexpr UINT CSTN_SELCHANGING = 0x524;
constexpr UINT CSTN_SELCHANGED = 0x525;
constexpr UINT CSTN_RCLICK = 0x526;
constexpr UINT CSTN_DBLCLK = 0x527;
constexpr UINT CSTN_BEGINDRAG = 0x528;
constexpr UINT CSTN_BEGINLABELEDIT = 0x529;
constexpr UINT CSTN_CONTEXTMENU = 0x52A;
constexpr UINT CSTN_ENDLABELEDIT = 0x530;

// Answered with a nonzero low word, the drag starts.
constexpr UINT VTN_DRAGSTART = 0x61D;
// Answered with the cursor kind: 0 drag-drop, 1 move, 2 remove, 3 swap, anything else no-drop.
constexpr UINT VTN_DRAGOVER = 0x61E;
constexpr UINT VTN_DROP = 0x61F;
