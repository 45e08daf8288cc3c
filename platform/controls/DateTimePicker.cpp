/*
 * Runs a picker that holds one DATE per window and shows it through a picture split into segments.
 * DateTimePickerProcedure routes messages to the per-window state, which is made on first use and
 * dropped at WM_NCDESTROY. A change of value or picture ends in pickerShow, which rewrites the
 * window text that WM_PAINT later draws. Keys go through pickerKey, which steps the selected
 * field, checks the range and then tells the parent; changes made by messages take the same
 * display path without telling it.
 */
#include "platform/controls/DateTimePicker.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlStates.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Names ending in 2 or Two are padded to two digits, and Hour12 ones count from 12 to 11. Literal
// is fixed text and is passed over when a field is selected.
enum class PickerField { Literal, Year4, Year2, MonthName, MonthAbbrev, Month2, Month, Day2, Day, Hour2, Hour,
                         Hour12Two, Hour12, Minute2, Minute, Second2, Second, AmPm };

struct PickerSegment {
    PickerField field = PickerField::Literal;
    std::u16string literal;
};

// The tokens of a picture, longest first so that "MMMM" is not read as two "MM".
struct PickerToken {
    std::u16string_view text;
    PickerField field;
};
// The search takes the first match, so for each letter the longer token must come before the
// shorter. Case matters: MM is the month, mm the minute. A run of no listed length is split, so
// "ddd" reads as dd and then d.
constexpr std::array<PickerToken, 17> pickerTokens{{
    {u"yyyy", PickerField::Year4},   {u"yy", PickerField::Year2},       {u"MMMM", PickerField::MonthName},
    {u"MMM", PickerField::MonthAbbrev}, {u"MM", PickerField::Month2},   {u"M", PickerField::Month},
    {u"dd", PickerField::Day2},      {u"d", PickerField::Day},          {u"HH", PickerField::Hour2},
    {u"H", PickerField::Hour},       {u"hh", PickerField::Hour12Two},   {u"h", PickerField::Hour12},
    {u"mm", PickerField::Minute2},   {u"m", PickerField::Minute},       {u"ss", PickerField::Second2},
    {u"s", PickerField::Second},     {u"tt", PickerField::AmPm},
}};

constexpr std::array<std::u16string_view, 12> pickerMonthNames{
    u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October",
    u"November", u"December"};

// Splits a picture into fields and runs of fixed text. "dd 'de' MMM" becomes Day2, the single
// literal " de " and MonthAbbrev, because neighbouring literal characters are joined whether
// quoted or not.
std::vector<PickerSegment> pickerSegments(std::u16string_view picture)
{
    std::vector<PickerSegment> segments;
    auto literal = [&segments](char16_t ch) {
        if (segments.empty() || segments.back().field != PickerField::Literal)
            segments.push_back({});
        segments.back().literal += ch;
    };
    size_t i = 0;
    while (i < picture.size()) {
        if (picture[i] == u'\'') {
            // A quote with no partner takes the rest of the picture as text, and an empty pair
            // stands for one quote character.
            size_t end = picture.find(u'\'', i + 1);
            if (end == std::u16string_view::npos)
                end = picture.size();
            if (end == i + 1)
                literal(u'\'');
            for (size_t k = i + 1; k < end; ++k)
                literal(picture[k]);
            // For an unclosed quote this lands one past the end, which the loop's `<` test allows
            // for.
            i = end + 1;
            continue;
        }
        auto token = std::find_if(pickerTokens.begin(), pickerTokens.end(), [&](const PickerToken& candidate) {
            return picture.substr(i, candidate.text.size()) == candidate.text;
        });
        if (token == pickerTokens.end()) {
            literal(picture[i++]);
            continue;
        }
        segments.push_back({token->field, {}});
        i += token->text.size();
    }
    return segments;
}

