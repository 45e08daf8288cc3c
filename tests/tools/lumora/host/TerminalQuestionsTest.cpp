// How a message box's buttons are offered and a typed answer read as one of
// them, and a typed number as an entry of a list.
#include "platform/user/MessageBox.h"
#include "tools/lumora/host/TerminalQuestions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs tables of cases through the functions that word a box's prompt, read a typed answer as a
// button and read a typed number as a list index. Prompt and answer must agree on the default:
// MB_YESNO with MB_DEFBUTTON2 shows "[y/N]", and an empty answer to it gives IDNO.
TEST(TerminalQuestionsTest, EachBoxOffersItsButtonsWithTheDefaultInCapitals)
{
    // Icon bits leave the prompt alone. Where Cancel already has c, Continue goes by its second
    // letter, hence "[c/T/o]".
    const struct {
        UINT style;
        const char* prompt;
    } cases[] = {
        {MB_OK, "[O]"},
        {MB_OKCANCEL, "[O/c]"},
        {MB_OKCANCEL | MB_DEFBUTTON2, "[o/C]"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "[a/r/I]"},
        {MB_YESNOCANCEL, "[Y/n/c]"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "[y/n/C]"},
        {MB_YESNO | MB_ICONQUESTION, "[Y/n]"},
        {MB_YESNO | MB_DEFBUTTON2, "[y/N]"},
        {MB_RETRYCANCEL, "[R/c]"},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, "[c/T/o]"},
    };
    for (const auto& [style, prompt] : cases)
        EXPECT_EQ(ButtonPrompt(style), prompt) << std::hex << style;
}

TEST(TerminalQuestionsTest, AnAnswerNamesAButtonByItsLetterOrWordInAnyCase)
{
    // Surrounding blanks are dropped, then the whole answer must match: "yess" and "yn" give 0,
    // which is no button's id, although both begin with a valid letter.
    const struct {
        UINT style;
        const char* answer;
        int button;
    } cases[] = {
        {MB_YESNO, "y", IDYES},
        {MB_YESNO, "N", IDNO},
        {MB_YESNO, "no", IDNO},
        {MB_YESNO, "  Yes ", IDYES},
        // An empty answer is the default, whichever it is.
        {MB_YESNO, "", IDYES},
        {MB_YESNO | MB_DEFBUTTON2, "", IDNO},
        {MB_YESNO | MB_DEFBUTTON2, "y", IDYES},
        {MB_YESNOCANCEL, "c", IDCANCEL},
        {MB_OKCANCEL, "cancel", IDCANCEL},
        {MB_RETRYCANCEL, "r", IDRETRY},
        {MB_ABORTRETRYIGNORE, "i", IDIGNORE},
        {MB_CANCELTRYCONTINUE, "o", IDCONTINUE},
        {MB_CANCELTRYCONTINUE, "t", IDTRYAGAIN},
        // Not a button of the box: asked again.
        {MB_YESNO, "c", 0},
        {MB_YESNO, "yess", 0},
        {MB_YESNO, "yn", 0},
        {MB_OKCANCEL, "y", 0},
    };
    for (const auto& [style, answer, button] : cases)
        EXPECT_EQ(ButtonOfAnswer(style, answer), button) << std::hex << style << " '" << answer << "'";
}

TEST(TerminalQuestionsTest, ANumberChoosesAnEntryOfTheList)
{
    // Entries are typed from 1 and returned from 0, so " 3 " of 3 gives 2. A blank answer gives -1
    // even for an empty list; anything else that names no entry gives -2, including the
    // twenty-digit number, which is too large for 64 bits and must not wrap into the range.
    const struct {
        const char* answer;
        size_t count;
        int chosen;
    } cases[] = {
        {"1", 3, 0},
        {" 3 ", 3, 2},
        {"", 3, -1},
        {"  ", 0, -1},
        {"0", 3, -2},
        {"4", 3, -2},
        {"1", 0, -2},
        {"-1", 3, -2},
        {"2x", 3, -2},
        {"99999999999999999999", 3, -2},
    };
    for (const auto& [answer, count, chosen] : cases)
        EXPECT_EQ(ChoiceOfAnswer(answer, count), chosen) << "'" << answer << "' of " << count;
}

} // namespace
