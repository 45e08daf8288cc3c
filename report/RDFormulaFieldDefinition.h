#pragma once
// A formula field: the formula base (report/RDFormulaFieldDefinitionBase.h)
// with two more compiler flags, the "@" of its formula name and its own
// records. Record 119 nests record 118 and adds the two flags.
#include "report/RDFormulaFieldDefinitionBase.h"

class RDFormulaFieldDefinition : public RDFormulaFieldDefinitionBase {
    DECLARE_DYNAMIC(RDFormulaFieldDefinition)
public:
    static constexpr uint16_t RecordTag = 119;

    // A report formula without manager or name, the one a reader fills.
    RDFormulaFieldDefinition();
    RDFormulaFieldDefinition(RDFieldManager* manager, const CString& name, uint32_t useKind);

    // A new formula read from record 119 with its references resolved at
    // once, or queued in `references` (the deferred twin); 14594 when it
    // cannot be made, else the reader's status (the formula is then
    // deleted). The formula is not added to the field manager.
    [[nodiscard]] static uint32_t createFormulaFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDFormulaFieldDefinition*& formula);
    [[nodiscard]] static uint32_t createFormulaFromArchiveDeferred(CSRecordArchive& archive,
        RDFieldManager* manager, RDFormulaFieldDefinition*& formula, RDFieldDefinitionReferenceList& references);

    bool isFormulaField() const override { return true; }

    // Record 119: record 118, compilerFlagJ, sharedVariableAssigned.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Record 119 read with `manager` as the formula's field manager; the two
    // flags after record 118 only while the record holds more.
    [[nodiscard]] uint32_t loadFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager, uint32_t& counter);
    [[nodiscard]] uint32_t loadFormulaRecordDeferred(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& references);
    // Legacy form: the formula base's legacy part and a closing version
    // 0x500; 14598 for another version. Snapshots of editing commands write
    // it too, with no referenced fields.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Kind, name, text, then syntax, use kind, format value class,
    // compilerFlagJ, sharedVariableAssigned and the spare value as words.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

    // The stored flags the compiler reports for this class.
    uint16_t compilerFlagJ = 0;
    uint16_t sharedVariableAssigned = 0;

protected:
    const char16_t* formulaNamePrefix() const override { return u"@"; }

private:
    // Reads record 119 around record 118, read at once (`references`
    // null) or deferred.
    [[nodiscard]] uint32_t readFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager, uint32_t& counter,
        RDFieldDefinitionReferenceList* references);
};
