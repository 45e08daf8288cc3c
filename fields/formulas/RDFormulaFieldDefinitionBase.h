#pragma once
// What every formula-like field shares: a text in one of the two formula
// syntaxes, the use kind that says what it is for, the flags the compiler
// reports, the fields it refers to and record 118. Report formulas and
// custom functions build on it. Compiling goes through the formula services
// in force (report/FormulaServices.h).
//
// The referenced fields are watched (a field that goes away drops out) and,
// while the formula is in use, each counted as one use. What the compiler
// finds is kept only while the formula is in use: a formula nobody uses
// costs nothing at evaluation time.
#include "foundation/containers/CSObArray.h"
#include "report/formulas/FormulaServices.h"
#include "fields/definitions/RDFieldDefinition.h"

#include <memory>
#include <vector>

class RDFormulaFieldDefinitionBase : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDFormulaFieldDefinitionBase)
public:
    // Formula syntaxes (the use kinds are the interface's).
    static constexpr uint32_t DefaultSyntax = 0;
    static constexpr uint32_t BasicSyntax = 1;

    // Hints the formula sends or hears.
    static constexpr int32_t DestroyedHint = 2;
    static constexpr int32_t ValueLengthChangedHint = 5;
    // Told to the dependants when a formula's text changed (data: the old
    // text, a const CString*).
    static constexpr int32_t TextChangedHint = 10;
    // The evaluation time changed (data: the old time, an int32_t*).
    static constexpr int32_t EvaluationTimeChangedHint = 14;
    static constexpr int32_t DeleteIfPossibleHint = 15;
    static constexpr int32_t ParameterOptionsChangedHint = 1065;
    // Something a formula depends on changed while compiling is suspended.
    static constexpr int32_t DependencyChangedHint = 65535;

    // Special-variable kinds of the selection formula texts.
    static constexpr uint32_t RecordSelectionTextKind = 12;
    static constexpr uint32_t GroupSelectionTextKind = 13;

    static constexpr uint16_t FormulaBaseRecordTag = 118;

    // Result sizes.
    static constexpr uint32_t BooleanLength = 2;
    static constexpr uint32_t NumberLength = 8;

    // Stops watching the fields it refers to.
    ~RDFormulaFieldDefinitionBase() override;

    // The name a use kind gives its formulas, empty when the given name
    // stays; whether the kind may use the Basic syntax; the syntax a new
    // formula of the kind starts with (the designer option for kinds that
    // allow both).
    static const char16_t* fixedNameOfUseKind(uint32_t useKind);
    static bool allowsBasicSyntax(uint32_t useKind);
    static uint32_t defaultSyntaxOfUseKind(uint32_t useKind);
    // Value type of a format formula by the value class of its attribute.
    static int32_t formatResultType(uint32_t formatValueClass);

    bool isFormulaBasedField() const override { return true; }
    // Formulas are listed and sorted by their formula name.
    CString getShortName() const override { return getFormulaName(); }
    // Format formulas only when asked for; otherwise the formula and then,
    // depth first, every field it refers to. A formula met again on its
    // own path (a damaged report) is not walked again.
    void visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;
    // Whether any referenced field, each asked with a fresh copy, or the
    // formula itself is in `set`.
    bool referencesAnyOf(RDFieldDefinitionSet set) const override;

    // From the four evaluation flags: none set, constant; only the record
    // flag, recurring; any of the other three, printed.
    bool isBeforeReadingRecords() const override;
    bool isWhileReadingRecords() const override;
    bool isWhilePrintingRecords() const override;
    // A referenced field's news. Hint 2 (or 15) on a search formula empties
    // and recompiles it; hint 2 drops every occurrence of the sender with
    // its uses and the code. Other hints from referenced fields recompile
    // (1065 as a parameter recompile), except 10, which drops the code, and
    // 1066, which changes nothing; while compiling is suspended they only
    // drop the code and pass hint 65535 on. Alert formulas pass what they
    // heard on to their dependants.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // The first use compiles unless compiling is suspended, and counts the
    // fields already referenced.
    void addUse() override;
    // The last use drops everything compiled: references, registrations
    // and code.
    void releaseUse() override;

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
    // Format formulas: the field whose value they format and the object
    // whose format holds them; neither is counted.
    RDFieldDefinition* getCurrentField() const { return m_currentField; }
    void setCurrentField(RDFieldDefinition* field) { m_currentField = field; }
    CSObject* getOwnerObject() const { return m_ownerObject; }
    void setOwnerObject(CSObject* owner) { m_ownerObject = owner; }

    // The fields the formula refers to, in order.
    int32_t getNReferencedFields() const override { return m_referencedFields.getSize(); }
    RDFieldDefinition* getReferencedField(int32_t index) const override
    {
        return static_cast<RDFieldDefinition*>(m_referencedFields.getAt(index));
    }
    bool refersTo(const CSObject* field) const { return field && m_referencedFields.find(field) >= 0; }
    // Replaces the referenced fields (duplicates and nulls left out); false
    // when the list cannot grow. While the formula is in use each new field
    // gets its use before the old ones are released.
    bool setReferencedFields(const CSObjectArray& fields);

    // The stored flags the compiler reports.
    uint16_t usesRecordData = 0;
    uint16_t usesSummaries = 0;
    uint16_t usesRunningTotals = 0;
    uint16_t usesPrintTimeData = 0;
    uint16_t compilerFlagA = 0;
    uint16_t compilerFlagB = 0;
    uint16_t compilerFlagC = 0;
    uint16_t stringComparison = 0;
    uint16_t compilerFlagE = 0;
    uint16_t compilerFlagF = 0;
    uint16_t referencesSharedVariable = 0;
    uint16_t referencesGlobalVariable = 0;
    uint16_t usesTotalPageCount = 0;
    uint16_t spareFlag = 0;
    // Set only while the formula recompiles for a parameter's new options.
    uint16_t recompilingForParameters = 0;
    uint16_t refersToPrintTimeField = 0;
    uint16_t sharedOrGlobalVariableAssigned = 0;
    uint16_t sharedVariableAssigned = 0;
    // The formula rewrites the record values it is computed from, so
    // saved records must be read again after it ran (nothing compiled
    // sets it; the report does).
    uint16_t rewritesRecurringValues = 0;

    // Null field values: 1 when the formula reads each as the default of
    // the field's type (0, the empty text, false) instead of stopping with
    // no value. Kept in memory only: the report's records hold no field
    // for it.
    uint16_t convertNullsToDefaults = 0;

    // Each evaluation-flag setter, and the memo one, announces a changed
    // evaluation time with hint 14 and the old time.
    void setUsesRecordData(uint16_t flag) { setTimeFlag(usesRecordData, flag); }
    void setUsesSummaries(uint16_t flag) { setTimeFlag(usesSummaries, flag); }
    void setUsesRunningTotals(uint16_t flag) { setTimeFlag(usesRunningTotals, flag); }
    void setUsesPrintTimeData(uint16_t flag) { setTimeFlag(usesPrintTimeData, flag); }
    uint16_t getSummarizesMemoField() const { return m_summarizesMemoField; }
    void setSummarizesMemoField(uint16_t flag) { setTimeFlag(m_summarizesMemoField, flag); }

    // Keeps the old length as the previous value length and, when it
    // changed, tells the dependants (hint 5 with it, a uint32_t*).
    void setValueLength(uint32_t length);
    uint32_t getPreviousValueLength() const { return m_previousValueLength; }

    bool getUsesUserFunctions() const { return m_usesUserFunctions != 0; }
    // Set only while the formula is in use; a change is counted by the
    // user function manager.
    void setUsesUserFunctions(uint16_t flag);
    const std::vector<uint16_t>& getUserFunctionIds() const { return m_userFunctionIds; }

    // The formula variables of the last compile: a use of each, kept only
    // while the formula is in use (not stored in the records).
    int32_t getNReferencedVariables() const { return static_cast<int32_t>(m_referencedVariables.size()); }
    // The index must be valid.
    const FormulaVariableUse& getReferencedVariable(int32_t index) const
    {
        return *m_referencedVariables[static_cast<size_t>(index)];
    }
    const FormulaVariableUses& getReferencedVariables() const { return m_referencedVariables; }
    // The names of the variables of the last successful compile, a custom
    // function's arguments and locals among them.
    const std::vector<CString>& getReferencedVariableNames() const { return m_referencedVariableNames; }
    // Takes `variables` while the formula is in use (else none); the new
    // uses are taken, and counted at the formula's evaluation time, before
    // the old ones go. A change of evaluation time moves the counts.
    void setReferencedVariables(FormulaVariableUses variables);
    // Takes `ids` while the formula is in use (else none), telling the user
    // function manager of each new one before each old one goes.
    void setUserFunctionIds(std::vector<uint16_t> ids);

    // Whether the code slot means anything, and the code itself (none for
    // an empty formula). A new code while the formula is not in use is
    // dropped at once; every new code drops the last value.
    bool hasCode() const { return m_hasCode != 0; }
    const std::vector<uint8_t>* getCode() const { return m_code.get(); }
    void setCode(std::unique_ptr<std::vector<uint8_t>> code);
    const std::vector<uint8_t>* getLastValue() const { return m_lastValue.get(); }
    void setLastValue(std::unique_ptr<std::vector<uint8_t>> value) { m_lastValue = std::move(value); }

    // True when nothing but its fields decides the formula's value: no
    // shared or global variable assigned or referenced, no user-library
    // function, compilerFlagB clear.
    bool dependsOnlyOnFields() const;
    // Whether a referenced special field is the record selection text, and
    // whether one is the group selection text.
    void refersToSelectionFormulaText(bool& recordFlag, bool& groupFlag) const;
    bool usesRunningTotal() const override { return usesRunningTotals != 0; }
    bool comparesStrings() const override { return stringComparison != 0; }
    bool assignsSharedOrGlobalAtPrintTime() const override
    {
        return isWhilePrintingRecords() && sharedOrGlobalVariableAssigned != 0;
    }
    bool assignsSharedVariable() const override { return sharedVariableAssigned != 0; }
    bool referencesSharedVariables() const override { return referencesSharedVariable != 0; }
    bool assignsSharedOrGlobalVariable() const override { return sharedOrGlobalVariableAssigned != 0; }
    bool hasRewriteFlag() const override { return rewritesRecurringValues != 0; }
    // Whether a referenced field uses a database field only once.
    bool usesDatabaseFieldOnlyOnce() const override;
    // Report formulas and the kinds from 14 on.
    bool reportsFieldDataChanges() const override
    {
        return m_useKind == ReportFormula || m_useKind >= OtherSelectionTextFormula;
    }

    uint32_t getUseKind() const override { return m_useKind; }
    // For a converted report's formula, whose definition names its use.
    void setUseKind(uint32_t useKind) { m_useKind = useKind; }
    const CString& getFormulaText() const override { return m_text; }
    uint32_t getSyntax() const override { return m_syntax; }
    // A new text or syntax drops the code and tells the dependants (hint
    // 10 with the old text); it does not compile.
    void setFormulaText(const CString& text, uint32_t syntax) override;
    // Compiles the current text through the entry of the use kind and
    // stores what the compiler found; 0, or the compiler's failure,
    // reported. Asked for explicitly it compiles even while the field
    // manager suspends compiling (the report definition compiles its
    // formulas at the end of a change that way).
    [[nodiscard]] uint32_t compile() override;
    // What a use or a change sets off: while compiling is suspended only
    // the code is dropped (0), else compile.
    [[nodiscard]] uint32_t compileWhenAllowed();
    bool isCompiled() const override { return m_compiled != 0; }
    // Drops the compiled state.
    virtual void invalidateCode();

