/*
 * Test templates are put together from button, label and dialogOf, encoded by add and registered
 * in the test module under fixed ids, from which the tests create their dialogs. A derived fixture
 * has to call this SetUp before making windows and this TearDown after destroying them. The event
 * source is not handled there: runModal installs its driver and restores the previous source
 * around each run.
 */
#pragma once
// The fixture of the dialog base's tests: a resource module of its own
// holding the reference template 4104 (copied from the module's
// resources) and the test templates, pinned font base units, the standard
// controls, and the process-wide dialog font, visual styles and event
// source put back as they were after each test.
#include "foundation/dialogs/DialogFontSettings.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"
#include "tests/support/DialogTemplateBytes.h"
#include "widgets/themes/UxThemeTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace dialogbasetest {

// The test templates' own face, and two faces a host may set: one with the
// same metrics and one narrower but taller.
inline constexpr const char16_t* TemplateFace = u"Dialog Base Test Face";
inline constexpr const char16_t* SameFace = u"Dialog Base Test Same";
inline constexpr const char16_t* NarrowTallFace = u"Dialog Base Test Narrow";

inline constexpr UINT HelpDialogId = 31001;
inline constexpr UINT PlainDialogId = 31002;
inline constexpr UINT HelpLeftDialogId = 31003;
inline constexpr UINT TabDialogId = 31004;
inline constexpr UINT ListDialogId = 31005;
// Never registered, for the tests of a template that cannot be found.
inline constexpr UINT MissingDialogId = 31099;

inline constexpr int NameEditId = 1000;
inline constexpr int ApplyButtonId = 1003;
inline constexpr int HelpButtonId = 0xE146;
inline constexpr int PaneId = 1100;
inline constexpr int TransparentId = 1101;
inline constexpr int PaintedId = 1102;
// Listed by a test as a painted control, but no test template contains it.
inline constexpr int MissingPaintedId = 1109;
inline constexpr int ListId = 1200;

// WS_CHILD (0x40000000) and WS_VISIBLE (0x10000000) together, as a template stores them.
inline constexpr uint32_t visibleChild = 0x50000000;
inline constexpr uint32_t tabStop = 0x00010000;
inline constexpr uint32_t border = 0x00800000;

// The fixed size of 40 by 14 units matters to the layout tests: a button at x = 85 ends at 125. A
// type of 1 makes it the default button, the one Enter presses.
inline dialogbytes::Item button(int id, const char16_t* title, int16_t x, int16_t y, uint32_t type = 0)
{
    return dialogbytes::Item{visibleChild | tabStop | type, x, y, 40, 14, static_cast<uint32_t>(id), 0x0080, {},
                             title, {}};
}

// Not a tab stop, so a label's mnemonic passes the focus to the next control that can take it. Its
// edit has to follow it directly in the item list.
inline dialogbytes::Item label(int id, const char16_t* title, int16_t x, int16_t y)
{
    return dialogbytes::Item{visibleChild, x, y, 40, 8, static_cast<uint32_t>(id), 0x0082, {}, title, {}};
}

// The order of the items is also the tab order. The size of 186 by 92 units is what the tests'
// expected client sizes are computed from.
inline dialogbytes::Dialog dialogOf(std::vector<dialogbytes::Item> items)
{
    dialogbytes::Dialog dialog;
    dialog.title = u"Dialog base";
    dialog.hasFont = true;
    dialog.face = TemplateFace;
    dialog.cx = 186;
    dialog.cy = 92;
    dialog.items = std::move(items);
    return dialog;
}

class DialogBaseFixture : public dialogbytes::ResourceModuleTest {
protected:
    DialogBaseFixture() : ResourceModuleTest(u"/dialog-base-test") {}

