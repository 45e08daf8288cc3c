#pragma once
// What every formula-like field shares: a text in one of the two formula
// syntaxes, the use kind that says what it is for, the flags the compiler
// reports, the fields it refers to and record 118. Report formulas and
// custom functions build on it. Compiling goes through the formula services
// in force (report/FormulaServices.h).
//
// The referenced fields are kept with the formula as read, watched (a field
// that goes away drops out) but not counted: uses of referenced fields are
// the compiler's business.
#include "foundation/CSObArray.h"
#include "report/FormulaServices.h"
#include "report/RDFieldDefinition.h"

class RDFormulaFieldDefinitionBase : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDFormulaFieldDefinitionBase)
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
    static constexpr uint32_t CustomFunction = 11;
    static constexpr uint32_t AlertCondition = 12;
    static constexpr uint32_t AlertMessage = 13;

    // Told to the dependants when a formula's text changed.
    static constexpr int32_t TextChangedHint = 10;

    static constexpr uint16_t FormulaBaseRecordTag = 118;

    // Stops watching the fields it refers to.
    ~RDFormulaFieldDefinitionBase() override;

    // From the four evaluation flags: none set, constant; only the record
    // flag, recurring; any of the other three, printed.
    bool isBeforeReadingRecords() const override;
    bool isWhileReadingRecords() const override;
    bool isWhilePrintingRecords() const override;
    // Hint 2 from a referenced field: every occurrence of it drops out and
    // the code with it; hint 10 from one drops the code.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Record 118: record 113, the referenced fields by name, the text, use
    // kind, format value class, seven flags, syntax, spare value.
    [[nodiscard]] uint32_t storeFormulaBaseRecord(CSRecordArchive& archive);
    // Finds and reads record 118 (stop tag 101), resolving the references
    // at once through the field manager; syntax and spare value are 0 when
    // the record ends before them. The record's bytes go to `counter`.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& counter) override;
    // The same, the references queued in `references` with this formula as
    // owner, to be resolved later through resolveReferences.
    [[nodiscard]] uint32_t loadRecordDeferred(CSRecordArchive& archive, uint32_t& counter,
        RDFieldDefinitionReferenceList& references);
    // The queued references in order; those of index 65535 are skipped,
    // one that names no field gives 14598. The found fields become the
    // referenced fields.
    [[nodiscard]] uint32_t resolveReferences(const RDFieldDefinitionReferenceList& references) override;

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
    bool refersTo(const CSObject* field) const { return field && m_referencedFields.find(field) >= 0; }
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

    uint32_t getUseKind() const { return m_useKind; }
    const CString& getFormulaText() const { return m_text; }
    uint32_t getSyntax() const { return m_syntax; }
    // A new text or syntax drops the compiled state.
    void setFormulaText(const CString& text, uint32_t syntax);
    // Compiles the current text; the compiler's first failure, reported.
    [[nodiscard]] uint32_t compile();
    bool isCompiled() const { return m_compiled != 0; }
    // Drops the compiled state.
    virtual void invalidateCode();

protected:
    RDFormulaFieldDefinitionBase(RDFieldManager* manager, const CString& name, uint32_t useKind);

    // Hands the text to the formula services; kinds that the compiler must
    // tell more about override it.
    virtual FormulaCompileResult compileText();
    // The legacy form up to the referenced fields: the base part, version
    // 0x500, text, use kind and format value class (shorts), five flags and
    // the referenced fields as an object array (written empty, for the
    // compiler to find again). The syntax becomes 0 on loading.
    [[nodiscard]] uint32_t serializeFormulaBase(CSArchive& archive);

private:
    // Reads record 118 with `references` null (resolved at once) or not.
    [[nodiscard]] uint32_t readFormulaBaseRecord(CSRecordArchive& archive, uint32_t& counter,
        RDFieldDefinitionReferenceList* references);
    void releaseReferencedFields();

    uint32_t m_useKind;
    CString m_text;
    uint32_t m_syntax = 0;
    uint32_t m_spareValue = 0;
    uint32_t m_formatValueClass = 0;
    uint16_t m_compiled = 0;
    CSObjectArray m_referencedFields;
};
