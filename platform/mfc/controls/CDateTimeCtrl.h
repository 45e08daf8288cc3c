#pragma once
// The framework's date and time picker: a window object over a
// "SysDateTimePick32" control, each member one of the control's messages.
// A dialog hears the user's changes as WM_NOTIFY with DTN_DATETIMECHANGE.
#include "platform/controls/DateTimePicker.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/windows/CWnd.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl() = default;

    // Makes the picker as a child of `parent` (WS_CHILD is added) with the id
    // and attaches this object to it; FALSE when the parent is none or the
    // window cannot be made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The value; GDT_VALID.
    DWORD GetTime(SYSTEMTIME& time) const;
    // FALSE, with nothing changed, for a value outside the range.
    BOOL SetTime(const SYSTEMTIME& time);
    // The first and the last value the picker takes.
    BOOL SetRange(const SYSTEMTIME& minimum, const SYSTEMTIME& maximum);
    DWORD GetRange(SYSTEMTIME& minimum, SYSTEMTIME& maximum) const;
    // The picture of the shown text (DTM_SETFORMATW); null for the default.
    BOOL SetFormat(LPCWSTR picture);
    // The colour of a part of the drop-down calendar (MCSC_TITLEBK, MCSC_TITLETEXT); the previous one.
    COLORREF SetMonthCalColor(int part, COLORREF colour);
    COLORREF GetMonthCalColor(int part) const;
};
