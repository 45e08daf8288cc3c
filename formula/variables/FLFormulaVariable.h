#pragma once
// One variable that formulas declare: its name, value type and scope, the
// formula that owns a local one, and how many formulas use or hold it. The
// values live apart, in formula states, which register as the variable's
// dependants and hear hint 2 when it is deleted.
//
// Record 280 (version 0x700): the name, the value type and the scope, the
// last two as packed words. The legacy form is a version word 0x500, the
// manager as an object reference, the name and the value type as a word.
#include "formula/types/FLValueType.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class FLFormulaVariableManager;
class RDFieldDefinitionInterface;

namespace FLVariableScope {
constexpr uint32_t Shared = 0;
constexpr uint32_t Global = 1;
constexpr uint32_t Local = 2;
} // namespace FLVariableScope

class FLFormulaVariable : public CSObjectWithDependencies {
    DECLARE_SERIAL(FLFormulaVariable)
public:
    static constexpr uint16_t RecordTag = 280;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t LegacyVersion = 0x500;
    // Told to the dependants as the variable goes.
    static constexpr int32_t DestroyedHint = 2;

    // For the legacy reading: no manager, no name, no type, global.
    FLFormulaVariable();
    // `owner` is kept only for a local variable.
    FLFormulaVariable(FLFormulaVariableManager* manager, const CString& name, FLValueType valueType, uint32_t scope,
        const RDFieldDefinitionInterface* owner);
    // Tells the dependants (hint 2) before it goes.
    ~FLFormulaVariable() override;
    FLFormulaVariable(const FLFormulaVariable&) = delete;
    FLFormulaVariable& operator=(const FLFormulaVariable&) = delete;

    FLFormulaVariableManager* getManager() const { return m_manager; }
    void setManager(FLFormulaVariableManager* manager) { m_manager = manager; }
    const CString& getName() const { return m_name; }
    FLValueType getValueType() const { return m_valueType; }
    // The compiler settles a type not known at the declaration.
    void setValueType(FLValueType valueType) { m_valueType = valueType; }
    uint32_t getScope() const { return m_scope; }
    bool isShared() const { return m_scope == FLVariableScope::Shared; }
    bool isLocal() const { return m_scope == FLVariableScope::Local; }
    const RDFieldDefinitionInterface* getOwner() const { return m_owner; }

    uint16_t getUsedBeforeReading() const { return m_usedBeforeReading; }
    uint16_t getUsedWhileReading() const { return m_usedWhileReading; }
    uint16_t getUsedWhilePrinting() const { return m_usedWhilePrinting; }
    uint16_t getUseCount() const { return m_useCount; }
    uint16_t getHoldCount() const { return m_holdCount; }

    // Counts never go below 0. A release that leaves both counts at 0 has
    // the manager delete the variable: the caller must not touch it again.
    void addUse();
    void releaseUse();
    void addHold();
    void releaseHold();
    // One more (`up`) or one less referencing formula evaluated at that
    // time.
    void adjustUseCountBeforeReading(bool up);
    void adjustUseCountWhileReading(bool up);
    void adjustUseCountWhilePrinting(bool up);

    // Record 280.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads the fields of record 280 (its header already read): scope 1
    // when the record ends before it. 14563 for a value type outside 1 to
    // 27 or a scope other than shared or global.
    [[nodiscard]] uint32_t readRecordFields(CSRecordArchive& archive);
    // Legacy load; 14596 when storing, 14598 for another version word.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    void removeWhenUnused();

    FLFormulaVariableManager* m_manager = nullptr;
    CString m_name;
    FLValueType m_valueType = FLType::None;
    uint32_t m_scope = FLVariableScope::Global;
    const RDFieldDefinitionInterface* m_owner = nullptr;
    uint16_t m_usedBeforeReading = 0;
    uint16_t m_usedWhileReading = 0;
    uint16_t m_usedWhilePrinting = 0;
    uint16_t m_useCount = 0;
    uint16_t m_holdCount = 0;
};
