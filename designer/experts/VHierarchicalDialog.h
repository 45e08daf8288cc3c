#pragma once
// The "Hierarchical Group Options" (template 16780): for each group of the
// list whether its data are sorted hierarchically, its instance ID field
// (the group's field, shown only), the parent ID field (a field of the
// same value type) and the group indent in the user's unit. Each group's
// settings are kept as the list moves to another; OK refuses an indent out
// of range and a group sorted hierarchically without a parent ID field.
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/VHierarchicalDialogModel.h"
#include "designer/experts/VHierarchyCombo.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>
#include <vector>

class RDReportDefinition;

class VHierarchicalDialog : public CSDialog {
    DECLARE_DYNAMIC(VHierarchicalDialog)
public:
    static constexpr UINT TemplateId = 16780;
    static constexpr int GroupList = 16976;
    static constexpr int SortBox = 17669;
    static constexpr int InstanceLabel = 17672;
    static constexpr int InstanceEdit = 17668;
    static constexpr int ParentLabel = 17673;
    static constexpr int ParentCombo = 16928;
    static constexpr int IndentLabel = 17674;
    static constexpr int IndentEdit = 17670;
    static constexpr int UnitLabel = 17671;
    static constexpr UINT NoGroupText = 18088;
    static constexpr UINT SelectFieldText = 18089;
    static constexpr UINT MissingParentCaption = 18090;
    static constexpr UINT MissingParentText = 18091;

    VHierarchicalDialog(CWnd* parent, RDReportDefinition& definition);

    // The entries edited in place and the unit shown; before DoModal.
    void setup(RVHierarchicalOptionsArray& entries, int32_t unit);

    BOOL OnInitDialog() override;
    void OnOK() override;

    VHierarchicalDialogModel* model() { return m_model.get(); }
    VHierarchyCombo& parentCombo() { return m_parentCombo; }
    int32_t getCurrent() const { return m_current; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    // Reads the shown group's controls into its entry; false (with the
    // message shown) when the indent is refused.
    bool storeShown();
    void showGroup(int32_t position);
    void fillParents(const RDFieldDefinitionInterface* instance, bool withPlaceholder);
    void dropPlaceholder(bool selectFirst);
    bool hasPlaceholder() const;
    void updateEnabling();
    bool isSortTicked() const;

    RDReportDefinition& m_definition;
    std::unique_ptr<VHierarchicalDialogModel> m_model;
    ExpertFieldList m_fields;
    VHierarchyCombo m_parentCombo;
    // The list's lines stand for these entries.
    std::vector<int32_t> m_lineEntries;
    int32_t m_current = -1;
};

// Runs the dialog on the definition's groups in the user's unit; after OK
// the command that applies them (the caller's), else none.
CSCommand* RunHierarchicalDialog(CWnd* parent, RDReportDocument& document);
