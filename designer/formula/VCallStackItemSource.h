#pragma once
// The workshop's error call stack: a root "Error :" with the failure's
// first line, and below it the frames of the formulas and custom functions
// that were being evaluated, each with its variables, last recorded first;
// or, for a failed SQL expression, the expression's frame. The error chain
// is the thread's current one when the source is made, held until it goes.
#include "designer/formula/VGeneralItemSource.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldManagerInterface;
class RDReportDefinition;

class VCallStackNodeItem : public CSObject {
    DECLARE_DYNAMIC(VCallStackNodeItem)
public:
    enum NodeType : int32_t {
        FormulaFrame = 0,
        CustomFunctionFrame = 1,
        SQLExpressionFrame = 2,
        VariableNode = 3,
        FieldValueNode = 4,
        FormulaTextNode = 5,
        ScopeTwoNode = 6,
    };

    VCallStackNodeItem(const CString& caption, const void* record, RDFieldDefinitionInterface* field, int32_t type)
        : m_caption(caption), m_record(record), m_field(field), m_type(type)
    {
    }

    const CString& getCaption() const { return m_caption; }
    // The error record of a frame, the value of a variable.
    const void* getRecord() const { return m_record; }
    RDFieldDefinitionInterface* getField() const { return m_field; }
    int32_t getType() const { return m_type; }
    bool isFrame() const { return m_type <= SQLExpressionFrame; }

    // The type of a variable of `scope`, and the icon of a type.
    static int32_t typeOfScope(uint32_t scope);
    static int32_t iconOfType(int32_t type);

private:
    CString m_caption;
    const void* m_record;
    RDFieldDefinitionInterface* m_field;
    int32_t m_type;
};

class VCallStackNodeItemList : public CSObjectArray {
    DECLARE_DYNAMIC(VCallStackNodeItemList)
public:
    VCallStackNodeItem* getNode(int32_t index) const { return static_cast<VCallStackNodeItem*>(getAt(index)); }
};

class VCallStackItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VCallStackItemSource)
public:
    static constexpr uint32_t RootCaptionId = 26513;
    static constexpr int32_t RootIcon = 12;

    // Takes the thread's current error chain; the definition must outlive
    // the source.
    explicit VCallStackItemSource(RDReportDefinition* definition);
    ~VCallStackItemSource() override;

    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    // The call stack does not change while it is shown.
    void refresh(CSTreeCtrl&) override {}

    // A frame's text range; (0, 0) for an SQL expression; false for other items.
    bool getErrorRange(CSTreeCtrl& tree, HTREEITEM item, uint32_t& start, uint32_t& end) const;

    HTREEITEM getRootItem() const { return m_root; }
    const VCallStackNodeItemList& getNodes() const { return m_nodes; }
    bool isSQLError() const { return m_sqlError != 0; }

private:
    // The node list built again from the chain.
    [[nodiscard]] uint32_t buildNodes();
    // The report's field that is `field`; none when the report no longer has it.
    RDFieldDefinitionInterface* liveField(const void* field) const;
    [[nodiscard]] bool addNode(const CString& caption, const void* record, RDFieldDefinitionInterface* field,
        int32_t type);
    void clearNodes();

    RDFieldManagerInterface* m_fieldManager;
    VCallStackNodeItemList m_nodes;
    HTREEITEM m_root = nullptr;
    uint16_t m_sqlError = 0;
    CSErrorInfoRef m_chain;
};
