/*
 * Plays scripted mouse and key steps into the font and colour dialog and the options' fonts page,
 * then checks what reached the caller's font record and colour. A test fills a LOGFONTW, run()
 * installs an input driver around the modal call, and the record, the values noted at OK and the
 * headless message sink are read once the call returns. The size rules are also checked on the
 * model alone, without a window. Heights are in twips, 20 to the point, so 200 is 10 points.
 * Resource handle, event source, message sink and font source are global, so tests set, clear or
 * restore them.
 */
#include "designer/format/VFileOptFontPage.h"
#include "designer/format/VFontColorDialog.h"
#include "designer/format/VFontColorDialogModel.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "widgets/fonts/FakeFontProvider.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The scripts pick a style by its name here: "Bold" has to set the weight to FW_BOLD and leave
// italic at 0.
std::vector<FontStyleEntry> fontColourFourStyles()
{
    return {{u"Regular", FW_NORMAL, 0}, {u"Italic", FW_NORMAL, 1}, {u"Bold", FW_BOLD, 0}, {u"Bold Italic", FW_BOLD, 1}};
}

// The face must be at most 31 characters: lfFaceName holds 32, and the terminator comes from the
// zeroed record because the copy writes none.
LOGFONTW fontColourRecord(const std::u16string& face, LONG twips)
{
    LOGFONTW font{};
    std::copy(face.begin(), face.end(), font.lfFaceName);
    font.lfHeight = twips;
    font.lfWeight = FW_NORMAL;
    // Values the dialog must leave as they are.
    font.lfCharSet = 0xAB;
    // Not zero, so a dialog that clears or recomputes the width is noticed.
    font.lfWidth = 7;
    return font;
}

class VFontColorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // MFC looks up dialog templates and strings through this handle, so it has to be set
        // before a dialog is created. TearDown puts the old one back.
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        // The three faces are of different kinds, one for each description line. Arial is known
        // only as a substitute, never as a face, which makes it the font the device lacks.
        provider.addFace(FakeFontProvider::trueTypeFace(u"Liberation Sans", fontColourFourStyles()));
        provider.addFace(FakeFontProvider::rasterFace(u"Terminal", {13, 16}));
        provider.addFace(FakeFontProvider::deviceFace(u"Courier Printer"));
        provider.addSubstitute(u"Arial", u"Liberation Sans");
        // The sink is shared by the whole process, so messages from an earlier test would
        // otherwise appear in shownTexts().
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        // Mouse steps may leave the capture set, for instance when a script ends with a popup
        // open, and it would then affect the next test.
        ReleaseCapture();
        AfxSetResourceHandle(previousResources);
    }
    // Runs the dialog (or the page's editing) on the driver's steps.
    template <typename Run>
    INT_PTR run(const std::string& steps, Run&& open)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        // A script that cannot be read fails the test with the reader's message, but the call
        // below still runs.
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        // The driver is a local, so the previous source is put back before it goes away. The
        // result waits in a variable until then.
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = open();
        SetEventSource(previous);
        return result;
    }
    INT_PTR runDialog(VFontColorDialog& dialog, const std::string& steps)
    {
        return run(steps, [&] { return dialog.DoModal(); });
    }
    static std::vector<std::u16string> shownTexts()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        return texts;
    }
    // The dialogs and pages get a pointer to this, so it is a member that outlives those made in a
    // test body.
    FakeFontProvider provider;
    HINSTANCE previousResources = nullptr;
};

// Records, when OK is pressed, what the size field holds and the description
// line says, and whether the focus is on the size field after it.
class FontColourWatch : public VFontColorDialog {
public:
    using VFontColorDialog::VFontColorDialog;
    std::vector<std::string> typedAtOk;
    std::u16string descriptionAtOk;
    // Colours are 0x00BBGGRR with a zero top byte, so this start value cannot be mistaken for one
    // the sample reported.
    COLORREF sampleColourAtOk = 0xFFFFFFFF;
    bool focusOnSizeAfterOk = false;

    // The fields are read before the base class runs, since an accepted OK closes the dialog. The
    // focus is read after it, because a refused OK is what moves it.
    void OnOK() override
    {
        CString typed;
        m_sizeList.getText(typed);
        typedAtOk.push_back(typed.ToUtf8());
        char16_t text[256] = {};
        GetWindowTextW(GetDlgItem(DescriptionId), text, 256);
        descriptionAtOk = text;
        sampleColourAtOk = m_sample.getTextColour();
        VFontColorDialog::OnOK();
        HWND focus = GetFocus();
        // The focus may be on the edit control inside the size list rather than on the list
        // itself, so a direct child counts too.
        focusOnSizeAfterOk = focus && (focus == m_sizeList.m_hWnd || ::GetParent(focus) == m_sizeList.m_hWnd);
    }
};

