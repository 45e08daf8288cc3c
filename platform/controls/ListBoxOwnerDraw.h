#pragma once
// Owner-drawn list boxes (LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE): the
// list's parent measures the rows (WM_MEASUREITEM, once, when the list is
// made; a variable list takes that height for every row) and draws each
// shown row on the list's paint context (WM_DRAWITEM), told whether it is
// selected and has the focus.
#include "platform/user/OwnerDraw.h"

#include <vector>

struct OwnerDrawnRow {
    int index = 0;
    DWORD_PTR data = 0;
    bool selected = false;
};

bool IsOwnerDrawnList(HWND list);
// The height the parent measures for the list's rows; `defaultHeight` when it leaves it.
int MeasureOwnerDrawnItem(HWND list, int defaultHeight);
// Fills the list's background and has the parent draw the rows from the top
// one down, each `height` high; `focused` is the caret row's index.
void PaintOwnerDrawnList(HWND list, const std::vector<OwnerDrawnRow>& rows, int height, int focused);
