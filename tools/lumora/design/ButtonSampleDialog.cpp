/*
 * Shows a modal dialog of image buttons and reports which of four latching ones was clicked last.
 * OnInitDialog ties each id in the table to the button at the same index, and OnCmdMsg walks the
 * two in step to move the latch. The runner reads the layout only after the modal loop has ended
 * with OK.
 */
#include "tools/lumora/design/ButtonSampleDialog.h"

#include "platform/mfc/windows/CDialog.h"
#include "platform/user/Dialogs.h"
#include "widgets/buttons/CSImageButton.h"

#include <array>
#include <string>

namespace {

constexpr UINT buttonSampleIds[] = {1201, 1202, 1203, 1204, 1205, 1206, 1211, 1212, 1213, 1214, 1221, 1222,
                                    1223, 1224, 1231, 1232, 1233, 1234, 1235, 1236, 1237};
constexpr UINT buttonSampleFirstLayout = 1221;
constexpr UINT buttonSampleLayouts = 4;
constexpr size_t buttonSampleCount = sizeof buttonSampleIds / sizeof buttonSampleIds[0];

class ButtonSampleDialog : public CDialog {
public:
    ButtonSampleDialog() : CDialog(u"ButtonSample") {}
    // 1 to 4, the layout button down; 0 before one was clicked.
    int m_layout = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (size_t i = 0; i < buttonSampleCount; ++i)
            (void)m_buttons[i].subclassDlgItem(buttonSampleIds[i], this);
        return TRUE;
    }
    // The layouts latch: the one clicked stays down, the owner lets the others up.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        // Ids 1221 to 1224 are handled here; the others, IDOK among them, go to the base class.
        if (id < buttonSampleFirstLayout || id >= buttonSampleFirstLayout + buttonSampleLayouts)
            return CDialog::OnCmdMsg(id, code);
        // Id 1223 gives 1223 - 1221 + 1 = 3, which keeps 0 free for no click.
        m_layout = static_cast<int>(id - buttonSampleFirstLayout) + 1;
        for (size_t i = 0; i < buttonSampleCount; ++i) {
            const UINT other = buttonSampleIds[i];
            if (other >= buttonSampleFirstLayout && other < buttonSampleFirstLayout + buttonSampleLayouts)
                m_buttons[i].SetState(other == id);
        }
        return TRUE;
    }

private:
    std::array<CSImageButton, buttonSampleCount> m_buttons;
};

} // namespace

int RunButtonSample(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    ButtonSampleDialog dialog;
    outcome.result = dialog.DoModal();
    if (outcome.result == IDOK)
        outcome.chosen.push_back(dialog.m_layout ? "layout: " + std::to_string(dialog.m_layout) : "layout: none");
    // Cancel returns 0 as well, with its result recorded and no layout pushed.
    return 0;
}