// The red cell of the picker's popup: Black, Silver below it, Red beside Silver.
constexpr const char* fontColourPickRed = "click 4446\nkey Down\nkey Down\nkey Right\nkey Enter\n";

} // namespace

TEST(VFontColorDialogModelTest, SizesOf1To1638PointsPassAndOthersGiveTheirMessage)
{
    LOGFONTW font = fontColourRecord(u"Liberation Sans", 200);
    // The model works on the caller's record through this pointer: sizes and faces it accepts show
    // up in font, and changes made to font are seen by the model.
    VFontColorDialogModel model(&font, 0);
    struct Case {
        int twips;
        BOOL valid;
        int size;
        UINT message;
    };
    // The order matters, because a refused size returns the last valid one. 1638 * 20 = 32760
    // passes and is remembered, 1639 * 20 = 32780 is refused and returns 32760, and once 20 has
    // passed the negative values return 20.
    const Case cases[] = {
        {32760, TRUE, 32760, 0},  // 1638 points
        {32780, FALSE, 32760, 4365}, // 1639 points: the last valid size stays
        {0, FALSE, 32760, 4365},
        {10, FALSE, 32760, 4365}, // 0.5 points
        {20, TRUE, 20, 0},        // 1 point
        {-2, FALSE, 20, 4364},    // letters
        {-1, FALSE, 20, 4364},    // an empty field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips);
        const VFontColorDialogModel::SizeCheck check = model.validateSize(c.twips);
        EXPECT_EQ(check.valid, c.valid);
        EXPECT_EQ(check.size, c.size);
        EXPECT_EQ(check.message, c.message);
    }
    EXPECT_EQ(model.takeReportedSize(-1), VFontColorDialogModel::ReportedSize::Ignored);
    // One twip below the minimum of 20. Only the taken size, 240 or 12 points, is written to the
    // record.
    EXPECT_EQ(model.takeReportedSize(19), VFontColorDialogModel::ReportedSize::Refused);
    EXPECT_EQ(model.takeReportedSize(240), VFontColorDialogModel::ReportedSize::Taken);
    EXPECT_EQ(font.lfHeight, 240);
    // No sample for a size that is none.
    for (const LONG height : {-2L, 0L, 19L, 32761L}) {
        // Set directly in the record, past the model's own checks. 19 and 32761 are each one twip
        // outside the valid range.
        font.lfHeight = height;
        EXPECT_FALSE(model.sampleTakesFont()) << height;
    }
    // A font can carry both flags, and TrueType then decides the description.
    EXPECT_EQ(VFontColorDialogModel::descriptionFor(TRUETYPE_FONTTYPE | DEVICE_FONTTYPE), 4436u);
    EXPECT_EQ(VFontColorDialogModel::descriptionFor(DEVICE_FONTTYPE), 4437u);
    EXPECT_EQ(VFontColorDialogModel::descriptionFor(RASTER_FONTTYPE), 4438u);
    // 40 characters are cut to 31, which leaves the last of the 32 places for the terminator.
    // Storing a face does not touch the character set.
    model.storeFace(std::u16string(40, u'x'), FF_SWISS);
    EXPECT_EQ(std::u16string(font.lfFaceName), std::u16string(31, u'x'));
    EXPECT_EQ(font.lfCharSet, 0xAB);
}

TEST_F(VFontColorDialogTest, BoldAndRedChosenWithTheMouseAndKeysReachTheRecordOnOk)
{
    LOGFONTW font = fontColourRecord(u"Liberation Sans", 200);
    FontColourWatch dialog(nullptr, &font, 0x000000, &provider);
    // Control 1 is OK. The click on 4132 switches strikeout on, while italic and underline are
    // left alone and must stay 0.
    ASSERT_EQ(runDialog(dialog, std::string("pick 4131 Bold\n") + fontColourPickRed + "click 4132\nclick 1\n"), IDOK);
    // The sample took the colour as it was chosen.
    EXPECT_EQ(dialog.sampleColourAtOk, 0x0000FFu);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfStrikeOut, 1);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfHeight, 200);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Liberation Sans");
    // Red is in the low byte of a COLORREF, so 0x0000FF is pure red.
    EXPECT_EQ(dialog.m_colour, 0x0000FFu);
    // The character set and the width are the caller's.
    EXPECT_EQ(font.lfCharSet, 0xAB);
    EXPECT_EQ(font.lfWidth, 7);
    EXPECT_TRUE(shownTexts().empty());
}

