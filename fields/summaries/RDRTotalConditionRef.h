#pragma once
// One condition of a running total (when a record is counted, or when the
// total starts again): none, on change of a field, on change of a group, or
// when a formula is true. Running totals share it by reference count.
//
// While attached, the watched field and formula are used (use count) as
// long as a running total using the condition is itself used; otherwise the
// condition only holds them (hold count). The condition is a dependant of
// whatever it watches, and forgets it when it goes away.
#include "foundation/containers/CSObjectWithDependencies.h"

class CSArchive;
class RDFieldDefinition;
class RDFormulaFieldDefinition;
class RDGroupAreaPair;

class RDRTotalConditionRef : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(RDRTotalConditionRef)
public:
    // Condition kinds.
    static constexpr uint32_t NoCondition = 0;
    static constexpr uint32_t OnChangeOfField = 1;
    static constexpr uint32_t OnChangeOfGroup = 2;
    static constexpr uint32_t OnFormula = 3;

    // A condition made by the designer, which then calls activate.
    RDRTotalConditionRef(uint32_t kind, RDFieldDefinition* field, RDGroupAreaPair* areaPair,
        RDFormulaFieldDefinition* formula);
    // A condition read from a record; its group is found, and it is
    // activated, by the running total afterwards.
    RDRTotalConditionRef(uint32_t kind, RDFieldDefinition* field, uint16_t groupNumber,
        RDFormulaFieldDefinition* formula);
    // Stops watching and gives back the field's and formula's use or hold.
    ~RDRTotalConditionRef() override;
    RDRTotalConditionRef(const RDRTotalConditionRef&) = delete;
    RDRTotalConditionRef& operator=(const RDRTotalConditionRef&) = delete;

    uint32_t getConditionKind() const { return m_conditionKind; }
    RDFieldDefinition* getField() const { return m_field; }
    RDGroupAreaPair* getAreaPair() const { return m_areaPair; }
    RDFormulaFieldDefinition* getFormula() const { return m_formula; }
    // The group's index + 1.
    uint16_t getGroupNumber() const { return m_groupNumber; }
    uint16_t getReferenceCount() const { return m_referenceCount; }
    bool isReleased() const { return m_released != 0; }

    // Takes a use of the field and the formula and watches them and the
    // area pair; what is already watched is left alone, except that holds
    // become uses again.
    void activate();
    // One more running total holds the condition; holds become uses.
    void addReference();
    // One fewer; the condition deletes itself at zero.
    void releaseReference();
    // The running totals holding it are no longer used: the field and the
    // formula are held instead of used.
    void releaseUses();

    // Drops every pointer the new kind does not watch (kind 0 all three,
    // kind 1 all but the field, kind 2 all but the group, kind 3 all but the
    // formula); 0 and nothing done when the kind is unchanged or unknown,
    // else 1.
    int32_t setConditionKind(uint32_t kind);
    // Lets go of the old field and activates the new one; 0 when unchanged,
    // else 1.
    int32_t setField(RDFieldDefinition* field);
    // Lets go of the old formula and activates the new one.
    void setFormula(RDFormulaFieldDefinition* formula);
    // Watches the new group instead of the old and takes its number.
    void setGroupAreaPair(RDGroupAreaPair* areaPair);
    // The field alone, neither counted nor watched until activate (used
    // while read references are resolved).
    void setFieldPointer(RDFieldDefinition* field);

    // Hint 2 from the field or the formula, or from the group: it is
    // forgotten and the condition becomes kind 0. A renumbered group (hint
    // 11) gives its new number.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // The kind as a 16-bit word, then the field's identity (kind 1), the
    // group number (kind 2) or the formula's identity (kind 3).
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const;

private:
    // Gives back the use (or hold) and the registration of the field or the
    // formula and clears the pointer.
    void dropField();
    void dropFormula();
    void dropAreaPair();
    // Moves one count of an attached field or formula between use and hold.
    static void useAgain(RDFieldDefinition* field);
    static void holdInstead(RDFieldDefinition* field);

    uint32_t m_conditionKind;
    RDFieldDefinition* m_field;
    uint16_t m_groupNumber = 0;
    RDGroupAreaPair* m_areaPair = nullptr;
    RDFormulaFieldDefinition* m_formula;
    uint16_t m_referenceCount = 0;
    uint16_t m_released = 0;
    // Whether the field and the formula are counted and watched, and the
    // group watched.
    bool m_fieldAttached = false;
    bool m_formulaAttached = false;
    bool m_areaPairAttached = false;
};
