#pragma once
// The print-time formulas one section evaluates, in the order it must
// evaluate them. The item watches its section and every formula item of
// its list (the print-time list owns them): a notice marks it changed, and
// the end of the section or of a formula item drops that one.
#include "data/state/DSFieldOffsetLists.h"
#include "database/lists/CSAssociationItem.h"

#include <cstdint>

class RDSection;

class DSSectionFormulasItem : public CSAssociationItem {
    DECLARE_DYNAMIC(DSSectionFormulasItem)
public:
    // Registers with `section` (none: no section).
    explicit DSSectionFormulasItem(RDSection* section);
    // Unregisters from the section and every formula item.
    ~DSSectionFormulasItem() override;
    DSSectionFormulasItem(const DSSectionFormulasItem&) = delete;
    DSSectionFormulasItem& operator=(const DSSectionFormulasItem&) = delete;

    RDSection* getSection() const { return m_section; }
    const DSFormulaFieldOffsets& getFormulas() const { return m_formulas; }
    bool isChanged() const { return m_changed != 0; }
    void setChanged(bool changed) { m_changed = changed ? 1 : 0; }
    // Appends the formula item and registers with it; false when the list
    // cannot grow (nothing registered then).
    bool addFormula(DSFormulaFieldOffsetItem* item);

    // Keyed by the section.
    bool matchesKey(const CString& key) const override;
    bool matches(const CSObject* key) const override;
    // Every notice sets the change flag; hint 2 from the section forgets
    // it, hint 2 from a formula item takes that item out of the list.
    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    RDSection* m_section = nullptr;
    DSFormulaFieldOffsets m_formulas{false};
    uint16_t m_changed = 0;
};

// One item per section of the report, in section order; owns them.
class DSSectionFormulasListBase : public DSItemList<DSSectionFormulasItem> {
    DECLARE_DYNAMIC(DSSectionFormulasListBase)
public:
    DSSectionFormulasListBase() = default;
};

class DSSectionFormulasList : public DSSectionFormulasListBase {
    DECLARE_DYNAMIC(DSSectionFormulasList)
public:
    DSSectionFormulasList() = default;

    // The search remembers its last answer: a record export asks for the
    // same section's item with every record. An item's section is fixed
    // when it is made and can only be forgotten, so the answer holds while
    // the list is unchanged and a found item still matches.
    using DSSectionFormulasListBase::findItem;
    DSSectionFormulasItem* findItem(const CSObject* key, int32_t& outIndex) const override;

private:
    struct LastFound {
        const CSObject* key = nullptr;
        int32_t index = -1;
        uint64_t changes = 0;
        bool valid = false;
    };
    mutable LastFound m_lastFound;
};
