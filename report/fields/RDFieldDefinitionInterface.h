#pragma once
// A field definition as the report structure sees it: its kind, names,
// value type, evaluation time, counts and the references it passes on, and
// what the report asks of the kinds it keeps itself (its selection,
// condition and group formulas, the summaries of its groups, the group name
// fields). Every field definition derives from it; the field definitions
// subsystem implements it, and the report never includes that subsystem.
// Operations of one kind answer a neutral value (none, 0, empty) for every
// other kind.
#include "foundation/automation/CSObjectWithProxy.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDAreaPair;
class RDFieldDefinition;
class RDFieldManagerInterface;
class RDFieldReferenceVisitor;
class RDReportDefinition;
struct RDSummaryKey;

class RDFieldDefinitionInterface : public CSObjectWithProxy {
    DECLARE_DYNAMIC(RDFieldDefinitionInterface)
public:
    // Field kinds (getFieldKind).
    static constexpr int32_t NoKind = -1;
    static constexpr int32_t DatabaseKind = 0;
    static constexpr int32_t FormulaKind = 1;
    static constexpr int32_t SummaryKind = 2;
    static constexpr int32_t SpecialVarKind = 3;
    static constexpr int32_t GroupNameKind = 4;
    static constexpr int32_t ParameterKind = 5;
    static constexpr int32_t OlapDimensionKind = 6;
    static constexpr int32_t OlapGenerationKind = 7;
    static constexpr int32_t OlapGridSummaryKind = 8;
    static constexpr int32_t RunningTotalKind = 9;
    static constexpr int32_t SQLExpressionKind = 10;
    static constexpr int32_t CustomFunctionKind = 11;
    static constexpr int32_t KindCount = 12;

    // Internal value types.
    static constexpr int32_t NumberType = 6;
    static constexpr int32_t CurrencyType = 7;
    static constexpr int32_t BooleanType = 8;
    static constexpr int32_t DateType = 9;
    static constexpr int32_t TimeType = 10;
    static constexpr int32_t StringType = 11;
    static constexpr int32_t TransientMemoType = 12;
    static constexpr int32_t PersistentMemoType = 13;
    static constexpr int32_t BlobType = 14;
    static constexpr int32_t DateTimeType = 15;
    static constexpr int32_t BitmapType = 20;
    static constexpr int32_t ChartType = 24;

    // Hints to dependants: the value type changed (data: the old type, an
    // int32_t), the value length changed (data: the old length, a
    // uint32_t), and the field's description changed.
    static constexpr int32_t ValueTypeChangedHint = 4;
    static constexpr int32_t ValueLengthChangedHint = 5;
    static constexpr int32_t DescriptionChangedHint = 1066;

    // Use kinds of formulas (getUseKind).
    static constexpr uint32_t ReportFormula = 0;
    static constexpr uint32_t RecordSelection = 1;
    static constexpr uint32_t GroupSelection = 2;
    static constexpr uint32_t RecordSearch = 3;
    static constexpr uint32_t GroupSearch = 4;
    static constexpr uint32_t GroupOrder = 5;
    static constexpr uint32_t FormatFormula = 6;
    static constexpr uint32_t SelectionTextFormula = 7;
    static constexpr uint32_t RunningTotalCondition = 8;
    static constexpr uint32_t GroupNameFormula = 9;
    static constexpr uint32_t ViewTimeSelection = 10;
    static constexpr uint32_t CustomFunction = 11;
    static constexpr uint32_t AlertCondition = 12;
    static constexpr uint32_t AlertMessage = 13;
    static constexpr uint32_t OtherSelectionTextFormula = 14;
    static constexpr uint32_t UseKindCount = 15;

    ~RDFieldDefinitionInterface() override = default;

