#pragma once
// The group options sheets: the tabbed dialog that inserts a group or
// changes one group's options. It edits a working copy of one group
// options record; the caller's record is written only by applyTo after OK.
// The Specified Order and Others pages come and go with the sort order:
// Specified Order while the order is specified, Others while named groups
// exist too.
//
//   VGroupOptionsSheet          Common, Options (+ Specified Order, Others)
//   VChartGroupOptionsSheet     Common (+ Specified Order, Others)
//   VCrossTabGroupOptionsSheet  the cross-tab Common, Options without the
//                               layout switches (+ Specified Order, Others)
#include "designer/experts/RVGroupCommonPage.h"
#include "designer/experts/RVGroupOptionsPage.h"
#include "designer/experts/VGroupOrderPage.h"
#include "designer/experts/VGroupOthersPage.h"
#include "designer/experts/GroupSheetTables.h"
#include "foundation/containers/CSObArray.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <memory>

class RDFieldManager;
class RDGroupOptions;
class RDReportDefinition;

// The sheet's field items, owned.
class VGroupSheetFieldList : public CSObArray {
public:
    ~VGroupSheetFieldList() override { deleteAll(); }
};

class VGroupPropertySheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VGroupPropertySheet)
public:
    static constexpr UINT InsertCaption = 16875;
    static constexpr UINT ChangeCaption = 17128;

    // The working record is a copy of `record`.
    VGroupPropertySheet(const CString& caption, RDReportDefinition& definition, const RDGroupOptions& record,
        int32_t fullPageCount);
    ~VGroupPropertySheet() override;

    // Makes the pages, adds the first ones and builds the field list; the
    // list's failure (the list then empty).
    [[nodiscard]] virtual uint32_t prepare(bool repeatHeader, bool keepTogether);

    // Writes the pages into `record`; nonzero when the common page could.
    virtual int32_t applyTo(RDGroupOptions& record);
    // The common page chose a sort direction.
    virtual void sortDirectionChanged(int32_t direction);
    // The specified order page holds `count` named groups.
    virtual void namedGroupCountChanged(int32_t count);
    virtual void createPages();
    virtual void showOrderPage(int32_t direction);

    RDReportDefinition& getDefinition() const { return m_definition; }
    RDFieldManager* getFieldManager() const { return m_fieldManager; }
    RDGroupOptions& getRecord() const { return *m_record; }
    const CSObArray& getFieldList() const { return m_fieldList; }
    int32_t getFullPageCount() const { return m_fullPageCount; }
    RVGroupCommonPage* getCommonPage() const { return m_commonPage.get(); }
    RVGroupOptionsPage* getOptionsPage() const { return m_optionsPage.get(); }
    VGroupOrderPage* getOrderPage() const { return m_orderPage.get(); }
    VGroupOthersPage* getOthersPage() const { return m_othersPage.get(); }

    BOOL OnInitDialog() override;

protected:
    [[nodiscard]] uint32_t buildFieldList();
    bool hasPage(CPropertyPage* page) const;

    RDReportDefinition& m_definition;
    RDFieldManager* m_fieldManager = nullptr;
    std::unique_ptr<RDGroupOptions> m_record;
    int32_t m_previousDirection;
    int32_t m_fullPageCount;
    std::unique_ptr<RVGroupCommonPage> m_commonPage;
    std::unique_ptr<RVGroupOptionsPage> m_optionsPage;
    std::unique_ptr<VGroupOrderPage> m_orderPage;
    std::unique_ptr<VGroupOthersPage> m_othersPage;
    // The database tree's tables: the host's, else the report's own.
    GroupSheetFieldSource m_fieldSource;
    VGroupSheetFieldList m_fieldList;
    // The common page reports its first direction while the sheet is still
    // being made, when pages cannot yet be added; the sheet's own
    // initialisation then takes it.
    bool m_initialised = false;
    int32_t m_pendingDirection = -1;
};

class VGroupOptionsSheet : public VGroupPropertySheet {
    DECLARE_DYNAMIC(VGroupOptionsSheet)
public:
    VGroupOptionsSheet(UINT captionId, RDReportDefinition& definition, const RDGroupOptions& record);
};

class VChartGroupOptionsSheet : public VGroupPropertySheet {
    DECLARE_DYNAMIC(VChartGroupOptionsSheet)
public:
    static constexpr const char16_t* Caption = u"Chart Sort Order";

    VChartGroupOptionsSheet(RDReportDefinition& definition, const RDGroupOptions& record);
    [[nodiscard]] uint32_t prepare(bool repeatHeader, bool keepTogether) override;
    int32_t applyTo(RDGroupOptions& record) override;
};

class VCrossTabGroupOptionsSheet : public VGroupPropertySheet {
    DECLARE_DYNAMIC(VCrossTabGroupOptionsSheet)
public:
    static constexpr const char16_t* Caption = u"Cross-Tab Group Options";

    VCrossTabGroupOptionsSheet(RDReportDefinition& definition, const RDGroupOptions& record, bool row);
    // The pages apply and show through the cross-tab common page's own
    // overrides; the sheet adds the page itself and hides the layout
    // switches.
    [[nodiscard]] uint32_t prepare(bool repeatHeader, bool keepTogether) override;
    void createPages() override;

private:
    bool m_row;
};