    void SetUp() override
    {
        ResourceModuleTest::SetUp();
        InstallStandardControls();
        GetHeadlessMessageSink().clear();
        DialogFontSettings::getInstance()->clear();
        // Pinning makes pixel sizes the same whatever fonts the machine has. Units are pinned per
        // face and size, so a test that sets a font has to use a pair listed here.
        PinDialogFontBaseUnits(u"MS Shell Dlg", 8, DialogBaseUnits{6, 13});
        PinDialogFontBaseUnits(TemplateFace, 8, DialogBaseUnits{6, 13});
        PinDialogFontBaseUnits(SameFace, 9, DialogBaseUnits{6, 13});
        PinDialogFontBaseUnits(NarrowTallFace, 9, DialogBaseUnits{5, 15});
        copyReferenceTemplate();
        // The edit comes right after its label and is the first tab stop. OK (40 to 80), Cancel
        // (85 to 125) and Help (130 to 170) stand in a row, so hiding Help leaves a gap on the
        // right.
        add(HelpDialogId, dialogOf({label(0xFFFF, u"&Name:", 7, 9),
                                    dialogbytes::Item{visibleChild | tabStop | border, 50, 7, 80, 14, NameEditId,
                                                      0x0081, {}, u"", {}},
                                    button(ApplyButtonId, u"&Apply", 7, 30), button(IDOK, u"OK", 40, 71, 1),
                                    button(IDCANCEL, u"Cancel", 85, 71), button(HelpButtonId, u"&Help", 130, 71)}));
        add(PlainDialogId, dialogOf({button(IDOK, u"OK", 85, 71, 1), button(IDCANCEL, u"Cancel", 130, 71)}));
        // Help stands at the left end, so OK and Cancel already reach further right than it does.
        add(HelpLeftDialogId, dialogOf({button(HelpButtonId, u"Help", 7, 71), button(IDOK, u"OK", 85, 71, 1),
                                        button(IDCANCEL, u"Cancel", 130, 71)}));
        // A static control takes the place of the tab control. It covers 5 to 155 by 5 to 65
        // units, so both labels lie on it and the buttons at y = 71 lie below.
        dialogbytes::Item pane = label(PaneId, u"", 5, 5);
        pane.cx = 150;
        pane.cy = 60;
        add(TabDialogId, dialogOf({pane, label(TransparentId, u"Clear", 10, 10), label(PaintedId, u"Painted", 10, 25),
                                   button(IDOK, u"OK", 85, 71, 1), button(IDCANCEL, u"Cancel", 130, 71)}));
        add(ListDialogId, dialogOf({dialogbytes::Item{visibleChild | tabStop, 7, 7, 80, 40, ListId, 0x0083, {}, u"",
                                                      {}},
                                    button(IDOK, u"OK", 85, 71, 1), button(IDCANCEL, u"Cancel", 130, 71)}));
        // Its list box's two entries, as dialog-initialisation data.
        const uint8_t dialogInit[] = {0xB0, 0x04, 0x01, 0x04, 6, 0, 0, 0, 'a', 'l', 'p', 'h', 'a', 0,
                                      0xB0, 0x04, 0x01, 0x04, 5, 0, 0, 0, 'b', 'e', 't', 'a', 0,    0, 0};
        // Initialisation data is looked up under the id of the template it belongs to, hence
        // ListDialogId again.
        ASSERT_TRUE(RegisterBinaryResource(module, RT_DLGINIT, MAKEINTRESOURCEW(static_cast<WORD>(ListDialogId)),
                                           dialogInit, sizeof dialogInit));
    }
    void TearDown() override
    {
        DialogFontSettings::getInstance()->clear();
        // A test's provider is a local of its body, so the pointer to it must not remain for the
        // next test.
        getUxTheme().setProvider(nullptr);
        CWnd::DeleteTempMap();
        ResourceModuleTest::TearDown();
    }

    void add(UINT id, const dialogbytes::Dialog& dialog)
    {
        // Ids are cut to 16 bits for MAKEINTRESOURCEW, so a new template id has to stay below
        // 65536. The assertion ends only this helper; SetUp carries on with the next template
        // after a failure.
        std::vector<uint8_t> bytes = dialogbytes::encode(dialog);
        ASSERT_TRUE(RegisterBinaryResource(module, RT_DIALOG, MAKEINTRESOURCEW(static_cast<WORD>(id)), bytes.data(),
                                           static_cast<DWORD>(bytes.size())));
    }
    // The module's template 4104, as the resources carry it.
    void copyReferenceTemplate()
    {
        // Found in the program's own module and registered in the test's module under the same id.
        HINSTANCE resources = ModuleInstanceHandle();
        HRSRC found = FindResourceW(resources, MAKEINTRESOURCEW(4104), RT_DIALOG);
        ASSERT_NE(found, nullptr) << "the resources carry the reference template";
        ASSERT_TRUE(RegisterBinaryResource(module, RT_DIALOG, MAKEINTRESOURCEW(4104),
                                           LockResource(LoadResource(resources, found)),
                                           SizeofResource(resources, found)));
    }

    // Runs the dialog modally on the steps of a driver script.
    template <typename Dialog>
    static INT_PTR runModal(Dialog& dialog, const char* steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        // The script is read whole before the dialog starts. A script that cannot be read marks
        // the test as failed, but the dialog still runs.
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        INT_PTR result = dialog.DoModal();
        // The driver is a local, so the earlier source has to be back in place before this
        // returns.
        SetEventSource(previous);
        return result;
    }
};

} // namespace dialogbasetest
