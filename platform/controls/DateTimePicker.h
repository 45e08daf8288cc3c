#pragma once
// The date and time picker (class "SysDateTimePick32"): one line that shows
// a date, or with DTS_TIMEFORMAT a time, as text in a picture of fields
// (DTM_SETFORMATW). Left and Right choose a field, Up and Down step it
// (a day past the month's end wraps to its first, a year keeps the day in
// its month; a step that would leave the picker's range is not taken), Home
// and End take the field to its first and last value within the range. Each change the user makes is told
// to the parent with WM_NOTIFY, DTN_DATETIMECHANGE and an NMDATETIMECHANGE;
// values set by messages are not told.
//
// The window text is the value as shown. Without a range the picker takes
// 1 January 1753 to 31 December 9999; a new picker shows 1 January 2000.
#include "platform/com/OleDates.h"
#include "platform/controls/Notifications.h"

#include <string>

inline constexpr LPCWSTR WC_DATETIMEPICKW = u"SysDateTimePick32";

constexpr UINT DTM_FIRST = 0x1000;
// lParam a SYSTEMTIME to fill; GDT_VALID.
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
// wParam GDT_VALID, lParam the SYSTEMTIME; FALSE, with nothing changed, for
// a value that is no date or lies outside the range.
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
// lParam two SYSTEMTIMEs, the first and the last; answers GDTR_MIN | GDTR_MAX.
constexpr UINT DTM_GETRANGE = DTM_FIRST + 3;
// wParam which of the two (GDTR_MIN, GDTR_MAX) lParam's SYSTEMTIMEs set; a
// side not set goes back to its default. The value is moved into the range.
// FALSE for a side that is no date or a first after the last.
constexpr UINT DTM_SETRANGE = DTM_FIRST + 4;
// wParam MCSC_TITLEBK or MCSC_TITLETEXT, lParam the colour of the calendar's
// title; the previous colour.
constexpr UINT DTM_SETMCCOLOR = DTM_FIRST + 6;
constexpr UINT DTM_GETMCCOLOR = DTM_FIRST + 7;
// lParam the picture, null for the default ("yyyy-MM-dd", or "HH:mm:ss" with
// DTS_TIMEFORMAT): yyyy, yy, MMMM, MMM, MM, M, dd, d, HH, H, hh, h, mm, m,
// ss, s, tt are fields; text between single quotes and any other character
// is shown as it stands. TRUE.
constexpr UINT DTM_SETFORMATW = DTM_FIRST + 50;

constexpr WPARAM GDT_VALID = 0;
constexpr WPARAM GDTR_MIN = 0x0001;
constexpr WPARAM GDTR_MAX = 0x0002;

constexpr WPARAM MCSC_TITLEBK = 2;
constexpr WPARAM MCSC_TITLETEXT = 3;

constexpr DWORD DTS_UPDOWN = 0x0001;
constexpr DWORD DTS_TIMEFORMAT = 0x0009;

constexpr UINT DTN_FIRST2 = static_cast<UINT>(-753);
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags = GDT_VALID;
    SYSTEMTIME st;
};

// Registers the class; calling it again changes nothing.
void RegisterDateTimePickerClass();

// The text of a date and time in a picture of the picker's fields.
std::u16string FormatDateTimePicture(const SYSTEMTIME& value, std::u16string_view picture);

LRESULT DateTimePickerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
