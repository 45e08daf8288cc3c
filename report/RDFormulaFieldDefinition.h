#pragma once
// A formula field: a text in one of the two formula syntaxes and the use
// kind that says what the formula is for. Compiling goes through the
// formula services in force (report/FormulaServices.h).
//
// Record 118 holds the formula's own fields after the base record, with the
// fields it refers to as references by name; record 119 nests it and adds
// two compiler flags. The referenced fields are kept with the formula as
// read, watched (a field that goes away drops out) but not counted: uses of
// referenced fields are the compiler's business.
#include "foundation/CSObArray.h"
#include "report/RDFieldDefinition.h"

class RDFormulaFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDFormulaFieldDefinition)
public:
    // Use kinds.
    static constexpr uint32_t ReportFormula = 0;
    static constexpr uint32_t RecordSelection = 1;
    static constexpr uint32_t GroupSelection = 2;
    static constexpr uint32_t RecordSearch = 3;
    static constexpr uint32_t GroupSearch = 4;
    static constexpr uint32_t GroupOrder = 5;
    static constexpr uint32_t GroupNameFormula = 9;
    static constexpr uint32_t ViewTimeSelection = 10;
    static constexpr uint32_t AlertCondition = 12;
    static constexpr uint32_t AlertMessage = 13;

    static constexpr uint16_t FormulaBaseRecordTag = 118;
    static constexpr uint16_t RecordTag = 119;

    // A report formula without manager or name, the one a reader fills.
    RDFormulaFieldDefinition();
    RDFormulaFieldDefinition(RDFieldManager* manager, const CString& name, uint32_t useKind);
    // Stops watching the fields it refers to.
    ~RDFormulaFieldDefinition() override;

    // A new formula read from record 119 with its references resolved at
    // once, or queued in `references` (the deferred twin); 14594 when it
    // cannot be made, else the reader's status (the formula is then
    // deleted). The formula is not added to the field manager.
    [[nodiscard]] static uint32_t createFormulaFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDFormulaFieldDefinition*& formula);
    [[nodiscard]] static uint32_t createFormulaFromArchiveDeferred(CSRecordArchive& archive,
        RDFieldManager* manager, RDFormulaFieldDefinition*& formula, RDFieldDefinitionReferenceList& references);

    bool isFormulaField() const override { return true; }
    // From the four evaluation flags: none set, constant; only the record
    // flag, recurring; any of the other three, printed.
    bool isBeforeReadingRecords() const override;
    bool isWhileReadingRecords() const override;
    bool isWhilePrintingRecords() const override;
    // Hint 2 from a referenced field: every occurrence of it drops out.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Record 119: record 118, compilerFlagJ, sharedVariableAssigned.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Record 118 alone: record 113, the referenced fields by name, the
    // text, use kind, format value class, seven flags, syntax, spare value.
    [[nodiscard]] uint32_t storeFormulaBaseRecord(CSRecordArchive& archive);
    // Finds and reads record 118 (stop tag 101), resolving the references
    // at once through the field manager; syntax and spare value are 0 when
    // the record ends before them. The record's bytes go to `counter`.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& counter) override;
    // The same, the references queued in `references` with this formula as
    // owner, to be resolved later through resolveReferences.
    [[nodiscard]] uint32_t loadRecordDeferred(CSRecordArchive& archive, uint32_t& counter,
        RDFieldDefinitionReferenceList& references);
    // Record 119 read with `manager` as the formula's field manager; the two
    // flags after record 118 only while the record holds more.
    [[nodiscard]] uint32_t loadFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager, uint32_t& counter);
    [[nodiscard]] uint32_t loadFormulaRecordDeferred(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& references);
    // The queued references in order; those of index 65535 are skipped,
    // one that names no field gives 14598. The found fields become the
    // referenced fields.
    [[nodiscard]] uint32_t resolveReferences(const RDFieldDefinitionReferenceList& references) override;
    // Legacy form: the base part, version 0x500, text, use kind and format
    // value class (shorts), five flags, the referenced fields as an object
    // array, and a closing version 0x500; 14598 for another version. The
    // syntax becomes 0. Snapshots of editing commands write it too, with no
    // referenced fields.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Kind, name, text, then syntax, use kind, format value class,
    // compilerFlagJ, sharedVariableAssigned and the spare value as words.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

    uint32_t getFormatValueClass() const { return m_formatValueClass; }
    void setFormatValueClass(uint32_t valueClass) { m_formatValueClass = valueClass; }
    uint32_t getSpareValue() const { return m_spareValue; }
    void setSpareValue(uint32_t value) { m_spareValue = value; }

    // The fields the formula refers to, in order, each once.
    int32_t getNReferencedFields() const { return m_referencedFields.getSize(); }
    RDFieldDefinition* getReferencedField(int32_t index) const
    {
        return static_cast<RDFieldDefinition*>(m_referencedFields.getAt(index));
    }
    // Replaces the referenced fields (duplicates and nulls left out); false
    // when the list cannot grow.
    bool setReferencedFields(const CSObjectArray& fields);

    // The stored flags the compiler reports.
    uint16_t usesRecordData = 0;
    uint16_t usesSummaries = 0;
    uint16_t usesRunningTotals = 0;
    uint16_t usesPrintTimeData = 0;
    uint16_t compilerFlagC = 0;
    uint16_t stringComparison = 0;
    uint16_t sharedOrGlobalVariableAssigned = 0;
    uint16_t compilerFlagJ = 0;
    uint16_t sharedVariableAssigned = 0;

    uint32_t getUseKind() const { return m_useKind; }
    const CString& getFormulaText() const { return m_text; }
    uint32_t getSyntax() const { return m_syntax; }
    // A new text drops the compiled state.
    void setFormulaText(const CString& text, uint32_t syntax);
    // Compiles the current text; the compiler's first failure, reported.
    [[nodiscard]] uint32_t compile();
    bool isCompiled() const { return m_compiled != 0; }

protected:
    const char16_t* formulaNamePrefix() const override { return u"@"; }

private:
    // Reads record 118 with `references` null (resolved at once) or not.
    [[nodiscard]] uint32_t readFormulaBaseRecord(CSRecordArchive& archive, uint32_t& counter,
        RDFieldDefinitionReferenceList* references);
    // Reads record 119 around readFormulaBaseRecord.
    [[nodiscard]] uint32_t readFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager, uint32_t& counter,
        RDFieldDefinitionReferenceList* references);
    void releaseReferencedFields();
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive);

    uint32_t m_useKind;
    CString m_text;
    uint32_t m_syntax = 0;
    uint32_t m_spareValue = 0;
    uint32_t m_formatValueClass = 0;
    uint16_t m_compiled = 0;
    CSObjectArray m_referencedFields;
};
