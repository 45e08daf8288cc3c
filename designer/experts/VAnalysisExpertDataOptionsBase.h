#pragma once
// The base of the Data page's layout dialogs (Advanced, Group, Cross-Tab,
// OLAP): a child dialog inside the page that remembers the report and the
// chart's existing definition, says whether its layout can be used and
// builds the new definition when the sheet finishes. Enter inside it
// presses the sheet's OK (while enabled), Escape cancels the sheet.
#include "platform/mfc/core/CString.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

class RDReportDefinition;
class RDReportObject;
class RDValueGridDefinitionBase;
class VAnalysisExpertDataPage;

class VAnalysisExpertDataOptionsBase : public CSDialog {
    DECLARE_DYNAMIC(VAnalysisExpertDataOptionsBase)
public:
    static constexpr int32_t AdvancedLayout = 0;
    static constexpr int32_t GroupLayout = 1;
    static constexpr int32_t CrossTabLayout = 2;
    static constexpr int32_t OlapLayout = 3;

    explicit VAnalysisExpertDataOptionsBase(UINT templateId);

    // The page the dialog lives in, for the sheet's OK and selection feedback.
    void setDataPage(VAnalysisExpertDataPage* page) { m_dataPage = page; }
    VAnalysisExpertDataPage* getDataPage() const { return m_dataPage; }

    virtual void setContext(RDReportDefinition* reportDefinition, RDValueGridDefinitionBase* definition);
    // Loads the layout from the chart's definition (none for a new chart);
    // `object` is the grid or chart the expert was started from, or none.
    virtual void initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
        RDReportDefinition* reportDefinition) = 0;
    virtual bool isAvailable() const { return m_available != 0; }
    virtual int32_t getLayoutIndex() const = 0;
    virtual uint16_t getPlacementLevel() const { return m_placementLevel; }
    virtual bool isComplete() const = 0;
    // A new definition of the layout's kind from the current choice (the
    // caller's); 0, 14594 or 14596.
    [[nodiscard]] virtual uint32_t buildDefinition(RDValueGridDefinitionBase*& out) = 0;
    // The dialog window as a child of the page.
    virtual BOOL createWindow(CWnd* parent);

    // What the sheet's validation and titles ask of the layout.
    virtual int32_t getOnChangeCount() const { return 1; }
    virtual CString getOnChangeName(int32_t) const { return CString(); }
    virtual CString getValuesDescription() const { return CString(); }

    // After each change: OK follows the completeness while this layout is
    // the page's active one.
    void notifySelectionChanged();

    UINT getTemplateId() const { return m_templateId; }
    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    RDValueGridDefinitionBase* getDefinition() const { return m_definition; }

protected:
    void OnOK() override;
    void OnCancel() override;

    UINT m_templateId;
    int16_t m_available = 1;
    uint16_t m_placementLevel = 0;
    RDValueGridDefinitionBase* m_definition = nullptr;
    RDReportDefinition* m_reportDefinition = nullptr;
    VAnalysisExpertDataPage* m_dataPage = nullptr;
};