// Pads with zeros on the left but never cuts: 7 in width 2 gives "07", while 2024 would stay
// "2024". That is why the two-digit year is reduced with % 100 first.
std::u16string pickerNumber(int value, size_t width)
{
    std::u16string digits;
    for (const char ch : std::to_string(value))
        digits += static_cast<char16_t>(ch);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), u'0');
    return digits;
}

std::u16string pickerFieldText(const SYSTEMTIME& value, const PickerSegment& segment)
{
    // Hours 0 and 12 both read as 12, and 13 reads as 1.
    const int hour12 = value.wHour % 12 == 0 ? 12 : value.wHour % 12;
    // Keeps the name lookup inside the table even for a month of 0 or above 12, which a caller of
    // FormatDateTimePicture could pass.
    const auto month = static_cast<size_t>(std::clamp<int>(value.wMonth, 1, 12) - 1);
    switch (segment.field) {
    case PickerField::Literal: return segment.literal;
    case PickerField::Year4: return pickerNumber(value.wYear, 4);
    case PickerField::Year2: return pickerNumber(value.wYear % 100, 2);
    case PickerField::MonthName: return std::u16string(pickerMonthNames[month]);
    case PickerField::MonthAbbrev: return std::u16string(pickerMonthNames[month].substr(0, 3));
    case PickerField::Month2: return pickerNumber(value.wMonth, 2);
    case PickerField::Month: return pickerNumber(value.wMonth, 1);
    case PickerField::Day2: return pickerNumber(value.wDay, 2);
    case PickerField::Day: return pickerNumber(value.wDay, 1);
    case PickerField::Hour2: return pickerNumber(value.wHour, 2);
    case PickerField::Hour: return pickerNumber(value.wHour, 1);
    case PickerField::Hour12Two: return pickerNumber(hour12, 2);
    case PickerField::Hour12: return pickerNumber(hour12, 1);
    case PickerField::Minute2: return pickerNumber(value.wMinute, 2);
    case PickerField::Minute: return pickerNumber(value.wMinute, 1);
    case PickerField::Second2: return pickerNumber(value.wSecond, 2);
    case PickerField::Second: return pickerNumber(value.wSecond, 1);
    case PickerField::AmPm: return value.wHour < 12 ? u"AM" : u"PM";
    }
    return {};
}

// Expects a real calendar date, as the conversion's answer is not looked at; pickerStepped fits
// the day to its month before calling.
DATE pickerDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    DATE date = 0;
    SystemTimeToVariantTime(&time, &date);
    return date;
}

// Made on first use: the date conversion's own constants are set up by
// another file's initialisation, which may come after this file's.
DATE pickerLowest()
{
    static const DATE lowest = pickerDate(1753, 1, 1);
    return lowest;
}

DATE pickerHighest()
{
    // The last second of the day, so that any time on 31 December 9999 is still in range.
    static const DATE highest = pickerDate(9999, 12, 31, 23, 59, 59);
    return highest;
}

// `month` must be 1 to 12, since it indexes the table. For February, 2000 gives 29 and 1900 gives
// 28.
int pickerDaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<size_t>(month - 1)];
}

// Between messages `value` lies within `minimum` and `maximum`: keys and DTM_SETSYSTEMTIME refuse
// anything outside, and a new range pulls the value in.
struct PickerState {
    DATE value = pickerDate(2000, 1, 1);
    DATE minimum = pickerLowest();
    DATE maximum = pickerHighest();
    // Which limits the caller supplied, for DTM_GETRANGE to answer; a side not supplied still has
    // its default in `minimum` or `maximum`.
    WPARAM rangeSet = 0;
    std::vector<PickerSegment> segments;
    bool customPicture = false;
    // Index into `segments`; equal to its size when the picture has no field at all.
    size_t selected = 0;
    COLORREF titleBackground = RGB(0, 0, 128);
    COLORREF titleText = RGB(255, 255, 255);
};

ControlStates<PickerState>& pickerStates()
{
    // Never deleted, so it outlasts the destructors run at exit. References from of() stay valid
    // while other windows are added, because a std::map does not move its elements.
    static auto* instance = new ControlStates<PickerState>;
    return *instance;
}

