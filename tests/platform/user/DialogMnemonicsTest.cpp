/*
 * Checks keyboard mnemonics in dialogs from three sides: taking the "&" marks out of a text,
 * pressing controls by their letters in a running dialog, and the events the input driver makes
 * from a script. The dialog runs are modal: a script is loaded into a driver, the driver is set as
 * the event source, and the dialog takes its input from it until OK or Cancel is clicked. What
 * happened is left in one global record, which each run resets and the test reads afterwards.
 */
#include "platform/user/DialogNavigation.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "tests/support/DialogTemplateBytes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds the clicks in the order they came, and the focus and edit text as they were just before
// the dialog closed, since the controls are gone once the run returns.
struct DialogMnemonicsRecord {
    std::vector<int> clicked;
    HWND focusAtEnd = nullptr;
    std::u16string editText;
};
DialogMnemonicsRecord dialogMnemonicsRecord;

constexpr int dialogMnemonicsEdit = 1000;
constexpr int dialogMnemonicsCheck = 1001;
constexpr int dialogMnemonicsDisabled = 1002;
constexpr int dialogMnemonicsPush = 1003;

INT_PTR dialogMnemonicsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    // The high word of wParam is the notification code and the low word the control's id. Other
    // notifications, such as those an edit sends while text is typed, must not be counted as
    // clicks.
    if (message != WM_COMMAND || HIWORD(static_cast<DWORD>(wParam)) != BN_CLICKED)
        return FALSE;
    const int id = LOWORD(static_cast<DWORD>(wParam));
    dialogMnemonicsRecord.clicked.push_back(id);
    if (id == IDOK || id == IDCANCEL) {
        dialogMnemonicsRecord.focusAtEnd = GetFocus();
        // The buffer is filled first and then cut to the returned length, which leaves out the
        // terminator; 64 units leave room for 63 characters.
        dialogMnemonicsRecord.editText = std::u16string(64, u'\0');
        dialogMnemonicsRecord.editText.resize(GetDlgItemTextW(dialog, dialogMnemonicsEdit,
                                                              dialogMnemonicsRecord.editText.data(), 64));
        EndDialog(dialog, id);
    }
    return TRUE;
}

std::vector<uint8_t> dialogMnemonicsTemplate()
{
    using dialogbytes::Item;
    dialogbytes::Dialog dialog;
    // The order matters: the "&Name:" label hands its mnemonic to the control after it, so the
    // edit must follow it directly. The edit is also the first tab stop and has the focus at the
    // start. "&Disabled" has the disabled style, and "&Q raw" is a label whose style turns
    // prefixes off, so its "&" is plain text.
    dialog.items = {
        Item{0x50000000, 7, 9, 40, 8, 0xFFFF, 0x0082, {}, u"&Name:", {}},
        Item{0x50810000, 50, 7, 80, 14, dialogMnemonicsEdit, 0x0081, {}, u"", {}},
        Item{0x50010003, 7, 25, 80, 10, dialogMnemonicsCheck, 0x0080, {}, u"&Keep && close", {}},
        Item{0x58010000, 7, 40, 50, 14, dialogMnemonicsDisabled, 0x0080, {}, u"&Disabled", {}},
        Item{0x50010000, 60, 40, 50, 14, dialogMnemonicsPush, 0x0080, {}, u"&Push", {}},
        Item{0x50000080, 7, 60, 40, 8, 0xFFFF, 0x0082, {}, u"&Q raw", {}},
        Item{0x50010001, 75, 71, 50, 14, IDOK, 0x0080, {}, u"OK", {}},
    };
    return dialogbytes::encode(dialog);
}

// Runs the dialog to its end and returns the id it closed with. A script has to click OK or
// Cancel, because only these call EndDialog.
INT_PTR dialogMnemonicsRun(const char* steps)
{
    InstallStandardControls();
    dialogMnemonicsRecord = DialogMnemonicsRecord{};
    std::vector<uint8_t> bytes = dialogMnemonicsTemplate();
    InputDriver driver;
    std::istringstream script(steps);
    std::string error;
    EXPECT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    INT_PTR result = DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, dialogMnemonicsProcedure, 0);
    // The driver is a local object, so the old source must be back before it goes out of scope.
    SetEventSource(previous);
    return result;
}

} // namespace