    // Kind tests; getFieldKind asks them in the order of the kind numbers'
    // precedence and answers the first that holds.
    virtual bool isDatabaseField() const { return false; }
    // Formulas and custom functions: fields defined by formula text.
    virtual bool isFormulaBasedField() const { return false; }
    virtual bool isFormulaField() const { return false; }
    virtual bool isCustomFunctionField() const { return false; }
    virtual bool isSummaryField() const { return false; }
    virtual bool isRunningTotalField() const { return false; }
    virtual bool isSpecialVarField() const { return false; }
    virtual bool isGroupNameField() const { return false; }
    virtual bool isParameterField() const { return false; }
    virtual bool isOlapDimensionField() const { return false; }
    virtual bool isOlapGenerationField() const { return false; }
    virtual bool isOlapGridSummaryField() const { return false; }
    // Whether the field's value depends on a running total.
    virtual bool usesRunningTotal() const { return false; }
    // Carried for the kind numbering; no kind answers yes.
    virtual bool isReservedKind() const { return false; }
    virtual bool isSQLExpressionField() const { return false; }
    int32_t getFieldKind() const;
    // `field` when it is of `kind`, else none.
    static RDFieldDefinitionInterface* ofKind(RDFieldDefinitionInterface* field, int32_t kind)
    {
        return field && field->getFieldKind() == kind ? field : nullptr;
    }
    static const RDFieldDefinitionInterface* ofKind(const RDFieldDefinitionInterface* field, int32_t kind)
    {
        return field && field->getFieldKind() == kind ? field : nullptr;
    }

    // When the field's value is known: before records are read (constant
    // for the whole report), while they are read (recurring) or while pages
    // are printed.
    virtual bool isBeforeReadingRecords() const { return false; }
    // A parameter made for a subreport link; no other field is.
    virtual bool isCreatedForLink() const { return false; }
    virtual bool isWhileReadingRecords() const { return false; }
    virtual bool isWhilePrintingRecords() const { return false; }
    // 0, 1 or 2 for the first of the three tests that holds, in that order;
    // -1 when none does. In line: every record value read asks it.
    int32_t getEvaluationTime() const
    {
        if (isBeforeReadingRecords())
            return 0;
        if (isWhileReadingRecords())
            return 1;
        if (isWhilePrintingRecords())
            return 2;
        return -1;
    }

    virtual int32_t getValueType() const = 0;
    // In bytes; for strings twice the number of characters.
    virtual uint32_t getValueLength() const = 0;
    bool isNumericField() const;
    bool isMemoField() const;
    bool isBlobField() const;
    bool isBlobOrGraphicField() const;

    // The use count (places that make the field part of the report) and
    // the hold count (places that only point to it).
    virtual uint16_t getUseCount() const = 0;
    virtual uint16_t getHoldCount() const = 0;
    virtual void addUse() = 0;
    virtual void releaseUse() = 0;
    virtual void addHold() = 0;
    virtual void releaseHold() = 0;

    // The kind's plain name (a formula's without "@").
    virtual const CString& getName() const = 0;
    virtual void setName(const CString& name) = 0;
    // The name written in formulas, with the kind's prefix, without braces.
    virtual CString getFormulaName() const = 0;
    // The formula name in braces; empty for an empty name.
    virtual CString getFormulaForm() const = 0;
    virtual CString getShortName() const = 0;
    // The name shown to the user; `withDescription` asks a kind that has a
    // description to add it.
    virtual CString getLongName(bool withDescription) const = 0;
    CString getLongName() const { return getLongName(false); }

    // The manager that owns the field; none for a field of no report.
    virtual RDFieldManagerInterface* getFieldManagerInterface() const = 0;
    // The manager's report definition; none without a manager.
    RDReportDefinition* getReportDefinition() const;
    // The field definition this interface belongs to.
    virtual RDFieldDefinition* asFieldDefinition() = 0;
    const RDFieldDefinition* asFieldDefinition() const
    {
        return const_cast<RDFieldDefinitionInterface*>(this)->asFieldDefinition();
    }

