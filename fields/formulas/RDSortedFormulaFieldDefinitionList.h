#pragma once
// The sorted arrays behind the field manager's formula index. The base
// keeps sortable items in order and finds them by halving; the formula
// list holds one entry per formula field, sorted by formula name without
// case, so that a formula is found by name without a scan.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSSortedObArray.h"
#include "platform/mfc/core/CString.h"

class RDFormulaFieldDefinition;

class RDSortedFormulaFieldDefinitionListBaseBase : public CSSortedSubArray {
    DECLARE_DYNAMIC(RDSortedFormulaFieldDefinitionListBaseBase)
public:
    using CSSortedSubArray::CSSortedSubArray;
};

// The items are neither owned nor watched. Sorted insertion keeps equal
// items in their insertion order; findByKey compares keys as unsigned.
class RDSortedFormulaFieldDefinitionListBase : public RDSortedFormulaFieldDefinitionListBaseBase {
    DECLARE_DYNAMIC(RDSortedFormulaFieldDefinitionListBase)
public:
    using RDSortedFormulaFieldDefinitionListBaseBase::RDSortedFormulaFieldDefinitionListBaseBase;

    // False for a null item or when the array cannot grow.
    bool insertSorted(CSSortableObject* item) override { return item && CSSortedSubArray::insertSorted(item); }
    // An item that isEqual to `item`, met by halving, and its position;
    // else null and the position insertSorted would use.
    virtual CSSortableObject* find(const CSSortableObject* item, int32_t& position) const
    {
        if (!item) {
            position = 0;
            return nullptr;
        }
        return findEqual(item, position);
    }
    // At `index` when it is 0 or more (past the end appends), else in
    // order; false when the array cannot grow.
    virtual bool insertAt(CSSortableObject* item, int32_t index) { return insertAtOrSorted(item, index); }
};

// One formula of the index. It holds a hold on its formula for its
// lifetime and watches it, so that a formula deleted first is forgotten
// rather than released.
class RDSortableFormulaFieldDefinition : public CSSortableObject {
    DECLARE_DYNAMIC(RDSortableFormulaFieldDefinition)
public:
    explicit RDSortableFormulaFieldDefinition(RDFormulaFieldDefinition* formula);
    ~RDSortableFormulaFieldDefinition() override;
    RDSortableFormulaFieldDefinition(const RDSortableFormulaFieldDefinition&) = delete;
    RDSortableFormulaFieldDefinition& operator=(const RDSortableFormulaFieldDefinition&) = delete;

    // None once the formula is gone.
    RDFormulaFieldDefinition* getFormula() const { return m_formula; }
    // The formula's formula name; empty once the formula is gone.
    CString getFormulaName() const;

    // By formula name without case (locale comparison).
    bool isLessThan(const CSSortableObject* other) const override;
    // An entry of the same formula.
    BOOL isEqual(const CSObject* other) const override;
    // Hint 2: the formula is going away.
    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    RDFormulaFieldDefinition* m_formula;
};

// Owns its entries: they are deleted with the list.
class RDSortedFormulaFieldDefinitionList : public RDSortedFormulaFieldDefinitionListBase {
    DECLARE_DYNAMIC(RDSortedFormulaFieldDefinitionList)
public:
    RDSortedFormulaFieldDefinitionList() = default;
    ~RDSortedFormulaFieldDefinitionList() override { deleteAll(); }

    // Unchecked: the index must be valid.
    RDSortableFormulaFieldDefinition* entry(int32_t index) const
    {
        return static_cast<RDSortableFormulaFieldDefinition*>(getAt(index));
    }
    // The formula whose formula name equals `name` without case (locale
    // comparison), found by halving, and its position; else null and the
    // position where such an entry would go.
    virtual RDFormulaFieldDefinition* findByName(const CString& name, int32_t& position) const;
};