bool pickerIsTime(HWND window)
{
    // DTS_TIMEFORMAT has two bits, one of them DTS_UPDOWN, so the whole mask is compared; a test
    // for non-zero would take a date picker with DTS_UPDOWN for a time picker.
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
}

void pickerDefaultPicture(HWND window, PickerState& state)
{
    if (!state.customPicture)
        state.segments = pickerSegments(pickerIsTime(window) ? u"HH:mm:ss" : u"yyyy-MM-dd");
}

SYSTEMTIME pickerTime(DATE date)
{
    SYSTEMTIME time;
    VariantTimeToSystemTime(date, &time);
    return time;
}

// Shows the value as the window text, and keeps the selected field on a field.
void pickerShow(HWND window, PickerState& state)
{
    const SYSTEMTIME time = pickerTime(state.value);
    std::u16string text;
    for (const PickerSegment& segment : state.segments)
        text += pickerFieldText(time, segment);
    // Goes straight to the default procedure, so setting the text does not pass through the
    // picker's own message handling.
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A new picture can leave the index past the end or on fixed text; it then moves to the first
    // field. With no field the search ends at size(), which pickerKey takes as nothing selected.
    if (state.selected >= state.segments.size() || state.segments[state.selected].field == PickerField::Literal) {
        auto first = std::find_if(state.segments.begin(), state.segments.end(),
                                  [](const PickerSegment& segment) { return segment.field != PickerField::Literal; });
        state.selected = static_cast<size_t>(first - state.segments.begin());
    }
    InvalidateRect(window, nullptr, TRUE);
}

// The value with one field stepped by `delta`, or set to its first or last
// value (`edge` -1 or 1), before it is moved into the range.
DATE pickerStepped(const PickerState& state, PickerField field, int delta, int edge)
{
    SYSTEMTIME time = pickerTime(state.value);
    int year = time.wYear, month = time.wMonth, day = time.wDay;
    int hour = time.wHour, minute = time.wMinute, second = time.wSecond;
    auto wrap = [](int value, int first, int last, int step, int toEdge) {
        if (toEdge != 0)
            return toEdge < 0 ? first : last;
        const int span = last - first + 1;
        // Wraps within first to last without carrying into another field: month 12 up gives 1, and
        // month 1 down gives (-1 % 12 + 12) % 12 = 11, so 12. The added span is needed because %
        // keeps the sign of a negative number.
        return first + ((value - first + step) % span + span) % span;
    };
    switch (field) {
    case PickerField::Year4:
    case PickerField::Year2:
        // An edge takes only the year from the limit; month and day stay, so the result may still
        // lie outside the range until pickerKey clamps it.
        year = edge != 0 ? pickerTime(edge < 0 ? state.minimum : state.maximum).wYear : year + delta;
        year = std::clamp(year, 100, 9999);
        break;
    case PickerField::MonthName:
    case PickerField::MonthAbbrev:
    case PickerField::Month2:
    case PickerField::Month: month = wrap(month, 1, 12, delta, edge); break;
    case PickerField::Day2:
    case PickerField::Day: day = wrap(day, 1, pickerDaysInMonth(year, month), delta, edge); break;
    case PickerField::Hour2:
    case PickerField::Hour:
    case PickerField::Hour12Two:
    case PickerField::Hour12: hour = wrap(hour, 0, 23, delta, edge); break;
    case PickerField::Minute2:
    case PickerField::Minute: minute = wrap(minute, 0, 59, delta, edge); break;
    case PickerField::Second2:
    case PickerField::Second: second = wrap(second, 0, 59, delta, edge); break;
    // Adding half a day swaps the halves in either direction: 9 becomes 21 and 21 becomes 9.
    case PickerField::AmPm: hour = (hour + 12) % 24; break;
    case PickerField::Literal: break;
    }
    // A new month or year can be too short for the day: 31 March stepped down gives 28 February in
    // 2023, and 29 February 2024 stepped up a year gives 28 February 2025.
    day = std::min(day, pickerDaysInMonth(year, month));
    return pickerDate(year, month, day, hour, minute, second);
}

