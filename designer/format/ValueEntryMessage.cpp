/*
 * Chooses the hint for an unreadable value by its value type, fills in the boolean words or date
 * and time pictures where needed, and shows it in a message box.
 */
#include "designer/format/ValueEntryMessage.h"

#include "formatting/dates/DatePatterns.h"
#include "formatting/values/ValueTextParsing.h"
#include "foundation/strings/CSString.h"
#include "platform/user/MessageBox.h"

namespace {

constexpr UINT booleanMessage = 17162;
constexpr UINT currencyMessage = 17163;
constexpr UINT numberMessage = 17164;
constexpr UINT dateMessage = 17165;
constexpr UINT timeMessage = 17376;
constexpr UINT dateTimeMessage = 17378;

} // namespace

CString ValueEntryMessageText(int32_t valueType)
{
    CSString text;
    // Types 0 to 6 share one number message.
    if (valueType >= 0 && valueType <= 6) {
        (void)text.loadStringSafe(numberMessage);
    } else if (valueType == 7) {
        (void)text.loadStringSafe(currencyMessage);
    } else if (valueType == 8) {
        CString yes;
        CString no;
        GetBooleanTexts(yes, no);
        (void)text.formatResource(booleanMessage, {yes, no});
    } else if (valueType == 9 || valueType == 10 || valueType == 15) {
        CString datePicture;
        CString timePicture;
        // Both pictures are built for all three types, with the third argument true only for 15;
        // type 9 then uses the date picture alone and type 10 the time picture alone.
        BuildDatePattern(datePicture, 0, valueType == 15, 1, 0);
        BuildTimeFormatPattern(timePicture, 0, valueType == 15, 1);
        if (valueType == 9)
            (void)text.formatResource(dateMessage, {datePicture});
        else if (valueType == 10)
            (void)text.formatResource(timeMessage, {timePicture});
        else
            (void)text.formatResource(dateTimeMessage, {datePicture, timePicture});
    }
    // A type that matches no branch, such as 11, leaves the text empty, and
    // ShowValueEntryMessage() then opens no box.
    return text;
}

void ShowValueEntryMessage(HWND owner, const CString& title, int32_t valueType)
{
    const CString text = ValueEntryMessageText(valueType);
    if (!text.IsEmpty())
        MessageBoxW(owner, text.GetString(), title.GetString(), MB_OK | MB_ICONEXCLAMATION);
}