TEST_F(VFontColorDialogTest, CancelKeepsTheFontAndTheDescriptionFollowsTheFace)
{
    LOGFONTW font = fontColourRecord(u"Liberation Sans", 240);
    VFontColorDialog cancelled(nullptr, &font, 0x008000, &provider);
    // Style and colour are changed before Escape, so there is something for the cancel to discard.
    ASSERT_EQ(runDialog(cancelled, std::string("pick 4131 Bold\n") + fontColourPickRed + "key Escape\n"), IDCANCEL);
    EXPECT_EQ(font.lfHeight, 240);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Liberation Sans");

    const std::pair<const char16_t*, const char16_t*> faces[] = {
        {u"Liberation Sans",
            u"This is a TrueType font.\rThis same font will be used on both your printer and your screen."},
        {u"Terminal", u"This font is designed for use with a pen plotter."},
        {u"Courier Printer",
            u"This is a scalable printer resident font.\rThe screen image may not exactly match the printed output."},
    };
    for (const auto& [face, description] : faces) {
        FontColourWatch dialog(nullptr, &font, 0x008000, &provider);
        // The record is the same throughout, so each dialog opens with the face the one before it
        // stored. The colour is not picked here and must come back as 0x008000.
        ASSERT_EQ(runDialog(dialog, "pick 4128 " + CString(face).ToUtf8() + "\nclick 1\n"), IDOK);
        EXPECT_EQ(std::u16string(font.lfFaceName), face);
        EXPECT_EQ(dialog.descriptionAtOk, description);
        EXPECT_EQ(dialog.m_colour, 0x008000u);
    }
    // Checked once, after the last face. The record started with 0 here, so the value was written
    // by the picks.
    EXPECT_EQ(font.lfPitchAndFamily, VARIABLE_PITCH | FF_ROMAN);
}

TEST_F(VFontColorDialogTest, AFaceTheDeviceLacksIsShownSubstitutedAndKept)
{
    LOGFONTW font = fontColourRecord(u"Arial", 200);
    FontColourWatch dialog(nullptr, &font, 0, &provider);
    // Only the style is picked. The substitute is named in the description but must not replace
    // the face in the record, while the new weight is still stored.
    ASSERT_EQ(runDialog(dialog, "pick 4131 Bold\nclick 1\n"), IDOK);
    EXPECT_EQ(dialog.descriptionAtOk, u"This font is not installed.\r\"Liberation Sans\" is used in its place.");
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Arial");
    EXPECT_EQ(font.lfWeight, FW_BOLD);
}

