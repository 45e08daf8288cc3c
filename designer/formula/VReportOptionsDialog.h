#pragma once
// The "Report Options" dialog (template 16693): the options of one report,
// not the designer's defaults, and its report part settings. It shows the
// values of its model and, on OK, runs the model's command, so that the
// change is one step of the report's history.
#include "designer/formula/VReportOptionsDialogModel.h"
#include "widgets/buttons/CSDropDownButton.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/resize/CSResizeDialog.h"

#include <memory>

class RDReportDefinition;
class RDReportDocument;

class VReportOptionsDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(VReportOptionsDialog)
public:
    static constexpr UINT TemplateId = 16693;
    static constexpr UINT PasteMenuId = 16927;
    static constexpr int ConvertNullBox = 2864;
    static constexpr int SaveDataBox = 2895;
    static constexpr int ConvertOtherNullBox = 1079;
    static constexpr int SuppressPrintingBox = 2901;
    static constexpr int ShowAllHeadersBox = 2904;
    static constexpr int AsyncQueryBox = 2902;
    static constexpr int SortLocallyBox = 2906;
    static constexpr int GroupTreeBox = 2896;
    static constexpr int CaseInsensitiveBox = 2870;
    static constexpr int AlertsOnRefreshBox = 2907;
    static constexpr int GroupingOnServerBox = 2900;
    static constexpr int ReadOnlyBox = 16551;
    static constexpr int UseIndexBox = 2860;
    static constexpr int SelectDistinctBox = 2903;
    static constexpr int VerifyOnRefreshBox = 1084;
    static constexpr int BrowseDistinctBox = 2905;
    static constexpr int VerifyProceduresBox = 1085;
    static constexpr int ImageDepthBox = 1087;
    static constexpr int KeepGroupTogetherBox = 1086;
    static constexpr int PasteLinkButton = 1093;
    static constexpr int ObjectNameEdit = 17851;
    static constexpr int ObjectNameFormula = 17862;
    static constexpr int DataContextEdit = 17852;
    static constexpr int DataContextFormula = 17853;
    static constexpr int ZoomList = 2899;
    static constexpr int DateTimeList = 2898;
    static constexpr int DateTimeLabel = 2866;
    static constexpr UINT DateTimeTexts = 21418;
    static constexpr UINT ZoomTexts = 21421;

    VReportOptionsDialog(RDReportDefinition& definition, RDReportDocument& document, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    const VReportOptionsDialogModel& model() const { return *m_model; }
    // The status of running the command after OK; 0 before.
    uint32_t getCommandStatus() const { return m_commandStatus; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void showValues();
    void readValues();
    void showEnables();
    void setCheck(int id, uint16_t value);
    uint16_t getCheck(int id) const;

    RDReportDocument& m_document;
    PasteReportPartLink m_link;
    bool m_hasLink = false;
    std::unique_ptr<VReportOptionsDialogModel> m_model;
    CSDropDownButton m_pasteButton{PasteMenuId, u"DROPDOWNARROW"};
    CSImageButton m_objectNameFormula;
    CSImageButton m_dataContextFormula;
    uint32_t m_commandStatus = 0;
};

// The dialog run modally over the report: 1 after OK (the options are set
// as one undoable command; the flags tell whether the date-time handling
// or the data want refreshing), else 0 and nothing changed.
int RunReportOptionsDialog(HWND parent, RDReportDefinition& definition, RDReportDocument& document,
    bool& dateTimeChanged, bool& dataChanged);
