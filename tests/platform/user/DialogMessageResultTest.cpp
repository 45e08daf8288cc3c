/*
 * Checks how a dialog turns its procedure's return value into the answer SendMessageW gives, and
 * how the window's extra bytes behind that are read and written. For an ordinary message the
 * procedure only says whether it handled it, and the answer is taken from DWLP_MSGRESULT; a few
 * messages, such as the control colours, answer with the return value itself. The procedure is
 * stored in the extra bytes too, so it can be replaced while the dialog lives. The second test
 * uses a plain window class to check sizes, offsets and errors of those bytes.
 */
#include "platform/user/Dialogs.h"

#include "tests/support/DialogTemplateBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT DialogMessageResultAsk = WM_USER + 40;

// Answers the question in wParam: 1 through DWLP_MSGRESULT, 2 handled
// without an answer, 3 with an answer and a nested question, else declined.
INT_PTR dialogMessageResultProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case DialogMessageResultAsk:
        if (wParam == 1) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        // Any nonzero value means handled; 99 is chosen apart from 0 and 1 so that it would show
        // if it leaked out as the answer.
        if (wParam == 2)
            return 99;
        if (wParam == 3) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 55);
            // The nested call writes 1234 into the same slot after 55 was stored, so the outer
            // answer is right only if the dialog keeps the two messages' results apart.
            SendMessageW(dialog, DialogMessageResultAsk, 1, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORSTATIC:
        return 0x5150;
    default:
        return FALSE;
    }
}

INT_PTR dialogMessageResultOther(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != DialogMessageResultAsk)
        return FALSE;
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 7);
    return TRUE;
}

// Builds a modeless dialog whose single control is a default push button with id 1, the id that
// DM_GETDEFID reports later. The caller must destroy the window.
HWND dialogMessageResultDialog(DLGPROC procedure)
{
    dialogbytes::Dialog dialog;
    dialog.items = {dialogbytes::Item{0x50010001, 7, 7, 50, 14, 1, 0x0080, {}, u"OK", {}}};
    std::vector<uint8_t> bytes = dialogbytes::encode(dialog);
    return CreateDialogIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, procedure, 0);
}

LRESULT dialogMessageResultPlain(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST(DialogMessageResultTest, AHandledMessageIsAnsweredThroughDwlpMsgResult)
{
    HWND dialog = dialogMessageResultDialog(dialogMessageResultProcedure);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(dialogMessageResultProcedure));
    struct Case {
        WPARAM question;
        LRESULT answer;
    };
    const Case cases[] = {
        {1, 1234},
        // Handled with no answer set: 0, not what the procedure returned.
        {2, 0},
        // A nested message leaves the outer answer as the procedure set it.
        {3, 55},
        // Declined: the default handling's answer.
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(dialog, DialogMessageResultAsk, c.question, 0), c.answer) << c.question;
    // The control colours answer with the procedure's own result.
    EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0), 0x5150);
    // Declined messages still get the dialog's handling.
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(1, DC_HASDEFID));

    // Question 1 now answers 7 instead of 1234, which shows that the procedure is looked up in the
    // window for each message.
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogMessageResultOther));
    EXPECT_EQ(SendMessageW(dialog, DialogMessageResultAsk, 1, 0), 7) << "the procedure kept in the extra bytes";
    DestroyWindow(dialog);
}

TEST(DialogMessageResultTest, ExtraBytesAreTheClasssAndBoundedByIt)
{
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = dialogMessageResultPlain;
    windowClass.lpszClassName = u"DialogMessageResultExtra";
    // Twelve bytes hold an 8-byte value at offsets 0 to 4 and a 4-byte value at offsets 0 to 8.
    windowClass.cbWndExtra = 12;
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    WNDCLASSEXW refused = windowClass;
    refused.lpszClassName = u"DialogMessageResultNegative";
    refused.cbWndExtra = -4;
    EXPECT_EQ(RegisterClassExW(&refused), 0);

    HWND window = CreateWindowExW(0, u"DialogMessageResultExtra", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(window, 0), 0) << "zeros at creation";
    // Setting returns the value that was there before, here the zeros from creation.
    EXPECT_EQ(SetWindowLongPtrW(window, 0, static_cast<LONG_PTR>(0x1122334455667788)), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, 0), static_cast<LONG_PTR>(0x1122334455667788));
    // The low half comes first in memory, so offset 0 reads 0x55667788 and 0x11223344 lies at
    // offset 4.
    EXPECT_EQ(GetWindowLongW(window, 0), 0x55667788);
    // The old value at offset 4 joins 0x11223344 with the four untouched zero bytes above it. The
    // new -2 covers bytes 4 to 11, so its upper half at offset 8 reads as -1.
    EXPECT_EQ(SetWindowLongPtrW(window, 4, -2), 0x11223344);
    EXPECT_EQ(GetWindowLongW(window, 8), -1);
    // Past the end: a value must lie wholly inside the bytes.
    SetLastError(0);
    // 5 + 8 = 13 is one byte past the 12, as is 9 + 4 for the shorter read below.
    EXPECT_EQ(SetWindowLongPtrW(window, 5, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(GetWindowLongPtrW(window, 5), 0);
    EXPECT_EQ(GetWindowLongW(window, 9), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, 4), -2) << "refused writes changed nothing";
    DestroyWindow(window);
    UnregisterClassW(u"DialogMessageResultExtra", nullptr);

    HWND plain = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SetWindowLongPtrW(plain, 0, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << "a class without extra bytes";
    DestroyWindow(plain);
}