protected:
    // A formula of `useKind` named by the use-kind table: format formulas
    // by `attribute`, kinds with a fixed name by it, else `name`; its
    // value type and length follow the kind.
    RDFormulaFieldDefinitionBase(RDFieldManager* manager, const CString& name, uint32_t useKind,
        uint32_t formatValueClass = 0, const CString& attribute = CString(), RDFieldDefinition* currentField = nullptr,
        CSObject* ownerObject = nullptr);

    // Compiles the text and stores the results; kinds that the compiler
    // must tell more about override it.
    virtual FormulaCompileResult compileText();
    // Stores a successful compile in order: compiled, flags, the two
    // adjustments, the class's own results (storeClassResults), code,
    // assignment flags, value type and length, references.
    void storeCompilation(FormulaCompilation& compilation);
    // The results a subclass keeps of its own, stored after the flags.
    virtual void storeClassResults(FormulaCompilation&) {}
    // Drops what the last use leaves behind; the subclass's own part.
    virtual void releaseLastUse() {}
    // Whether a removal or compile may happen now: a manager that is not
    // suspending compilation.
    bool canCompileNow() const;
    // The legacy form up to the referenced fields: the base part, version
    // 0x500, text, use kind and format value class (shorts), five flags and
    // the referenced fields as an object array (written empty, for the
    // compiler to find again). The syntax becomes 0 on loading.
    [[nodiscard]] uint32_t serializeFormulaBase(CSArchive& archive);

