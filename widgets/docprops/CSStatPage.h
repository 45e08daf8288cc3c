#pragma once
// The Statistics page of the document properties sheet: who saved the
// report last, its revision, the total editing time and its printed,
// created and saved dates, all in static controls.
#include "widgets/docprops/DocPropertiesFields.h"
#include "widgets/sheets/CSPropertyPage.h"

class CSStatPage : public CSPropertyPage, public StatisticsFields {
    DECLARE_DYNAMIC(CSStatPage)
public:
    static constexpr UINT TemplateId = 4097;
    static constexpr int CreatedId = 4102;
    static constexpr int EditingTimeId = 4103;
    static constexpr int LastPrintedId = 4104;
    static constexpr int LastSavedId = 4105;
    static constexpr int RevisionId = 4109;
    static constexpr int LastSavedById = 4110;

    CSStatPage();

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};
