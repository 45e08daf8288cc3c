// Takes arbitrary bytes as an edit mask and a value, as a report's
// parameter hands them over: the first byte holds the strictness (bit 0)
// and the value check (bits 1 to 3: number, currency, string, date,
// time, date-time, none), the rest is UTF-16 (little-endian),
// the mask up to the first U+0000 and the value after it. The value is
// validated without a window, then typed, edited with keys and pasted
// into a masked edit of the headless window layer. A bad mask must be
// refused or shown, never a crash; the text never changes its length in
// characters.
#include "platform/controls/StandardControls.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowState.h"
#include "widgets/masks/CMaskEdit.h"
#include "widgets/masks/VMaskValidate.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

HWND maskFuzzParent()
{
    static HWND parent = [] {
        InstallStandardControls();
        return CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    }();
    return parent;
}

size_t maskFuzzCharacters(HWND edit)
{
    return MaskCodePoints(ControlText(edit)).size();
}

void maskFuzzKey(HWND edit, int key)
{
    SendMessageW(edit, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    SendMessageW(edit, WM_KEYUP, static_cast<WPARAM>(key), 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    std::u16string units((size - 1) / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    const size_t end = units.find(u'\0');
    const CString mask(units.substr(0, end).c_str());
    const CString value(end == std::u16string::npos ? u"" : units.substr(end + 1).c_str());

    CMaskBase::setMessageIds(StandardMaskMessageIds());
    VMaskValidate validator;
    if (validator.setMask(mask)) {
        validator.m_strict = (flags & 1) != 0;
        // Value types of each check: number, currency, string, date, time, date-time, boolean.
        static const int32_t valueTypes[8] = {6, 7, 11, 9, 10, 15, 8, 14};
        validator.setFieldValueType(valueTypes[(flags >> 1) & 7]);
        int position = 0;
        CString message;
        validator.validate(value, &position, &message);
    }

    HWND window = CreateWindowExW(0, u"Edit", u"", WS_CHILD, 0, 0, 200, 20, maskFuzzParent(), nullptr, nullptr,
                                  nullptr);
    CMaskEdit edit;
    if (window && edit.SubclassWindow(window) && edit.setMask(mask)) {
        const size_t shown = maskFuzzCharacters(window);
        SendMessageW(window, WM_SETFOCUS, 0, 0);
        for (char16_t unit : std::u16string(value.GetString()))
            SendMessageW(window, WM_CHAR, unit, 0);
        for (int key : {VK_HOME, VK_RIGHT, VK_BACK, VK_DELETE, VK_END, VK_LEFT, VK_BACK})
            maskFuzzKey(window, key);
        SetClipboardBytes(CF_UNICODETEXT, value.GetString(),
                          (static_cast<size_t>(value.GetLength()) + 1) * sizeof(char16_t));
        maskFuzzKey(window, VK_HOME);
        SendMessageW(window, WM_KEYDOWN, VK_CONTROL, 0);
        maskFuzzKey(window, 'V');
        SendMessageW(window, WM_KEYUP, VK_CONTROL, 0);
        CString typed;
        edit.getText(typed);
        validator.validate(typed, nullptr, nullptr);
        // Editing under a mask never changes the text's length in characters.
        if (edit.isMaskActive() && maskFuzzCharacters(window) != shown)
            std::abort();
        edit.setText(value);
        edit.UnsubclassWindow();
    }
    if (window)
        DestroyWindow(window);
    EmptyClipboard();
    return 0;
}
