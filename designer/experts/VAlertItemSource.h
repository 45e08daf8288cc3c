#pragma once
// The item source of the workshop's "Alerting Formulas" branch: an item per
// alert of the report itself (its subreports' alerts not counted), and
// under each its condition formula and then its message formula. The
// workshop's tree is modelled as the items it shows, which the workshop
// (or a test) walks; every item below the root carries its node. The
// alerts shown are held by one reference each until the branch is
// cleared. When a formula of the alert being edited is opened or made,
// the branch shows and selects it, the condition always above the message.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"
#include "report/alerts/RDReportAlert.h"

#include <cstdint>
#include <vector>

class RDFieldDefinitionInterface;
class RDReportDefinition;

// What an item of the branch stands for.
class VAlertNodeItem : public CSObject {
    DECLARE_DYNAMIC(VAlertNodeItem)
public:
    static constexpr int16_t AlertKind = 1;
    static constexpr int16_t MessageKind = 2;
    static constexpr int16_t ConditionKind = 3;

    VAlertNodeItem(CSObject* object, int16_t kind) : m_object(object), m_kind(kind) {}

    CSObject* getObject() const { return m_object; }
    void setObject(CSObject* object) { m_object = object; }
    int16_t getKind() const { return m_kind; }

private:
    CSObject* m_object;
    int16_t m_kind;
};

class VAlertNodeItemList : public CSObjectArray {
    DECLARE_DYNAMIC(VAlertNodeItemList)
public:
    using CSObjectArray::CSObjectArray;
};

struct AlertFormulaTreeItem {
    CString text;
    int16_t image = 0;
    // None for the branch's root.
    VAlertNodeItem* node = nullptr;
    bool expanded = false;
    bool selected = false;
    std::vector<AlertFormulaTreeItem> children;
};

class VAlertItemSource {
public:
    static constexpr UINT BranchString = 26003;
    static constexpr UINT ConditionString = 23106;
    static constexpr UINT MessageString = 23107;
    static constexpr int16_t BranchImage = 12;
    static constexpr int16_t DisabledAlertImage = 16;
    static constexpr int16_t EnabledAlertImage = 17;
    static constexpr int16_t FormulaImage = 19;

    // `definition` and the edited alert (none when no alert is edited) must
    // outlive the source; `pendingName` is the name the edited alert is
    // given in the workshop.
    VAlertItemSource(RDReportDefinition* definition, RDReportAlert* editedAlert, const CString& pendingName);
    // Releases every alert held and deletes every node.
    ~VAlertItemSource();
    VAlertItemSource(const VAlertItemSource&) = delete;
    VAlertItemSource& operator=(const VAlertItemSource&) = delete;

    // The root item, when the report has alerts of its own; 0.
    uint32_t insertRootItems(std::vector<AlertFormulaTreeItem>& tree);
    // Fills the branch under its root; 0, or 14594 when a node cannot be
    // made (the items made stay). Another item is left alone.
    uint32_t expandItem(std::vector<AlertFormulaTreeItem>& tree, AlertFormulaTreeItem& item);
    // The formula of a condition or message item; none for the others.
    RDFieldDefinitionInterface* getItemObject(const AlertFormulaTreeItem& item) const;
    // Builds the branch again, keeping the expanded alert items expanded.
    void refreshItems(std::vector<AlertFormulaTreeItem>& tree);
    // Shows the pending formula under the edited alert; the item to select,
    // or none.
    AlertFormulaTreeItem* updateFormulaItem(std::vector<AlertFormulaTreeItem>& tree);
    // A formula of the edited alert was opened or made: 1 when the branch
    // shows and selects it, else 0.
    int showFormula(RDFieldDefinitionInterface* formula, std::vector<AlertFormulaTreeItem>& tree);

    int32_t getHeldAlertCount() const { return m_alerts.getSize(); }
    int32_t getNodeCount() const { return m_nodes.getSize(); }

private:
    AlertFormulaTreeItem* findRoot(std::vector<AlertFormulaTreeItem>& tree);
    uint32_t addFormulaItem(AlertFormulaTreeItem& alertItem, RDFieldDefinitionInterface* formula, int16_t kind);
    void clearBranch();

    RDReportDefinition* m_definition;
    RDReportAlert* m_editedAlert;
    CString m_pendingName;
    VAlertNodeItemList m_nodes;
    RDReportAlertList m_alerts;
    RDFieldDefinitionInterface* m_pendingExisting = nullptr;
    RDFieldDefinitionInterface* m_pendingNew = nullptr;
};