void pickerNotify(HWND window, DATE value)
{
    HWND parent = GetParent(window);
    if (!parent)
        return;
    NMDATETIMECHANGE change;
    change.nmhdr.hwndFrom = window;
    change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.st = pickerTime(value);
    // The structure is on the stack, which works because SendMessageW returns only after the
    // parent has handled it; the parent must copy what it wants to keep.
    SendMessageW(parent, WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

void pickerKey(HWND window, int key)
{
    PickerState& state = pickerStates().of(window);
    if (state.selected >= state.segments.size())
        return;
    if (key == VK_LEFT || key == VK_RIGHT) {
        const int step = key == VK_LEFT ? -1 : 1;
        // The index is signed so that stepping left of 0 ends the loop. Fixed text is skipped, and
        // at either end the selection stays where it was.
        for (auto at = static_cast<int>(state.selected) + step;
             at >= 0 && at < static_cast<int>(state.segments.size()); at += step) {
            if (state.segments[static_cast<size_t>(at)].field != PickerField::Literal) {
                state.selected = static_cast<size_t>(at);
                InvalidateRect(window, nullptr, TRUE);
                return;
            }
        }
        return;
    }
    const int delta = key == VK_UP ? 1 : key == VK_DOWN ? -1 : 0;
    const int edge = key == VK_HOME ? -1 : key == VK_END ? 1 : 0;
    if (delta == 0 && edge == 0)
        return;
    // A step that would leave the range is not taken; a field's edge stops at the range's.
    DATE stepped = pickerStepped(state, state.segments[state.selected].field, delta, edge);
    // With a maximum of 15 March 2020, End on the year of 10 June 2018 gives 10 June 2020, which
    // is brought back to 15 March 2020.
    if (edge != 0)
        stepped = std::clamp(stepped, state.minimum, state.maximum);
    // A key that changes nothing neither redraws nor tells the parent.
    if (stepped == state.value || stepped < state.minimum || stepped > state.maximum)
        return;
    state.value = stepped;
    pickerShow(window, state);
    // Comes last: the text is already up to date if the parent reads it, and its handler may set
    // another value or destroy the window, so `state` is not used afterwards.
    pickerNotify(window, stepped);
}

// A null pointer and a year before 1753 are refused before the conversion is tried. `date` is
// meant to be read only when the answer is true.
bool pickerDateOf(const SYSTEMTIME* time, DATE& date)
{
    return time && time->wYear >= 1753 && SystemTimeToVariantTime(time, &date);
}

LRESULT pickerSetRange(HWND window, PickerState& state, WPARAM which, const SYSTEMTIME* limits)
{
    // Both limits are worked out in locals and checked before the state is touched, so a FALSE
    // leaves the old range whole. With neither flag set, both sides return to their defaults and
    // `limits` may be null.
    DATE minimum = pickerLowest(), maximum = pickerHighest();
    if ((which & GDTR_MIN) && !pickerDateOf(limits, minimum))
        return FALSE;
    if ((which & GDTR_MAX) && !pickerDateOf(limits ? limits + 1 : nullptr, maximum))
        return FALSE;
    if (minimum > maximum)
        return FALSE;
    state.minimum = std::max(minimum, pickerLowest());
    state.maximum = std::min(maximum, pickerHighest());
    state.rangeSet = which & (GDTR_MIN | GDTR_MAX);
    // Runs after the order of the limits has been checked, as std::clamp needs a low bound no
    // greater than the high one.
    state.value = std::clamp(state.value, state.minimum, state.maximum);
    pickerShow(window, state);
    return TRUE;
}

} // namespace

// Uses the picker's own parser and field texts, so both read a picture alike: 5 March 2024, 14:07
// in "d MMM yyyy, hh:mm tt" gives "5 Mar 2024, 02:07 PM".
std::u16string FormatDateTimePicture(const SYSTEMTIME& value, std::u16string_view picture)
{
    std::u16string text;
    for (const PickerSegment& segment : pickerSegments(picture))
        text += pickerFieldText(value, segment);
    return text;
}

LRESULT DateTimePickerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        PickerState& state = pickerStates().of(window);
        // The segments must exist before pickerShow, which would otherwise write an empty text and
        // find no field to select.
        pickerDefaultPicture(window, state);
        pickerShow(window, state);
        return 0;
    }
    case WM_NCDESTROY:
        // Ends any reference to this window's state; calling of() for it later would start a new
        // one with default values.
        pickerStates().drop(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Asks the dialog's keyboard handling to leave the arrow keys to the picker, which needs
        // them to choose and step fields.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    case WM_KEYDOWN:
        pickerKey(window, static_cast<int>(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case DTM_GETSYSTEMTIME: {
        if (auto* time = reinterpret_cast<SYSTEMTIME*>(lParam))
            *time = pickerTime(pickerStates().of(window).value);
        return static_cast<LRESULT>(GDT_VALID);
    }
    case DTM_SETSYSTEMTIME: {
        PickerState& state = pickerStates().of(window);
        DATE date = 0;
        // The order matters: pickerDateOf fills `date`, and the range is compared only once that
        // has succeeded.
        if (wParam != GDT_VALID || !pickerDateOf(reinterpret_cast<const SYSTEMTIME*>(lParam), date) ||
            date < state.minimum || date > state.maximum)
            return FALSE;
        state.value = date;
        pickerShow(window, state);
        return TRUE;
    }
    case DTM_GETRANGE: {
        const PickerState& state = pickerStates().of(window);
        if (auto* limits = reinterpret_cast<SYSTEMTIME*>(lParam)) {
            // Both limits are filled in, defaults included; the returned flags tell which of them
            // were set by the caller.
            limits[0] = pickerTime(state.minimum);
            limits[1] = pickerTime(state.maximum);
        }
        return static_cast<LRESULT>(state.rangeSet);
    }
    case DTM_SETRANGE:
        return pickerSetRange(window, pickerStates().of(window), wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_SETMCCOLOR:
    case DTM_GETMCCOLOR: {
        PickerState& state = pickerStates().of(window);
        // Reading and setting share this lookup and both answer the colour held before; any other
        // part gives -1.
        COLORREF* colour = wParam == MCSC_TITLEBK ? &state.titleBackground
                           : wParam == MCSC_TITLETEXT ? &state.titleText
                                                      : nullptr;
        if (!colour)
            return static_cast<LRESULT>(-1);
        const COLORREF previous = *colour;
        if (message == DTM_SETMCCOLOR)
            *colour = static_cast<COLORREF>(lParam);
        return static_cast<LRESULT>(previous);
    }
    case DTM_SETFORMATW: {
        PickerState& state = pickerStates().of(window);
        const auto* picture = reinterpret_cast<LPCWSTR>(lParam);
        // Set before pickerDefaultPicture, which leaves a custom picture alone and rebuilds the
        // default one after a null.
        state.customPicture = picture != nullptr;
        if (picture)
            state.segments = pickerSegments(picture);
        pickerDefaultPicture(window, state);
        pickerShow(window, state);
        return TRUE;
    }
    case WM_PAINT: {
        ControlPaintOptions options;
        options.colourMessage = WM_CTLCOLOREDIT;
        // Only a date picker gets the drop button; the -1 below means that no line is highlighted.
        options.dropButton = !pickerIsTime(window);
        PaintControl(window, COLOR_WINDOW, {ControlText(window)}, -1, true, options);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterDateTimePickerClass()
{
    WNDCLASSEXW pickerClass;
    pickerClass.lpfnWndProc = DateTimePickerProcedure;
    pickerClass.lpszClassName = WC_DATETIMEPICKW;
    RegisterClassExW(&pickerClass);
}
