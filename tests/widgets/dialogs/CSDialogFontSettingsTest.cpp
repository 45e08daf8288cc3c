/*
 * Checks the substitute dialog font: how choosing a face and size yields horizontal and vertical
 * scale factors, and how those factors and a font are applied to a window. Values go in through
 * the settings singleton and are read back through CSDialogFontSettings. The factors are measured
 * with a reference template in the module's resources, so some tests set them directly and one
 * takes the resources away. The last test applies four pairs of factors to a small window tree and
 * compares the resulting rectangles.
 */
#include "widgets/dialogs/CSDialogFontSettings.h"

#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/WindowGeometry.h"
#include "tests/widgets/dialogs/DialogBaseFixture.h"

#include <gtest/gtest.h>

using namespace dialogbasetest;

namespace {

class CSDialogFontSettingsTest : public DialogBaseFixture {
protected:
    // The window class is registered once and shared by the suite's tests.
    static void SetUpTestSuite()
    {
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"CSDialogFontSettingsTestClass";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }
    static void TearDownTestSuite() { UnregisterClassW(u"CSDialogFontSettingsTestClass", nullptr); }

    DialogFontSettings& values() { return *DialogFontSettings::getInstance(); }
};

// A window with a static, a drop-down combo box and a child of the static, as a built property sheet has.
struct CSDialogFontSettingsTestWindow {
    // The odd size of 101 by 51 makes rounding visible when scaled. The combo box's height of 100
    // is that of the box with its list dropped; closed it is 20 high.
    CSDialogFontSettingsTestWindow()
    {
        HWND made = CreateWindowExW(0, u"CSDialogFontSettingsTestClass", u"", WS_POPUP, 20, 30, 101, 51, nullptr,
                                    nullptr, nullptr, nullptr);
        window.SubclassWindow(made);
        label = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 3, 5, 10, 12, made,
                                reinterpret_cast<HMENU>(1), nullptr, nullptr);
        combo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 40, 100, made,
                                reinterpret_cast<HMENU>(2), nullptr, nullptr);
        grandchild = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 1, 1, 4, 4, label,
                                     reinterpret_cast<HMENU>(3), nullptr, nullptr);
    }
    ~CSDialogFontSettingsTestWindow() { window.DestroyWindow(); }

    // Turns the screen rectangle into the parent's client coordinates, in which the expected
    // values are given. The count of 2 maps the RECT as two points.
    RECT placeOf(HWND child) const
    {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    CWnd window;
    HWND label = nullptr;
    HWND combo = nullptr;
    HWND grandchild = nullptr;
};

// Null means that the window was given no font.
HFONT csDialogFontSettingsTestFontOf(HWND window)
{
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

} // namespace

TEST_F(CSDialogFontSettingsTest, TheScaleFactorsComeFromTheReferenceTemplate)
{
    EXPECT_FALSE(CSDialogFontSettings::substitutionOn());
    EXPECT_EQ(GetDialogFontName(), CString());
    struct Case {
        const char16_t* face;
        int16_t size;
        double horizontal;
        double vertical;
    };
    const Case cases[] = {
        // The same metrics as "MS Shell Dlg" 8: nothing to scale.
        {SameFace, 9, 1.0, 1.0},
        // Narrower but taller: widths shrink, heights grow (200 dialog units: 250 of 300 pixels, 375 of 325).
        {NarrowTallFace, 9, 250.0 / 300.0, 375.0 / 325.0},
        // A face the template refuses: it keeps its own font.
        {u"Dialog Base Test Face Far Too Lon", 9, 1.0, 1.0},
    };
    // The refused face follows the narrow one on purpose of the check: its factors of 1.0 show
    // that setFont works them out anew and does not keep 250/300 and 375/325.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face, c.face + std::char_traits<char16_t>::length(c.face)));
        // As the designer report interface's setDialogFont stores it.
        values().setFont(CString(c.face), c.size);
        EXPECT_TRUE(CSDialogFontSettings::substitutionOn());
        EXPECT_EQ(GetDialogFontName(), CString(c.face));
        EXPECT_EQ(CSDialogFontSettings::pointSize(), c.size);
        EXPECT_DOUBLE_EQ(CSDialogFontSettings::horizontalScale(), c.horizontal);
        EXPECT_DOUBLE_EQ(CSDialogFontSettings::verticalScale(), c.vertical);
    }
}

TEST_F(CSDialogFontSettingsTest, TheFactorsStayWithoutTheReferenceTemplateOrWithoutSubstitution)
{
    values().setScale(1.5, 1.25);
    CSDialogFontSettings::instance()->updateScale();
    EXPECT_DOUBLE_EQ(CSDialogFontSettings::horizontalScale(), 1.5) << "substitution is off";

    // Has to come before setFont, which would otherwise find the template and replace 1.5 and 1.25
    // by measured factors.
    UnregisterBinaryResources(module);
    values().setFont(CString(NarrowTallFace), 9);
    EXPECT_TRUE(CSDialogFontSettings::substitutionOn());
    EXPECT_DOUBLE_EQ(CSDialogFontSettings::horizontalScale(), 1.5);
    EXPECT_DOUBLE_EQ(CSDialogFontSettings::verticalScale(), 1.25);
}

