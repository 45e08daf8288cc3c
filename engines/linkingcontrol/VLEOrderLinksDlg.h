#pragma once
// The Order Links dialog (16912) over a VLEOrderLinks: the list shows the
// model's texts with its selection; Move Up and Move Down move the
// selected link and are enabled only when it can move.
#include "engines/linkingcontrol/VLEOrderLinks.h"
#include "platform/mfc/windows/CDialog.h"

class VLEOrderLinksDlg : public CDialog {
public:
    static constexpr UINT TemplateId = 16912;
    static constexpr int LinkList = 1001;
    static constexpr int MoveUpButton = 1002;
    static constexpr int MoveDownButton = 1003;

    explicit VLEOrderLinksDlg(VLEOrderLinks& order, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showList();
    void showButtons();

    VLEOrderLinks& m_order;
};
