#pragma once
// The variables that one report's formulas declare, in creation order. A
// subreport's manager reaches the main report's through its formula
// interface: shared variables live in the outermost manager, so a report
// and all its subreports see the same ones.
//
// Records: 278 (version 0x700) with the number of shared and global
// variables as a word, one record 280 per such variable in array order,
// then the empty record 279. Local variables are not stored; their
// formulas declare them again when they are compiled. The legacy form is
// the variable array through the foundation's object-array reading.
#include "formula/types/FLValueType.h"
#include "formula/names/FormulaNameIndex.h"
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <unordered_map>

class CSArchive;
class CSRecordArchive;
class FLFormulaInterface;
class FLFormulaVariable;
class RDFieldDefinitionInterface;

class FLFormulaVariableManager : public CSObject {
    DECLARE_SERIAL(FLFormulaVariableManager)
public:
    static constexpr uint16_t HeadTag = 278;
    static constexpr uint16_t EndTag = 279;
    static constexpr uint16_t RecordVersion = 0x700;
    // The searches stop at the end of the formula interface's records.
    static constexpr uint16_t StopTag = 277;

    // For the legacy reading: no parent.
    FLFormulaVariableManager();
    // `parent` (none allowed) names the main report's manager.
    explicit FLFormulaVariableManager(FLFormulaInterface* parent);
    // Deletes the variables, each telling its dependants.
    ~FLFormulaVariableManager() override;
    FLFormulaVariableManager(const FLFormulaVariableManager&) = delete;
    FLFormulaVariableManager& operator=(const FLFormulaVariableManager&) = delete;

    FLFormulaInterface* getParent() const { return m_parent; }
    void setParent(FLFormulaInterface* parent) { m_parent = parent; }
    // Climbs while the parent names a main variable manager.
    FLFormulaVariableManager* getOutermostManager();

    // The first variable of that name (without case) and scope, and of
    // that owner for a local one; shared ones are looked for in the
    // outermost manager. None when absent.
    FLFormulaVariable* findVariable(const CString& name, uint32_t scope, const RDFieldDefinitionInterface* owner);
    // Appends a new variable (to the outermost manager when shared); none
    // when memory runs out ("Memory full." reported).
    FLFormulaVariable* createVariable(const CString& name, FLValueType valueType, uint32_t scope,
        const RDFieldDefinitionInterface* owner);
    // Whether the outermost manager holds a shared variable of that name.
    bool hasSharedVariable(const CString& name);
    // In a subreport (the parent names a main manager): whether the main
    // report has such a shared variable; else whether one of this
    // manager's shared or global variables has the name.
    bool isNonLocalVariableName(const CString& name);
    // Takes the variable out of the array and deletes it.
    void removeVariable(FLFormulaVariable* variable);

    // With `nonLocalOnly` only the shared and global variables count, in
    // array order.
    int32_t countVariables(bool nonLocalOnly) const;
    // None for an index outside the count.
    FLFormulaVariable* variableAt(int32_t index, bool nonLocalOnly) const;
    // -1 when the variable is not counted.
    int32_t indexOfVariable(const FLFormulaVariable* variable, bool nonLocalOnly) const;

    // Records 278, 280 per shared or global variable, 279.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads records 278, the variables it counts and 279, appending the
    // variables; a variable read in part is deleted again.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
    // Legacy load of the variable array; 14596 when storing.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Moves the variables of `other` (a manager read from a legacy archive)
    // to the end of this one's; 14594 when the array cannot grow.
    [[nodiscard]] uint32_t takeVariablesOf(FLFormulaVariableManager& other);

    // The array places whose variables moved when others were removed, so
    // far; for the tests that count what removing many variables costs.
    uint64_t getPlacesMoved() const { return m_placesMoved; }

private:
    FLFormulaVariable* variableAt(int32_t index) const;
    [[nodiscard]] uint32_t readVariable(CSRecordArchive& archive);
    // Appends to the array and files the name; false without memory.
    bool append(FLFormulaVariable* variable);
    // The first variable named `name` (without case) that `wanted` takes.
    template <class Wanted>
    FLFormulaVariable* firstNamed(const CString& name, Wanted wanted) const;

    // The variables kept where they stand, the holes closed in one pass.
    void closeHoles();

    FLFormulaInterface* m_parent = nullptr;
    // A variable removed leaves a hole (none) where it stood, so that a
    // formula that lets go of its many variables one by one does not shift
    // the array each time; the holes are closed once they are half of it.
    CSObArray m_variables;
    int32_t m_holes = 0;
    std::unordered_map<const FLFormulaVariable*, int32_t> m_places;
    uint64_t m_placesMoved = 0;
    FormulaNameIndex<FLFormulaVariable> m_names;
};
