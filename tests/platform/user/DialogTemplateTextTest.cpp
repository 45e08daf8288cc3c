/*
 * Checks the text form of dialog templates from parsing to a live dialog. Two tests give strings
 * to ParseDialogTemplateText and look at what it fills in: the descriptions of a good text, or the
 * error message of a faulty one. The last test calls no parser: it takes a compiled RT_DIALOG
 * resource out of the module and builds a window from its bytes. The font's base units are pinned
 * before that window is made, because its pixel size follows from them.
 */
#include "platform/user/DialogTemplateText.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogTemplateTextTest, ATemplateReadsIntoItsDescription)
{
    const char* text = "# two dialogs\n"
                       "dialog 4104\n"
                       "  extended\n"
                       "  style WS_POPUP WS_CAPTION 0x80\r\n"
                       "  place 1 2 300 -4\n"
                       "  title \"Say \\\"h\\u00e9\\\" \\\\ \"\n"
                       "  font 9 \"Liberation Sans\"\n"
                       "  control Button 1 \"OK\" 5 6 50 14 WS_TABSTOP BS_DEFPUSHBUTTON\n"
                       "  control LumoraGrid 7 \"two\\nlines\" 0 0 10 10\n"
                       "end\n"
                       "dialog Second\nend\n";
    std::string withAccent(text);
    // The C++ literal holds the six characters backslash, u, 0, 0, e, 9. They are swapped for the
    // two UTF-8 bytes of the letter, so the parser meets the raw letter and must turn it into one
    // UTF-16 unit.
    withAccent.replace(withAccent.find("\\u00e9"), 6, "\xC3\xA9");
    std::vector<NamedDialogTemplate> templates;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplateText(withAccent, templates, error)) << error;
    ASSERT_EQ(templates.size(), 2u);
    const NamedDialogTemplate& first = templates[0];
    EXPECT_TRUE(first.isId);
    EXPECT_EQ(first.id, 4104);
    const DialogTemplateDescription& description = first.description;
    EXPECT_TRUE(description.extended);
    // 0x80 in the text is DS_MODALFRAME. The text never names DS_SETFONT; a template with a font
    // needs that bit, or its font fields would not be read.
    EXPECT_EQ(description.style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(description.cx, 300);
    EXPECT_EQ(description.cy, -4);
    EXPECT_EQ(description.title, u"Say \"h\u00e9\" \\ ");
    EXPECT_EQ(description.font.face, u"Liberation Sans");
    EXPECT_EQ(description.font.pointSize, 9);
    ASSERT_EQ(description.items.size(), 2u);
    EXPECT_EQ(description.items[0].windowClass, DialogName::fromOrdinal(0x0080));
    // WS_CHILD and WS_VISIBLE are expected although the control line names neither.
    EXPECT_EQ(description.items[0].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    EXPECT_EQ(description.items[0].title, DialogName::fromText(u"OK"));
    EXPECT_EQ(description.items[1].windowClass, DialogName::fromText(u"LumoraGrid"));
    EXPECT_EQ(description.items[1].title, DialogName::fromText(u"two\nlines"));
    EXPECT_FALSE(templates[1].isId);
    EXPECT_EQ(templates[1].name, u"Second");
}

TEST(DialogTemplateTextTest, FaultsNameTheirLineAndAddNothing)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // 40000 fails like a missing number, since a template's coordinates are signed 16-bit values
    // that end at 32767. A dialog without its end is reported by name, with no line number.
    const Case cases[] = {
        {"style WS_POPUP\n", "line 1: \"style\" outside a dialog"},
        {"dialog A\nstyle WS_FANCY\nend\n", "line 2: unknown style \"WS_FANCY\""},
        {"dialog A\nplace 1 2 3\nend\n", "line 2: \"place\" needs X Y CX CY"},
        {"dialog A\nplace 1 2 3 40000\nend\n", "line 2: \"place\" needs X Y CX CY"},
        {"dialog A\ntitle \"open\nend\n", "line 2: a text is not closed"},
        {"dialog A\ncontrol Button x \"OK\" 1 2 3 4\nend\n", "line 2: \"control\" needs CLASS ID \"TITLE\" X Y CX CY"},
        {"dialog A\nfont 0 \"Face\"\nend\n", "line 2: \"font\" needs SIZE \"FACE\""},
        {"dialog A\nend\ndialog A\nend\n", "line 3: the dialog \"A\" is there twice"},
        {"dialog 0\nend\n", "line 1: a dialog id runs from 1 to 65535"},
        {"dialog A\ndialog B\n", "line 2: \"dialog\" inside a dialog"},
        {"dialog A\n", "the dialog \"A\" has no \"end\""},
        {"dialog A\nwobble\nend\n", "line 2: unknown directive \"wobble\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<NamedDialogTemplate> templates;
        std::string error;
        EXPECT_FALSE(ParseDialogTemplateText(c.text, templates, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(templates.empty());
    }
}

TEST(DialogTemplateTextTest, TheCompiledSampleIsAnRtDialogResourceADialogIsBuiltFrom)
{
    HINSTANCE instance = ModuleInstanceHandle();
    HRSRC found = FindResourceW(instance, u"SampleDialog", RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const void* bytes = LockResource(LoadResource(instance, found));
    DWORD size = SizeofResource(instance, found);
    PinDialogFontBaseUnits(u"Liberation Sans", 8, DialogBaseUnits{6, 13});
    HWND dialog = CreateDialogIndirectParamW(instance, bytes, size, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    char16_t text[32];
    ASSERT_GT(GetWindowTextW(dialog, text, 32), 0);
    EXPECT_EQ(std::u16string(text), u"Sample");
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    GetWindowTextW(cancel, text, 32);
    EXPECT_EQ(std::u16string(text), u"Cancel");
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKELONG(IDOK, DC_HASDEFID)));
    RECT client;
    GetClientRect(dialog, &client);
    // The height is 92 * 13 / 8 = 149.5, rounded up to 150; the width is exactly 186 * 6 / 4 =
    // 279.
    EXPECT_EQ(client, (RECT{0, 0, 279, 150})); // 186 x 92 dialog units at 6 x 13
    EXPECT_NE(GetDlgItem(dialog, 1002), nullptr);
    DestroyWindow(dialog);
}

} // namespace
