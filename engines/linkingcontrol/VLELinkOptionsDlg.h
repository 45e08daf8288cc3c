#pragma once
// The Link Options dialog (16910) over a VLELinkOptions: the link it is
// about on top, the join type and comparison as radios; OK keeps the
// radios' choices in the model, Cancel leaves it as it was.
#include "engines/linkingcontrol/VLELinkOptions.h"
#include "platform/mfc/windows/CDialog.h"

#include <string>

class VLELinkOptionsDlg : public CDialog {
public:
    static constexpr UINT TemplateId = 16910;
    static constexpr int LinkText = 1011;
    static constexpr int FirstJoinRadio = 1001;
    static constexpr int FirstComparisonRadio = 1005;

    VLELinkOptionsDlg(VLELinkOptions& options, std::u16string linkText, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    VLELinkOptions& m_options;
    std::u16string m_linkText;
};
