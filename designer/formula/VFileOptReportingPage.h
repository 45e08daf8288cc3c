#pragma once
// The options' "Reporting" page (template 16389) over its model: eight
// boxes for reading data and saving reports, and the formula language
// list. "Convert Database NULL Values to Default" is offered only while
// the database is not grouped on the server.
#include "designer/formula/VFileOptReportingPageModel.h"
#include "widgets/sheets/CSPropertyPage.h"

class VFileOptReportingPage : public CSPropertyPage, public VFileOptReportingPageModel {
    DECLARE_DYNAMIC(VFileOptReportingPage)
public:
    static constexpr UINT TemplateId = 16389;
    static constexpr int ConvertDatabaseNullsBox = 16472;
    static constexpr int ConvertOtherNullsBox = 16473;
    static constexpr int AlwaysSortLocallyBox = 17273;
    static constexpr int DiscardSavedDataBox = 17156;
    static constexpr int ReimportSubreportsBox = 17274;
    static constexpr int ShowAllHeadersBox = 16475;
    static constexpr int SavePreviewPictureBox = 17746;
    static constexpr int KeepImageColourDepthBox = 17283;
    static constexpr int FormulaLanguageList = 17676;
    static constexpr UINT LumoraSyntaxText = 24223;
    static constexpr UINT BasicSyntaxText = 24224;

    VFileOptReportingPage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
};