TEST_F(CSDialogFontSettingsTest, PointSizesBecomeNegativeHeightsAtTheDisplaysResolution)
{
    HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    const int resolution = GetDeviceCaps(display, LOGPIXELSY);
    DeleteDC(display);
    // 72 points are one inch, so the height equals the resolution. At 96 dots per inch, 9 points
    // would give -12.
    EXPECT_EQ(pointSizeToHeight(72), -resolution);
    EXPECT_EQ(pointSizeToHeight(0), 0);
    EXPECT_EQ(pointSizeToHeight(9), -MulDiv(9, resolution, 72));
}

TEST_F(CSDialogFontSettingsTest, ApplyDialogFontSetsTheFontAndScalesTheDirectChildren)
{
    LOGFONTW description{};
    description.lfHeight = -12;
    std::u16string_view face = u"Liberation Sans";
    std::copy(face.begin(), face.end(), description.lfFaceName);
    // WM_SETFONT passes a handle without ownership, so the font is declared outside the loop and
    // outlives the windows that use it.
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&description));

    struct Case {
        double horizontal;
        double vertical;
        // Governs the outer window alone; the children are scaled either way, as the last case
        // shows.
        BOOL resize;
        // Only the size is scaled, not the position: 101 * 1.5 = 151.5 is raised to 152, so the
        // right edge is 20 + 152 = 172.
        RECT window;
        // The edges are scaled, not the width and height. With 1.5 and 1.25 the label's 3, 5, 13,
        // 17 become 4.5, 6.25, 19.5, 21.25 and so 4, 6, 20, 22.
        RECT label;
        RECT combo;
        // Comes from the dropped extent: 10 and 110 times 1.25 are 12.5 and 137.5, rounded to 12
        // and 138, which is 126 high. The closed box stays 20 high whatever the factor.
        LONG comboDropped;
    };
    const Case cases[] = {
        // Left and top truncated, right and bottom raised; the combo box scaled with its dropped list (10 to 110).
        {1.5, 1.25, TRUE, RECT{20, 30, 172, 94}, RECT{4, 6, 20, 22}, RECT{15, 12, 75, 32}, 126},
        // Both factors shrink: nothing moves.
        {0.75, 0.875, TRUE, RECT{20, 30, 121, 81}, RECT{3, 5, 13, 17}, RECT{10, 10, 50, 30}, 100},
        // The narrower but taller font's factors: widths shrink, heights grow.
        {250.0 / 300.0, 375.0 / 325.0, TRUE, RECT{20, 30, 105, 89}, RECT{2, 5, 11, 20}, RECT{8, 11, 42, 31}, 116},
        // One grows: both apply; the window keeps its size without the flag.
        {1.25, 0.5, FALSE, RECT{20, 30, 121, 81}, RECT{3, 2, 17, 9}, RECT{12, 5, 63, 25}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        values().setScale(c.horizontal, c.vertical);
        // Built afresh for each case, because applying the font moves the windows and a second
        // pass would scale the scaled places.
        CSDialogFontSettingsTestWindow built;
        ASSERT_EQ(built.placeOf(built.combo), (RECT{10, 10, 50, 30})) << "the selection field's height";
        applyDialogFont(&built.window, &font, c.resize);
        RECT window;
        GetWindowRect(built.window.m_hWnd, &window);
        EXPECT_EQ(window, c.window);
        EXPECT_EQ(built.placeOf(built.label), c.label);
        EXPECT_EQ(built.placeOf(built.combo), c.combo);
        RECT dropped;
        // This rectangle is in screen coordinates, so only its height is compared.
        ASSERT_TRUE(SendMessageW(built.combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
        EXPECT_EQ(dropped.bottom - dropped.top, c.comboDropped);
        EXPECT_EQ(built.placeOf(built.grandchild), (RECT{1, 1, 5, 5})) << "grandchildren are not visited";
        // The font is set in each case, also where the factors move nothing.
        EXPECT_EQ(csDialogFontSettingsTestFontOf(built.window.m_hWnd), static_cast<HFONT>(font));
        EXPECT_EQ(csDialogFontSettingsTestFontOf(built.label), static_cast<HFONT>(font));
        EXPECT_EQ(csDialogFontSettingsTestFontOf(built.combo), static_cast<HFONT>(font));
        EXPECT_EQ(csDialogFontSettingsTestFontOf(built.grandchild), nullptr);
    }
}