TEST_F(VFontColorDialogTest, ARefusedSizeKeepsTheDialogOpenWithTheFocusOnTheSizeField)
{
    struct Case {
        const char* typed;
        const char16_t* message;
    };
    // As twips, 1639 points are 32780 and 0.5 points are 10, both outside 20 to 32760. Letters get
    // a message of their own.
    const Case cases[] = {{"1639", u"The number must be between 1 and 1638."},
                          {"0.5", u"The number must be between 1 and 1638."},
                          {"abc", u"This is not a valid number."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        GetHeadlessMessageSink().clear();
        LOGFONTW font = fontColourRecord(u"Liberation Sans", 200);
        FontColourWatch dialog(nullptr, &font, 0, &provider);
        // Tab to the size field (face, style, size), its text replaced by what is typed.
        const INT_PTR result = runDialog(dialog, std::string("tab\ntab\ntype ") + c.typed + "\nkey Enter\n");
        EXPECT_EQ(result, IDCANCEL); // still open when the steps ran out
        // OK was handled once. The refusal kept the dialog open, and it was the end of the script
        // that closed it with IDCANCEL.
        ASSERT_EQ(dialog.typedAtOk.size(), 1u);
        EXPECT_EQ(dialog.typedAtOk[0], c.typed);
        // Calling back() on an empty vector is undefined, so the test stops here if no message was
        // shown.
        ASSERT_FALSE(shownTexts().empty());
        EXPECT_EQ(shownTexts().back(), c.message);
        EXPECT_TRUE(dialog.focusOnSizeAfterOk);
        // What was typed on the way (1, 16, 163 points) reached the record; the refused size never did.
        EXPECT_NE(font.lfHeight, 32780);
        EXPECT_GE(font.lfHeight, 20);
    }
    // 1638 points pass.
    LOGFONTW font = fontColourRecord(u"Liberation Sans", 200);
    FontColourWatch largest(nullptr, &font, 0, &provider);
    // The upper limit is included: the same steps with 1638 close the dialog with IDOK.
    EXPECT_EQ(runDialog(largest, "tab\ntab\ntype 1638\nkey Enter\n"), IDOK);
    EXPECT_EQ(font.lfHeight, 32760);
}

TEST_F(VFontColorDialogTest, ThePageTakesTheDialogsFontWithWidth0AndCancelKeepsTheKind)
{
    // Only kind 1 is changed, so kind 0 shows that the others keep their defaults. The previous
    // source is returned and has to be set again at the end.
    const NewObjectOptions::FontSource previous =
        NewObjectOptions::setFontSource([](LOGFONTW (&fonts)[6], uint32_t (&colours)[6]) {
            fonts[1].lfWidth = 9;
            fonts[1].lfCharSet = 0xAB;
            colours[1] = 0x808080;
        });
    VFileOptFontPage page;
    page.setFontProvider(&provider);
    page.loadFromOptions();
    EXPECT_EQ(page.m_fonts[1].lfWidth, 9);
    EXPECT_EQ(page.m_colours[1], 0x808080u);
    EXPECT_EQ(std::u16string(page.m_fonts[0].lfFaceName), u"Arial");
    EXPECT_EQ(page.m_fonts[0].lfHeight, 200);

    // Control 2 is Cancel. editFont returns nothing, so the callable gives run() a dummy 0.
    run("click 2\n", [&] {
        page.editFont(1);
        return 0;
    });
    EXPECT_EQ(page.m_fonts[1].lfWidth, 9);
    EXPECT_EQ(page.m_colours[1], 0x808080u);
    run(std::string("pick 4131 Bold\n") + fontColourPickRed + "click 1\n", [&] {
        page.editFont(1);
        return 0;
    });
    // The dialog itself leaves the width alone, as the 7 in an earlier test shows, so this 0 is
    // set by the page. The character set still passes through unchanged.
    EXPECT_EQ(page.m_fonts[1].lfWidth, 0);
    EXPECT_EQ(page.m_fonts[1].lfWeight, FW_BOLD);
    EXPECT_EQ(page.m_fonts[1].lfCharSet, 0xAB);
    EXPECT_EQ(page.m_colours[1], 0x0000FFu);
    // Nothing reaches the options until the sheet's OK saves the page.
    NewObjectOptions* options = NewObjectOptions::getInstance();
    ASSERT_NE(options, nullptr);
    // The page edits its own copies, so the options still hold the old weight until saveToOptions.
    EXPECT_EQ(options->getFont(1).lfWeight, FW_NORMAL);
    page.saveToOptions();
    EXPECT_EQ(options->getFont(1).lfWeight, FW_BOLD);
    EXPECT_EQ(options->getFontColour(1), 0x0000FFu);
    // The kinds run from 0 to 5, and an index past them gives null.
    EXPECT_EQ(options->getFontRecord(6), nullptr);
    NewObjectOptions::setFontSource(previous);
    // Setting a source also drops the saved fonts and colours. The same options object shows its
    // defaults again, so the edit does not leak into other tests.
    EXPECT_EQ(options->getFontColour(1), 0u);
    EXPECT_EQ(options->getFont(1).lfWeight, FW_NORMAL);
}

namespace {

// The page with its command handling reachable, as its buttons reach it.
class FontColourPageCommands : public VFileOptFontPage {
public:
    using VFileOptFontPage::OnCmdMsg;
};

} // namespace

TEST_F(VFontColorDialogTest, EachButtonOfTheFontsPageEditsItsOwnKind)
{
    // Pairs of control id and font kind. The ids do not follow the order of the kinds, so the
    // mapping has to be tested button by button.
    const std::pair<UINT, size_t> buttons[] = {{17121, 0}, {16672, 1}, {17122, 2}, {17125, 3}, {17123, 4}, {1025, 5}};
    for (const auto& [buttonId, kind] : buttons) {
        const UINT button = buttonId;
        SCOPED_TRACE(button);
        // A new page for each button, loaded from options that are never saved here, so an edit
        // made through one button cannot show up under the next.
        FontColourPageCommands page;
        page.setFontProvider(&provider);
        page.loadFromOptions();
        // Summaries and group names start bold, the other kinds normal.
        std::vector<LONG> weights;
        for (const LOGFONTW& font : page.m_fonts)
            weights.push_back(font.lfWeight);
        BOOL handled = FALSE;
        // OnCmdMsg does not return until the dialog it opens has closed, so it has to run inside
        // run(), where the script can operate that dialog.
        run(std::string("pick 4131 Bold\n") + fontColourPickRed + "click 1\n", [&] {
            handled = page.OnCmdMsg(button, BN_CLICKED);
            return 0;
        });
        EXPECT_TRUE(handled);
        for (size_t other = 0; other < page.m_fonts.size(); ++other) {
            // For a kind that starts bold the weight alone proves nothing. The colour does: all
            // six start at 0 and only the edited one may turn red.
            EXPECT_EQ(page.m_fonts[other].lfWeight, other == kind ? FW_BOLD : weights[other]) << other;
            EXPECT_EQ(page.m_colours[other], other == kind ? 0x0000FFu : 0u) << other;
        }
    }
}
