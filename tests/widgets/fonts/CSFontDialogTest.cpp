/*
 * Runs the font dialog modally on scripted clicks and keys and checks the LOGFONTW it writes back,
 * along with what its controls showed. Each test fills an input driver, which feeds the dialog's
 * message loop until OK or Cancel ends it. A derived dialog copies the control texts at OK,
 * because they cannot be read once the window is gone. Most tests use a fake set of fonts with
 * known faces, the last one the fonts of the screen. Font heights passed in and out are in twips,
 * so 240 is 12 points.
 */
#include "widgets/fonts/CSFontDialog.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/InputDriver.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"
#include "widgets/fonts/FakeFontProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The dialog with what its controls showed when OK was pressed.
class FontDialogTestWatched : public CSFontDialog {
public:
    using CSFontDialog::CSFontDialog;
    std::u16string faceText;
    std::u16string sizeText;
    std::u16string styleText;
    std::u16string description;
    std::vector<std::u16string> styles;
    // The sample font's height after each size the size combo reported, by that size.
    std::map<int, LONG> sampleHeights;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // The base class goes first so that the sample font already belongs to the reported size
        // when it is read below.
        const BOOL handled = CSFontDialog::OnWndMsg(message, wParam, lParam, result);
        LOGFONTW sample{};
        // Nothing is recorded while there is no sample font. A size reported twice keeps the later
        // height.
        if (message == WM_FONTSIZE_CHANGED && m_sampleFont.GetLogFont(&sample))
            sampleHeights[static_cast<int>(static_cast<INT_PTR>(wParam))] = sample.lfHeight;
        return handled;
    }

public:
    // Everything is read before the base class runs, since that may close the dialog. It runs on a
    // refused OK too, and the next OK overwrites the texts.
    void OnOK() override
    {
        faceText = m_faceCombo.GetWindowText().GetString();
        sizeText = m_sizeCombo.GetWindowText().GetString();
        CString text;
        // Without a selection the index is negative and the style text stays empty.
        if (m_styleCombo.GetCurSel() >= 0)
            m_styleCombo.GetLBText(m_styleCombo.GetCurSel(), text);
        styleText = text.GetString();
        for (int i = 0; i < m_styleCombo.GetCount(); ++i) {
            m_styleCombo.GetLBText(i, text);
            // Appends on every OK, so tests that compare the list press OK once.
            styles.emplace_back(text.GetString());
        }
        description = CString(::GetDlgItem(m_hWnd, DescriptionId) ? CWnd::FromHandle(::GetDlgItem(m_hWnd, DescriptionId))
                                                                          ->GetWindowText()
                                                                    : CString())
                          .GetString();
        CSFontDialog::OnOK();
    }
};

FontStyleEntry fontDialogStyle(const char16_t* name, LONG weight, BYTE italic)
{
    FontStyleEntry style;
    style.styleName = name;
    style.weight = weight;
    style.italic = italic;
    return style;
}

// Width 7, character set 0xEE and the roman family are set so that the tests can tell what OK
// replaces from what it keeps.
LOGFONTW fontDialogFont(const char16_t* face, LONG twips, LONG weight)
{
    LOGFONTW font{};
    std::u16string name(face);
    // Copies no terminator; the zeroed structure supplies it, so a name may have at most 31
    // characters.
    std::copy(name.begin(), name.end(), font.lfFaceName);
    font.lfHeight = twips;
    font.lfWidth = 7;
    font.lfWeight = weight;
    font.lfCharSet = 0xEE;
    font.lfPitchAndFamily = FF_ROMAN;
    return font;
}

// The expected texts come from the same resources the dialog uses, so tests name message ids and
// not wording.
std::u16string fontDialogText(UINT id)
{
    CSString text;
    (void)text.loadStringSafe(id);
    return text.GetString();
}

class CSFontDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The control classes must exist before a dialog is created from its template.
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        // Dialog templates and strings are looked up through this handle, which is put back in
        // TearDown.
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
        // One face with four styles of its own, two faces given without styles, and a substitute
        // for a face that is not in the set.
        fonts.addFace(FakeFontProvider::trueTypeFace(
            u"Liberation Sans", {fontDialogStyle(u"Regular", 400, 0), fontDialogStyle(u"Bold", 700, 0),
                                 fontDialogStyle(u"Italic", 400, 1), fontDialogStyle(u"Bold Italic", 700, 1)}));
        fonts.addFace(FakeFontProvider::deviceFace(u"Printer Gothic"));
        fonts.addFace(FakeFontProvider::rasterFace(u"Plotter", {13, 16}));
        fonts.addSubstitute(u"Arial", u"Liberation Sans");
    }
    void TearDown() override { AfxSetResourceHandle(previousResources); }
    // Runs the dialog on the driver's steps, made by `steps`.
    static INT_PTR run(CSFontDialog& dialog, const std::function<void(InputDriver&)>& steps)
    {
        InputDriver driver;
        // All steps are queued beforehand, because DoModal does not return until the dialog ends.
        steps(driver);
        EventSource* previous = SetEventSource(&driver);
        INT_PTR result = dialog.DoModal();
        // The driver is local to this function, so the event source must not point to it
        // afterwards.
        SetEventSource(previous);
        return result;
    }
    static std::u16string faceOf(const LOGFONTW& font) { return std::u16string(font.lfFaceName); }
    HINSTANCE previousResources = nullptr;
    FakeFontProvider fonts;
};

// Starts from width 7 and a roman family. OK sets the width to 0 and takes pitch and family from
// the face, while the height and the character set stay as the caller gave them.
TEST_F(CSFontDialogTest, OkWritesTheChosenStyleAndEffectsWithNoWidthAndTheSameCharacterSet)
{
    LOGFONTW font = fontDialogFont(u"Liberation Sans", 240, 400);
    FontDialogTestWatched dialog(nullptr, &font, &fonts);
    ASSERT_EQ(run(dialog,
                  [](InputDriver& driver) {
                      driver.pick(CSFontDialog::StyleComboId, u"Bold Italic");
                      driver.click(CSFontDialog::UnderlineId);
                      driver.click(IDOK);
                  }),
              IDOK);
    EXPECT_EQ(faceOf(font), u"Liberation Sans");
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfHeight, 240);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfCharSet, 0xEE);
    EXPECT_EQ(font.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS) << "the face's own pitch and family";
    EXPECT_EQ(dialog.description, fontDialogText(4436));
}

// Neither face brings styles of its own, so both list the four standard ones. The font starts at
// weight 700, and Bold must survive the change of face.
TEST_F(CSFontDialogTest, AnotherFaceBringsItsStylesItsDescriptionAndItsPitch)
{
    struct Case {
        const char16_t* face;
        UINT description;
        std::vector<std::u16string> styles;
    };
    const std::vector<std::u16string> standard{u"Regular", u"Italic", u"Bold", u"Bold Italic"};
    for (const Case& c : {Case{u"Printer Gothic", 4437, standard}, Case{u"Plotter", 4438, standard}}) {
        SCOPED_TRACE(std::string(CString(c.face).ToUtf8()));
        LOGFONTW font = fontDialogFont(u"Liberation Sans", 200, 700);
        FontDialogTestWatched dialog(nullptr, &font, &fonts);
        ASSERT_EQ(run(dialog,
                      [&](InputDriver& driver) {
                          driver.pick(CSFontDialog::FaceComboId, c.face);
                          driver.click(IDOK);
                      }),
                  IDOK);
        EXPECT_EQ(faceOf(font), c.face);
        EXPECT_EQ(dialog.description, fontDialogText(c.description));
        EXPECT_EQ(dialog.styles, c.styles);
        EXPECT_EQ(dialog.styleText, u"Bold") << "the style chosen before stays";
        EXPECT_EQ(font.lfWeight, 700);
    }
}