    // Hands the field to `visitor`; with `printTimeFormulasOnly` only a
    // formula evaluated while printing. Kinds that refer to other fields
    // pass the visit on to them with the same arguments.
    virtual void visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) = 0;

    // A format change meant for every format that reaches the definition
    // through the objects that refer to it (four values the change's owner
    // gives); the kinds here keep no formats of their own to change.
    virtual void applyToAllFormats(uint32_t, uint32_t, uint32_t, uint32_t) {}

    // Told before and after the definition renames the field (running
    // totals); other kinds have nothing to hold over a rename.
    virtual void renameStarting() {}
    virtual void renameEnded() {}

    // Formulas (and every kind defined by formula text).
    virtual uint32_t getUseKind() const { return ReportFormula; }
    virtual const CString& getFormulaText() const;
    virtual uint32_t getSyntax() const { return 0; }
    // A new text or syntax drops the code and tells the dependants; it does
    // not compile. Nothing for kinds without text.
    virtual void setFormulaText(const CString& text, uint32_t syntax);
    // Compiles the text; 14596 for kinds without text.
    [[nodiscard]] virtual uint32_t compile();
    // A new formula like this one, result type included, made by its field
    // manager with one use; none for kinds without such a copy.
    virtual RDFieldDefinitionInterface* duplicateFormula() const { return nullptr; }
    virtual bool isCompiled() const { return false; }
    // The fields the compiled text refers to.
    virtual int32_t getNReferencedFields() const { return 0; }
    virtual RDFieldDefinitionInterface* getReferencedField(int32_t index) const;
    // Whether the text assigns a shared or global variable (only one
    // evaluated while printing, for the first), and whether it assigns a
    // shared one.
    virtual bool assignsSharedOrGlobalVariable() const { return false; }
    virtual bool assignsSharedOrGlobalAtPrintTime() const { return false; }
    virtual bool assignsSharedVariable() const { return false; }
    // A formula that rewrites the record values it is computed from.
    virtual bool hasRewriteFlag() const { return false; }
    // A formula that reads or writes a variable of the shared scope.
    virtual bool referencesSharedVariables() const { return false; }

    // Whether an SQL expression field was resolved against the database,
    // and resolving it; other kinds need nothing of the database.
    virtual bool isResolved() const { return true; }
    [[nodiscard]] virtual uint32_t resolveAgainstDatabase() { return 0; }

    // Summaries: the area pair whose group they total (none: the report or
    // a grid), the number of that group (-1 for none), and whether the
    // summary is the one `key` describes.
    virtual RDAreaPair* getAreaPair() const { return nullptr; }
    virtual int32_t getGroupNumberOfSummary() const { return -1; }
    virtual bool hasSummaryKey(const RDSummaryKey& key) const;

    // Group name fields: the group number within their grid kind, and the
    // custom name formula a group gives them.
    virtual int32_t getGroupNumberOfName() const { return -1; }
    virtual void setGridIdentity(int32_t gridKind, uint16_t groupNumber);
    virtual void setCustomNameFormula(RDFieldDefinitionInterface* formula);

    // What the compiler asks to find a formula that would rest on itself.
    // The formula-based fields whose values this field is made from,
    // appended once each: a running total's summarized fields and
    // condition formulas, a group name's group formula. None for the other
    // kinds.
    virtual void getUsedFormulas(std::vector<RDFieldDefinitionInterface*>& formulas) const;
    // Group name fields: the formula the group is grouped on; none when
    // the group is on a plain field, or for the other kinds.
    virtual RDFieldDefinitionInterface* getGroupFormula() const { return nullptr; }

    // Parameter fields: their 16-bit number within the field manager.
    virtual uint16_t getParameterNumber() const { return 0; }

    // Special-variable fields: their kind; NoSpecialVarKind for the others.
    static constexpr uint32_t NoSpecialVarKind = 0xFFFFFFFF;
    virtual uint32_t getSpecialVarKind() const { return NoSpecialVarKind; }
    // Summaries and running totals: their summary operation; -1 for the others.
    virtual int32_t getSummaryOperationCode() const { return -1; }

    // The special variable kind of the total page count.
    static constexpr uint32_t TotalPageCountSpecialKind = 9;

protected:
    RDFieldDefinitionInterface() = default;
};

// Replaces the reference in `slot` with `field`: one use (mode 0) or one
// hold (mode 1) and the registration of `owner` as dependant move from the
// old field to the new one. Nothing happens when both are the same.
void AssignFieldDefinitionRef(RDFieldDefinitionInterface*& slot, RDFieldDefinitionInterface* field, CSObject* owner,
    int32_t mode);

// Hands `field` to `visitor` through its visitFields; nothing for none.
void VisitFieldDefinition(RDFieldDefinitionInterface* field, RDFieldReferenceVisitor& visitor,
    bool printTimeFormulasOnly, bool passOn, bool includeFormatFormulas);
