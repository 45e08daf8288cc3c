#pragma once
// The record attached to each item of the report structure tree: the
// item's text, the model object it stands for and its kind. Records are
// ordered by text, compared by the locale without regard to case. A
// formatting formula's record holds the formula for as long as it lives.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSSortedObArray.h"
#include "foundation/object/CSObject.h"
#include "platform/controls/TreeView.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;

class RVReportTreeItemInfo : public CSSortableObject {
    DECLARE_DYNAMIC(RVReportTreeItemInfo)
public:
    enum Kind : int32_t {
        AreaKind = 0,
        SectionKind = 1,
        ObjectKind = 2,
        ReportKind = 3,
        FormulaKind = 4,
    };

    // A formula record (kind 4) takes a hold of `object`, a formula.
    RVReportTreeItemInfo(const CString& name, void* object, int32_t kind);
    ~RVReportTreeItemInfo() override;
    RVReportTreeItemInfo(const RVReportTreeItemInfo&) = delete;
    RVReportTreeItemInfo& operator=(const RVReportTreeItemInfo&) = delete;

    bool isLessThan(const CSSortableObject* other) const override;
    BOOL isEqual(const CSObject* other) const override;

    const CString& getName() const { return m_name; }
    void* getObject() const { return m_object; }
    // The formula of a formula record; none for the other kinds.
    RDFieldDefinitionInterface* getFormula() const;
    // Swaps the formula of a formula record: the old one's hold released,
    // the new one's taken.
    void replaceFormula(RDFieldDefinitionInterface* formula);
    HTREEITEM getTreeItem() const { return m_treeItem; }
    void setTreeItem(HTREEITEM item) { m_treeItem = item; }
    int32_t getKind() const { return m_kind; }

private:
    CString m_name;
    void* m_object;
    HTREEITEM m_treeItem = nullptr;
    int32_t m_kind;
};

// The records of a tree; the list owns them.
class RVReportTreeItemInfoList : public CSObjectArray {
    DECLARE_DYNAMIC(RVReportTreeItemInfoList)
public:
    ~RVReportTreeItemInfoList() override { deleteAll(); }
    RVReportTreeItemInfo* getInfo(int32_t index) const { return static_cast<RVReportTreeItemInfo*>(getAt(index)); }
};

// The bisection of the foundation's sorted arrays: insert after equals,
// find-equal, find-by-key (unsigned) and insert-at (sorted when negative).
class RVReportTreeItemInfoSortedListBase : public CSSortedSubArray {
    DECLARE_DYNAMIC(RVReportTreeItemInfoSortedListBase)
};

// Records kept in their order; the list owns them.
class RVReportTreeItemInfoSortedList : public RVReportTreeItemInfoSortedListBase {
    DECLARE_DYNAMIC(RVReportTreeItemInfoSortedList)
public:
    ~RVReportTreeItemInfoSortedList() override { deleteAll(); }
    RVReportTreeItemInfo* getInfo(int32_t index) const { return static_cast<RVReportTreeItemInfo*>(getAt(index)); }
    // Gives the records up without deleting them.
    void release() { (void)setSize(0); }
};