private:
    // Reads record 118 with `references` null (resolved at once) or not.
    [[nodiscard]] uint32_t readFormulaBaseRecord(CSRecordArchive& archive, uint32_t& counter,
        RDFieldDefinitionReferenceList* references);
    void setTimeFlag(uint16_t& flag, uint16_t value);
    // Unregisters from every referenced field and, while counted, releases
    // its use; the set is emptied.
    void releaseReferencedFields(bool counted);
    FormulaCompileEntry compileEntry() const;
    // The engines of the report's formula interface, whose user function
    // manager counts the library functions of formulas in use; none
    // outside a report.
    FormulaEngines* userFunctionEngines() const;

    uint32_t m_useKind;
    CString m_text;
    uint32_t m_syntax = 0;
    uint32_t m_spareValue = 0;
    uint32_t m_formatValueClass = 0;
    RDFieldDefinition* m_currentField = nullptr;
    CSObject* m_ownerObject = nullptr;
    uint16_t m_compiled = 0;
    uint16_t m_summarizesMemoField = 0;
    uint16_t m_usesUserFunctions = 0;
    uint16_t m_hasCode = 1;
    uint32_t m_previousValueLength = 0;
    CSObjectArray m_referencedFields;
    std::vector<uint16_t> m_userFunctionIds;
    FormulaVariableUses m_referencedVariables;
    std::vector<CString> m_referencedVariableNames;
    std::unique_ptr<std::vector<uint8_t>> m_code;
    std::unique_ptr<std::vector<uint8_t>> m_lastValue;
    // Set while the formula is walked, so that a cycle ends.
    mutable bool m_walking = false;
};
