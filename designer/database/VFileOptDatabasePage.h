#pragma once
// The "Database" page of the designer's options (template 16387) over its
// model, in the options sheet and alone in the explorer's "Options" sheet.
// Leaving the page (also by OK) takes the controls into the model; the
// sheet writes the model to the options only when it ends with OK.
// "Perform Grouping On Server" is offered only with "Use Indexes or Server
// for Speed", and starts off each time that box is clicked.
#include "designer/database/VFileOptDatabasePageModel.h"
#include "widgets/sheets/CSPropertyPage.h"

class VFileOptDatabasePage : public CSPropertyPage, public VFileOptDatabasePageModel {
    DECLARE_DYNAMIC(VFileOptDatabasePage)
public:
    static constexpr UINT TemplateId = 16387;
    static constexpr int ShowNameId = 17121;
    static constexpr int ShowDescriptionId = 17122;
    static constexpr int ShowBothId = 17123;
    static constexpr int SortTablesBox = 17645;
    static constexpr int SortFieldsBox = 17644;
    static constexpr int TablesBox = 16453;
    static constexpr int ViewsBox = 16454;
    static constexpr int SystemTablesBox = 16455;
    static constexpr int SynonymsBox = 16456;
    static constexpr int StoredProceduresBox = 16457;
    static constexpr int TableNameLikeEdit = 16464;
    static constexpr int OwnerLikeEdit = 16465;
    static constexpr int IndexSpeedBox = 16432;
    static constexpr int GroupingOnServerBox = 17273;
    static constexpr int CaseInsensitiveBox = 16482;
    static constexpr int BrowseDistinctBox = 17266;
    static constexpr int AsyncQueryBox = 17265;
    static constexpr int VerifyOnFirstRefreshBox = 17267;
    static constexpr int VerifyStoredProceduresBox = 1083;
    static constexpr int VerifyWhenUpgradedBox = 17268;

    VFileOptDatabasePage();

    BOOL OnInitDialog() override;

protected:
    // Taking the controls' values raises the options' change counter.
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
};