TEST_F(CSFontDialogTest, ASizeOutsideOneTo1638PointsOrNoNumberIsRefusedWhenTheListOpens)
{
    struct Case {
        const char16_t* typed;
        // The resource id of the expected message, or 0 when the size is accepted.
        UINT message;
        // The height after OK in twips: 1638 points give 32760, and a refused size leaves 240.
        LONG height;
    };
    for (const Case& c : {Case{u"0.5", 4365, 240}, Case{u"1639", 4365, 240}, Case{u"ab", 4364, 240},
                          Case{u"0", 4365, 240}, Case{u"1638", 0, 32760}, Case{u"1", 0, 20}}) {
        SCOPED_TRACE(std::string(CString(c.typed).ToUtf8()));
        // The sink collects messages over all cases, so each one starts from an empty list.
        GetHeadlessMessageSink().clear();
        LOGFONTW font = fontDialogFont(u"Liberation Sans", 240, 400);
        FontDialogTestWatched dialog(nullptr, &font, &fonts);
        ASSERT_EQ(run(dialog,
                      [&](InputDriver& driver) {
                          driver.click(CSFontDialog::SizeComboId);
                          // The box starts with 12; four backspaces are more than enough to empty
                          // it before the new size is typed.
                          driver.type(std::u16string(u"\b\b\b\b") + c.typed);
                          // Opening the list checks the size; closing it changes nothing.
                          driver.key(VK_F4);
                          driver.key(VK_F4);
                          // OK goes through even after a refusal, because by then the last
                          // accepted size is back in the box.
                          driver.click(IDOK);
                      }),
                  IDOK);
        const std::vector<MessageBoxRequest>& shown = GetHeadlessMessageSink().shown();
        if (c.message) {
            EXPECT_EQ(shown.size(), 1u);
            // The size check above does not stop the test, so an empty list must not be indexed.
            if (shown.empty())
                continue;
            EXPECT_EQ(shown[0].text, fontDialogText(c.message));
            // The mask leaves only the icon bits, whatever buttons the style carries.
            EXPECT_EQ(shown[0].style & MB_ICONMASK, MB_ICONASTERISK);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(dialog.sizeText, c.message ? u"12" : c.typed);
        EXPECT_EQ(font.lfHeight, c.height) << "a refused size shows the last accepted one again";
    }
    // Tries both ends of the range directly: 19 twips is refused and 20 accepted, 32760 accepted
    // and 32761 refused. The answer is a message id or 0. Among the negative values -1 passes,
    // while -2 gives the message for text that is no number.
    for (auto [twips, refused] : {std::pair{-2, 4364u}, std::pair{19, 4365u}, std::pair{32761, 4365u},
                                  std::pair{-1, 0u}, std::pair{20, 0u}, std::pair{32760, 0u}})
        EXPECT_EQ(CSFontDialog::validateSize(twips), refused) << twips;
}

// The first OK is refused and the remaining steps run in the same, still open dialog. The second
// OK then accepts 14 points, which is 280 twips.
TEST_F(CSFontDialogTest, OkWithARefusedSizeTellsWhyAndKeepsTheDialogOpen)
{
    LOGFONTW font = fontDialogFont(u"Liberation Sans", 240, 400);
    FontDialogTestWatched dialog(nullptr, &font, &fonts);
    ASSERT_EQ(run(dialog,
                  [](InputDriver& driver) {
                      driver.click(CSFontDialog::SizeComboId);
                      driver.type(u"\b\b\b9999");
                      driver.click(IDOK);
                      // Four backspaces, as the refused 9999 has four digits.
                      driver.type(u"\b\b\b\b14");
                      driver.click(IDOK);
                  }),
              IDOK);
    // Exactly one message: typing 9999 shows none by itself, and the second OK has nothing to
    // refuse.
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text, fontDialogText(4365));
    EXPECT_EQ(font.lfHeight, 280);
    // 99 and 999 points are drawn; 9999 is not, the sample keeping 999's font.
    ASSERT_TRUE(dialog.sampleHeights.count(1980) && dialog.sampleHeights.count(19980) &&
                dialog.sampleHeights.count(199980));
    // Negative heights in a LOGFONT measure the characters, so the larger font has the smaller
    // number. The keys are twips: 99 * 20 = 1980 and 999 * 20 = 19980.
    EXPECT_LT(dialog.sampleHeights[19980], dialog.sampleHeights[1980]);
    EXPECT_EQ(dialog.sampleHeights[199980], dialog.sampleHeights[19980]);
}

