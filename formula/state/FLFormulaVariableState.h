#pragma once
// The formula language's state: the values of formula variables for one
// purpose, held as slots that states share copy-on-write, and the saved
// states of user function libraries. Kinds: 0 a data source's state, 1
// reading records, 2 printing, 3 shared values only, 4 a formula
// interface's own state.
//
// A state registers as a dependant of every variable it has a slot for;
// when one is deleted (hint 2) the state drops all its values.
//
// Records: 55 (version 0x701) with the kind as a packed word, the numbers
// of slots and library states as words and a flag word 1; one 57 (0x700)
// per slot with the index of its variable among the manager's shared and
// global variables (a short), the block size and the count (words), then
// the block's entries; one 58 (0x701) per library state with its name, the
// size as a dword and the bytes; then the empty 56 (0x701). Older files
// hold the same in the older archive form (loadLegacy), read only.
#include "formula/state/FLFormulaVarValue.h"
#include "formula/userfunctions/FLUFLState.h"
#include "report/formulas/FLFormulaState.h"

#include <cstdint>
#include <unordered_map>

class CSArchive;
class CSRecordArchive;
class FLFormulaStateOwner;
class FLFormulaVariable;
class FLFormulaVariableManager;
class FLFormulaVariableSet;

namespace FLStateKind {
constexpr int32_t DataSource = 0;
constexpr int32_t Reading = 1;
constexpr int32_t Printing = 2;
constexpr int32_t SharedOnly = 3;
constexpr int32_t FormulaInterface = 4;
} // namespace FLStateKind

class FLFormulaVariableState : public FLFormulaState {
    DECLARE_DYNAMIC(FLFormulaVariableState)
public:
    static constexpr uint16_t HeadTag = 55;
    static constexpr uint16_t EndTag = 56;
    static constexpr uint16_t SlotTag = 57;
    static constexpr uint16_t LibraryStateTag = 58;
    static constexpr uint16_t HeadVersion = 0x701;
    static constexpr uint16_t SlotVersion = 0x700;
    static constexpr uint16_t StopTag = 101;
    static constexpr int32_t VariableDestroyedHint = 2;

    // An empty state, no references yet.
    explicit FLFormulaVariableState(int32_t kind);

    // The formula language's state behind `state`; none for another kind
    // of state.
    static FLFormulaVariableState* from(FLFormulaState* state);

    // A new state of `kind` for the source's owner, sharing the source's
    // slots: those of `variables` when a list is given, else those that
    // the kind takes (kind 1 the variables used before or while reading,
    // kind 2 those used while printing and the parent state's shared ones,
    // kind 3 the shared ones, other kinds all but locals); unless the kind
    // is 3 it holds the source's library states too. None when memory runs
    // out ("Memory full." reported).
    static FLFormulaVariableState* create(FLFormulaVariableState& source, int32_t kind,
        const FLFormulaVariableSet* variables);

    FLFormulaStateOwner* getOwner() const { return m_owner; }
    // Not owned; it must outlive the state or be reset first.
    void setOwner(FLFormulaStateOwner* owner) { m_owner = owner; }
    // The owner's parent state when it is one of these; none.
    FLFormulaVariableState* getParentState() const;

    // The slot of `variable` (for a shared one in the outermost state),
    // made empty when there is none; none when memory runs out ("Memory
    // full." reported).
    FLFormulaVarValue* getVarValue(FLFormulaVariable* variable);
    // The same, made private to its state first when another state shares
    // it.
    FLFormulaVarValue* getVarValueForWrite(FLFormulaVariable* variable);
    // This state's own slot of `variable`, none when it has none.
    FLFormulaVarValue* findVarValue(const FLFormulaVariable* variable) const;
    // The slot getVarValue would answer (a shared variable's in the
    // outermost state), without making one: none when there is none.
    FLFormulaVarValue* findHeldVarValue(const FLFormulaVariable* variable);
    // Drops the variable's slot from this state.
    void resetVariable(FLFormulaVariable* variable);
    // Drops every slot.
    void clearValues();
    // False without slots; else whether each of `variables` has a slot
    // (true without a list).
    bool hasValuesFor(const FLFormulaVariableSet* variables) const;
    const FLFormulaVarValueSet& getValues() const { return m_values; }