TEST(DialogMnemonicsTest, PrefixesAreDroppedAndMarkTheirLetter)
{
    struct Case {
        const char16_t* text;
        const char16_t* shown;
        int mnemonic;
    };
    // The mnemonic is an index into the shown text, or -1 for none: "Save &as" gives 5, the place
    // of the "a". In "&&&x" the first two make one "&" and the third marks "x" at index 1. With
    // two marks, as in "&a&b", the last one counts.
    const Case cases[] = {
        {u"&Name:", u"Name:", 0}, {u"Save &as", u"Save as", 5}, {u"A && B", u"A & B", -1},
        {u"&&&x", u"&x", 1},      {u"end&", u"end", -1},        {u"", u"", -1},
        {u"&a&b", u"ab", 1},
    };
    for (const Case& c : cases) {
        MnemonicText text = StripMnemonicPrefix(c.text);
        EXPECT_EQ(text.shown, c.shown);
        EXPECT_EQ(text.mnemonic, c.mnemonic) << std::string(text.shown.begin(), text.shown.end());
    }
}

TEST(DialogMnemonicsTest, ALettersControlIsPressedFromTheKeyboard)
{
    struct Case {
        const char* steps;
        std::vector<int> clicked;
        std::u16string editText;
    };
    // In the third script "Ann" goes into the edit, Tab leaves it, and Alt+N comes back with "Ann"
    // selected, so "Bo" replaces it. In the fifth, Tab moves to the check box first, because in
    // the edit the "p" would be typed. Enter closes with OK in all of them, even after another
    // button was clicked.
    const Case cases[] = {
        // Alt and the push button's letter click it, case ignored.
        {"key Alt+P\nkey Enter\n", {dialogMnemonicsPush, IDOK}, u""},
        // A check box gets the focus and is clicked; "&&" is no mnemonic.
        {"key Alt+K\nkey Enter\n", {dialogMnemonicsCheck, IDOK}, u""},
        // A label hands on to the edit after it, whose text is then selected.
        {"type Ann\ntab\nkey Alt+N\ntype Bo\nkey Enter\n", {IDOK}, u"Bo"},
        // A plain letter in the edit is text.
        {"type p\nkey Enter\n", {IDOK}, u"p"},
        // A plain letter on a button is its mnemonic.
        {"tab\ntype p\nkey Enter\n", {dialogMnemonicsPush, IDOK}, u""},
        // Disabled controls and labels without prefixes have none.
        {"key Alt+D\nkey Alt+Q\nkey Enter\n", {IDOK}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(dialogMnemonicsRun(c.steps), IDOK);
        // The whole list is compared, so a click delivered twice or to a wrong control fails as
        // well.
        EXPECT_EQ(dialogMnemonicsRecord.clicked, c.clicked);
        EXPECT_EQ(dialogMnemonicsRecord.editText, c.editText);
    }
}

TEST(DialogMnemonicsTest, TheDriverDeliversAltKeysAsTheSystemsKeys)
{
    InputDriver driver;
    std::istringstream script("key Alt+X\nkey Alt+Shift+Y\nkey Alt+Enter\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    std::vector<std::pair<InputEventKind, int>> events;
    InputEvent event;
    // A character event carries its character and a key event its virtual key, so both fit one
    // list of pairs.
    while (driver.nextEvent(event))
        events.emplace_back(event.kind, event.kind == InputEventKind::Character ? event.character : event.key);
    using Kind = InputEventKind;
    // Modifiers go down before the key and come up after it in reverse order. Alt alone gives a
    // small "x", Shift makes it "Y", and Enter yields no character event.
    const std::vector<std::pair<InputEventKind, int>> expected = {
        {Kind::KeyDown, VK_MENU}, {Kind::KeyDown, 'X'},      {Kind::Character, 'x'},   {Kind::KeyUp, 'X'},
        {Kind::KeyUp, VK_MENU},   {Kind::KeyDown, VK_MENU},  {Kind::KeyDown, VK_SHIFT}, {Kind::KeyDown, 'Y'},
        {Kind::Character, 'Y'},   {Kind::KeyUp, 'Y'},        {Kind::KeyUp, VK_SHIFT},  {Kind::KeyUp, VK_MENU},
        {Kind::KeyDown, VK_MENU}, {Kind::KeyDown, VK_RETURN}, {Kind::KeyUp, VK_RETURN}, {Kind::KeyUp, VK_MENU},
    };
    EXPECT_EQ(events, expected);
}