// Face, style and an effect are all changed before Cancel, so a value written to the caller's font
// too early would show.
TEST_F(CSFontDialogTest, CancelLeavesTheCallersFontAsItWas)
{
    LOGFONTW font = fontDialogFont(u"Liberation Sans", 240, 400);
    const LOGFONTW before = font;
    FontDialogTestWatched dialog(nullptr, &font, &fonts);
    ASSERT_EQ(run(dialog,
                  [](InputDriver& driver) {
                      driver.pick(CSFontDialog::FaceComboId, u"Plotter");
                      driver.pick(CSFontDialog::StyleComboId, u"Bold");
                      driver.click(CSFontDialog::StrikeOutId);
                      driver.click(IDCANCEL);
                  }),
              IDCANCEL);
    // Compares the whole structure, including the width of 7 that OK would have set to 0.
    EXPECT_EQ(std::memcmp(&font, &before, sizeof font), 0);
}

// Arial is not among the fake faces, only in their substitutes. The dialog describes and lists
// styles from Liberation Sans, yet the font keeps the name Arial.
TEST_F(CSFontDialogTest, AFaceTheDeviceLacksIsShownWithItsSubstituteAndKept)
{
    LOGFONTW font = fontDialogFont(u"Arial", 240, 700);
    FontDialogTestWatched dialog(nullptr, &font, &fonts);
    ASSERT_EQ(run(dialog, [](InputDriver& driver) { driver.click(IDOK); }), IDOK);
    EXPECT_EQ(dialog.faceText, u"Arial");
    CSString expected;
    // The text of this resource takes the substitute's name as its insert.
    ASSERT_TRUE(expected.formatResource(4439, {u"Liberation Sans"}));
    EXPECT_EQ(dialog.description, std::u16string(expected.GetString()));
    // The fixture adds Bold before Italic; the combo lists both regular-weight styles first.
    EXPECT_EQ(dialog.styles, (std::vector<std::u16string>{u"Regular", u"Italic", u"Bold", u"Bold Italic"}));
    EXPECT_EQ(dialog.styleText, u"Bold");
    EXPECT_EQ(faceOf(font), u"Arial");
    EXPECT_EQ(font.lfWeight, 700);
}

// Uses the real fonts of the screen, so the expected substitute is asked from the provider and not
// written down here.
TEST_F(CSFontDialogTest, ArialMissingFromTheInstalledFontsShowsFontconfigsMatch)
{
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(screen);
    CDC device;
    device.Attach(screen);
    DeviceFontProvider installed(screen);
    std::vector<FontFamilyEntry> faces = installed.faces(false);
    // With Arial installed no substitute would be shown and there would be nothing to check.
    if (std::any_of(faces.begin(), faces.end(), [](const FontFamilyEntry& face) { return face.faceName == u"Arial"; })) {
        // A skip leaves the test at once, so the screen context is given back first. It has to be
        // detached because a CDC deletes the handle it still holds when it is destroyed.
        device.Detach();
        ReleaseDC(nullptr, screen);
        GTEST_SKIP() << "Arial is installed here";
    }
    const std::u16string match = installed.substituteFor(u"Arial");
    ASSERT_FALSE(match.empty());
    LOGFONTW font = fontDialogFont(u"Arial", 240, 400);
    // Passes a device instead of a font provider, so the dialog works with the fonts that device
    // offers.
    FontDialogTestWatched dialog(nullptr, &font, &device);
    ASSERT_EQ(run(dialog, [](InputDriver& driver) { driver.click(IDOK); }), IDOK);
    device.Detach();
    ReleaseDC(nullptr, screen);
    CSString expected;
    ASSERT_TRUE(expected.formatResource(4439, {match.c_str()}));
    EXPECT_EQ(dialog.description, std::u16string(expected.GetString()));
    // Which styles the match has depends on the machine, so only an empty list counts as a
    // failure.
    EXPECT_FALSE(dialog.styles.empty());
    EXPECT_EQ(faceOf(font), u"Arial");
    EXPECT_EQ(font.lfWidth, 0);
}

} // namespace