    const FLUFLStateList& getUFLStates() const { return m_libraryStates; }
    // Holds the states of `list` instead of its own; 14594 when it cannot.
    [[nodiscard]] uint32_t setUFLStates(const FLUFLStateList& list);

    // Same kind, same number of slots, and an equal slot in `other` for
    // each of this state's slots.
    bool equals(const FLFormulaVariableState& other) const;
    // Makes this state's values those of `source` (none: no values and no
    // library states); 14594 when memory runs out, 29331 for a value written
    // in place (FLFormulaVarValue::lendRecord) that its type cannot hold.
    [[nodiscard]] uint32_t copyFrom(const FLFormulaVariableState* source);

    // Hint 2 from a variable: all values go.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Records 55, 57, 58 and 56. A slot whose variable is not among the
    // shared and global variables of `manager` is not stored. 14596 for a
    // value type that holds no block, 29331 for a value written in place
    // that its type cannot hold.
    [[nodiscard]] uint32_t storeRecords(CSRecordArchive& archive, const FLFormulaVariableManager& manager) const;
    // A new state read from records 55 to 58, its slots' variables found by
    // index among the shared and global variables of `manager`. An older
    // state written without the flag word, for a report whose manager has
    // both kinds of variables, is read without values: `valuesDropped` is
    // then true when some variable is used while printing and also before
    // or while reading. 14563 for an index, count, size or kind that does
    // not fit; the state is then deleted.
    [[nodiscard]] static uint32_t load(CSRecordArchive& archive, FLFormulaVariableManager& manager,
        FLFormulaVariableState*& state, bool& valuesDropped);

    // The older archive form, read only: a version word 0x500 or 0x501
    // (else 14598), the kind and the number of slots (words), then per slot
    // the index of its variable among the shared and global variables of
    // `manager` (a short), the count (a word) and the block's entries in
    // the order of record 57, flags bytes always present; from 0x501 on the
    // number of library states (a word) and per state its name, the size as
    // a dword and the bytes. A new state; 14563 for a kind, index, count,
    // size or name that does not fit (the state is then deleted), the
    // archive's status for input that ends early, 14596 when storing.
    static constexpr uint16_t LegacyVersion = 0x500;
    static constexpr uint16_t LegacyLibraryVersion = 0x501;
    [[nodiscard]] static uint32_t loadLegacy(CSArchive& archive, FLFormulaVariableManager& manager,
        FLFormulaVariableState*& state);

protected:
    ~FLFormulaVariableState() override;

private:
    // The state that holds a shared variable's slot: the outermost one.
    FLFormulaVariableState* holderOf(const FLFormulaVariable* variable);
    // This state's slot of `variable`, private to it: a shared one is
    // dropped and an empty one made; none when memory runs out.
    FLFormulaVarValue* ownSlotForWrite(FLFormulaVariable* variable);
    // Holds `value` (one more reference) and watches its variable.
    bool share(FLFormulaVarValue* value);
    void releaseAt(int32_t index);
    [[nodiscard]] uint32_t readSlot(CSRecordArchive& archive, FLFormulaVariableManager& manager);
    [[nodiscard]] uint32_t readLibraryState(CSRecordArchive& archive);
    // A new slot of `variable` holding `block` (none allowed), shared into
    // this state; 14594 when memory runs out.
    [[nodiscard]] uint32_t adoptSlot(FLFormulaVariable* variable, std::unique_ptr<FLVarValueBlock> block,
        uint16_t count);
    // A new library state with a copy of the bytes, held; 14594.
    [[nodiscard]] uint32_t adoptLibraryState(const CString& name, const uint8_t* bytes, uint32_t size);

    // The older archive form.
    [[nodiscard]] uint32_t readLegacySlot(CSArchive& archive, FLFormulaVariableManager& manager);
    [[nodiscard]] uint32_t readLegacyLibraryState(CSArchive& archive);

    FLFormulaStateOwner* m_owner = nullptr;
    FLFormulaVarValueSet m_values;
    // Each slot of m_values by its variable, which has one slot here at
    // most, so that a formula of thousands of variables finds each at once.
    std::unordered_map<const FLFormulaVariable*, FLFormulaVarValue*> m_slots;
    FLUFLStateList m_libraryStates;
};

// A new state of `kind` without references; none when memory is short.
FLFormulaState* CreateFormulaState(int32_t kind);
