#pragma once
// The field manager as the report structure sees it: the lists of field
// definitions by kind and index, the lookups and find-or-create operations
// the report's structure uses, the stored forms of a field reference, and
// the manager's own records. The field definitions subsystem implements it
// and installs the makers (setMakers) at start-up; until then no report
// definition can have a field manager, and asking for one fails with
// 14593.
#include "report/fields/RDFieldManagerBase.h"

#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDReportAlert;
class RDSection;

class RDFieldManagerInterface : public RDFieldManagerBase {
    DECLARE_DYNAMIC(RDFieldManagerInterface)
public:
    // The index of a field that cannot be numbered within its kind.
    static constexpr uint16_t NoIndex = 65535;

    // What the field definitions subsystem installs: a new empty manager of
    // a report definition (none when memory is short), and a new manager
    // read from the archive's records (none, and the reader's status, on a
    // failure).
    struct Makers {
        RDFieldManagerInterface* (*make)(RDReportDefinition* definition);
        uint32_t (*load)(CSRecordArchive& archive, RDReportDefinition* definition, RDFieldManagerInterface*& manager);
    };
    // Installs `makers` (kept, not owned; none: nothing installed) and
    // returns the previous installation.
    static const Makers* setMakers(const Makers* makers);
    // A new empty manager of `definition`; 14593 when no makers are
    // installed, 14594 when it cannot be made.
    [[nodiscard]] static uint32_t create(RDReportDefinition* definition, RDFieldManagerInterface*& manager);
    // A new manager of `definition` read from `archive`; 14593 when no
    // makers are installed, else the reader's status.
    [[nodiscard]] static uint32_t createAndLoad(CSRecordArchive& archive, RDReportDefinition* definition,
        RDFieldManagerInterface*& manager);

    // Takes ownership of the field, which goes to the end of its kind's
    // list; false for a field without a kind or when the list cannot grow.
    virtual bool addField(RDFieldDefinitionInterface* field) = 0;
    // Takes one of its fields out of its list and deletes it (its
    // dependants hear hint 2); false, and nothing deleted, for a field it
    // does not hold.
    virtual bool deleteField(RDFieldDefinitionInterface* field) = 0;
    virtual int32_t getNFields(int32_t kind) const = 0;
    // After the report's database was verified: the fields take what the
    // database now says of their columns; `changed` when a type or length
    // changed. 0 where there is nothing to do.
    [[nodiscard]] virtual uint32_t updateAfterVerification(bool& changed)
    {
        changed = false;
        return 0;
    }
    // The field at `index` of the kind's list, or none.
    virtual RDFieldDefinitionInterface* getField(int32_t kind, int32_t index) const = 0;
    // By kind and index within the kind (the report definition's formulas
    // answer the indexes 0x8000 + use kind); none when nothing matches.
    virtual RDFieldDefinitionInterface* getFieldDefinition(int32_t kind, uint16_t index) const = 0;
    // The inverse; 65535 when the field cannot be numbered.
    virtual uint16_t getFieldIndex(const RDFieldDefinitionInterface* field) const = 0;

    // The stored forms of a field reference. A manager that is none
    // numbers and finds no field.
    //
    // Name form, in a record archive: formula name (string), kind (packed
    // word), index (word); none is an empty name, 0 and 65535. The three
    // newest special variables are written as the older ones that earlier
    // readers know. Loading resolves it; 14598 when it names no field.
    [[nodiscard]] static uint32_t storeFieldDefinitionName(const RDFieldManagerInterface* manager,
        const RDFieldDefinitionInterface* field, CSRecordArchive& archive);
    [[nodiscard]] static uint32_t loadFieldDefinitionName(const RDFieldManagerInterface* manager,
        RDFieldDefinitionInterface*& field, CSRecordArchive& archive, uint32_t& counter);
    // The name form's three values, unresolved.
    [[nodiscard]] static uint32_t readStoredReference(CSRecordArchive& archive, uint32_t& counter, uint16_t& kind,
        uint16_t& index);
    // The name form through the field's own manager, and its reading
    // through the manager of the report the archive reads.
    [[nodiscard]] static uint32_t storeReference(const RDFieldDefinitionInterface* field, CSRecordArchive& archive);
    [[nodiscard]] static uint32_t loadReference(CSRecordArchive& archive, RDFieldDefinitionInterface*& field);
    // Identity form, in a legacy archive: absent word (1 = none), kind
    // (short), index (word); 28971 when the field cannot be numbered or the
    // stored one is missing.
    [[nodiscard]] static uint32_t storeFieldDefinitionRef2(const RDFieldManagerInterface* manager,
        const RDFieldDefinitionInterface* field, CSArchive& archive);
    [[nodiscard]] static uint32_t loadFieldDefinitionRef2(const RDFieldManagerInterface* manager,
        RDFieldDefinitionInterface*& field, CSArchive& archive);
    // A present field's identity in a legacy snapshot, through the field's
    // own manager: kind (short) and index (word); 28971 when it cannot be
    // numbered or found.
    [[nodiscard]] static uint32_t storeIdentity(const RDFieldDefinitionInterface* field, CSArchive& archive);
    [[nodiscard]] static uint32_t loadIdentity(const RDFieldManagerInterface* manager, CSArchive& archive,
        RDFieldDefinitionInterface*& field);

    // A formula text with every braced field name equal to `oldName` (or,
    // with `prefixOnly`, beginning with it), compared without case, given
    // `newName` in that place: a renamed field (its formula name) or a
    // renamed table ("table." prefixes).
    static CString renameInFormulaText(const CString& text, const CString& oldName, const CString& newName,
        bool prefixOnly);

    // Rewrites the references to a renamed field of `kind` (0 table alias,
    // 1 formula, 5 parameter, 9 running total, 10 SQL expression) in the
    // report's selection formulas (use kinds 1, 2, 10) and every formula
    // field through the formula services: {@old} becomes {@new} (? # %
    // for the other kinds, "{old." for a table alias), found ignoring case.
    // Only texts that change are stored again. Equal names and other kinds
    // change nothing.
    virtual void renameReferences(const CString& oldName, const CString& newName, int32_t kind) = 0;

    // The self-describing form of the legacy archive: the field is found,
    // or made when there is none; a summary is placed in the area pair of
    // `section` (none: the report's).
    [[nodiscard]] virtual uint32_t loadFieldDefinitionRef(CSArchive& archive, RDSection* section,
        RDFieldDefinitionInterface*& field)
        = 0;

    // The manager's own legacy form: version word 0x500, a 16-bit count and
    // that many fields in the self-describing form, each found or made and
    // entered in the archive's map so that later object references to it
    // resolve. 14596 where the manager does not read it.
    [[nodiscard]] virtual uint32_t loadLegacy(CSArchive& archive);

    // The formula field whose plain name is `name` (without case), or none.
    virtual RDFieldDefinitionInterface* findFormulaField(const CString& name) const = 0;
    // A new formula field with an empty text; 14594 when it cannot be made.
    [[nodiscard]] virtual uint32_t createFormulaField(const CString& name, RDFieldDefinitionInterface*& field,
        uint32_t useKind)
        = 0;
    // A new formula field of this manager that no list holds: the caller
    // owns it until it adds it; none when it cannot be made.
    virtual RDFieldDefinitionInterface* makeFormulaField(const CString& name, uint32_t useKind) = 0;
    // A new formula field of this manager read from its record, that no
    // list holds; 14594 when it cannot be made, else the reader's status.
    [[nodiscard]] virtual uint32_t readFormulaField(CSRecordArchive& archive, RDFieldDefinitionInterface*& field) = 0;
    // A new formula field without a name; none when it cannot be made.
    virtual RDFieldDefinitionInterface* newUnnamedFormulaField(uint32_t useKind) = 0;
    // With `reportFormulasOnly`, formulas of use kind 0 alone.
    virtual int32_t getNFormulaFields(bool reportFormulasOnly) const = 0;
    virtual RDFieldDefinitionInterface* getFormulaField(int32_t index, bool reportFormulasOnly) const = 0;
    // Whether a report formula in use reads or writes a shared variable.
    bool usesSharedVariables() const;
    // The group name field of (grid kind, index), made when there is none.
    [[nodiscard]] virtual uint32_t getGroupNameField(int32_t gridKind, uint16_t index,
        RDFieldDefinitionInterface*& field)
        = 0;
    virtual int32_t getNGroupNameFields() const = 0;
    virtual RDFieldDefinitionInterface* getGroupNameFieldAt(int32_t index) const = 0;
    // The special field of a kind, made when there is none.
    [[nodiscard]] virtual uint32_t getSpecialField(uint32_t specialKind, RDFieldDefinitionInterface*& field) = 0;
    // The parameter field whose number equals `number`, or none.
    virtual RDFieldDefinitionInterface* getParameterField(uint16_t number) const = 0;

    // What an older report file says of a parameter and of a formula's
    // result, for the fields its conversion finds or makes.
    struct ConvertedParameter {
        CString name;
        int32_t valueType = 0;
        CString promptText;
        // The one value of its pick list, as text.
        CString defaultValue;
    };
    struct ConvertedFormula {
        uint32_t useKind = 0;
        int32_t valueType = 0;
        uint32_t valueLength = 0;
        // The evaluation flags: records read, summaries, print-time data.
        uint16_t recordFlag = 0;
        uint16_t summaryFlag = 0;
        uint16_t printTimeFlag = 0;
    };
    // The parameter field of the name (without case), or a new one of the
    // value type with the prompt and a pick list of the default value, every
    // other option at its default; 14596 where the manager makes none.
    [[nodiscard]] virtual uint32_t findOrCreateConvertedParameter(const ConvertedParameter& parameter,
        RDFieldDefinitionInterface*& field);
    // Gives one of the manager's formula fields the use kind, result and
    // evaluation flags; 14596 for any other field.
    [[nodiscard]] virtual uint32_t setConvertedFormula(RDFieldDefinitionInterface& formula,
        const ConvertedFormula& converted);
    // Whether a parameter field takes ranges of values.
    virtual bool hasRangeParameterField() const { return false; }
    // Whether a parameter field stands for a database parameter: one of a
    // command or stored procedure (prompt kind 2) or of a connection (3).
    virtual bool hasDatabaseParameterFields() const { return false; }
    // The database field of a table; 28961 when the table has no such field.
    [[nodiscard]] virtual uint32_t getDatabaseField(const CString& tableName, const CString& fieldName,
        RDFieldDefinitionInterface*& field) const = 0;
    // The one lookup of a field by the name a formula gives it in braces
    // (`name` without them): "!" and a name is the custom function of that
    // name; any other name the field whose formula name, its kind's mark
    // included, equals it without regard to case, never a custom function.
    // None when the report has none. By default every kind is looked
    // through (findFieldOfFormulaName); a manager with lookups by kind uses
    // them for the marked names.
    virtual RDFieldDefinitionInterface* findFieldForFormula(const CString& name) const;
    // The first field of any kind whose formula name equals `name` without
    // regard to case (for "@" alone one that answersToUnnamedReference);
    // none when there is none.
    RDFieldDefinitionInterface* findFieldOfFormulaName(const CString& name) const;
    // Whether "@" alone, the formula name of a formula without a name, may
    // name `formula`: not when it is one of the report definition's own
    // formulas (use kinds 1 to 4 and 10), which the file keeps apart from
    // the numbered formulas (the view-time selection, without a name, not
    // at all), nor when it is a format formula, its object's.
    static bool answersToUnnamedReference(const RDFieldDefinitionInterface& formula);
    // The database field of formula name "alias.field", made from the
    // report's database when the report does not use the column yet; a
    // manager that knows no database answers none and 0.
    [[nodiscard]] virtual uint32_t findDatabaseFieldForFormula(const CString&, RDFieldDefinitionInterface*& field)
    {
        field = nullptr;
        return 0;
    }
    // One special-variable field of every kind, as a new report lists them.
    [[nodiscard]] virtual uint32_t initSpecialVarFields() = 0;

    // Whether the manager holds a field that its store would refuse.
    virtual bool holdsFieldsWithoutRecords() const = 0;
    // After the definition's area pairs are read: the summaries find their
    // groups and the running totals attach their conditions.
    [[nodiscard]] virtual uint32_t finishLoading() = 0;
    // While every formula of the report compiles: each reference to a
    // formula by name is found through an index built once, at the first
    // such reference, rather than by a scan of every formula, until
    // endFormulaLookups. A manager without such an index has nothing to do.
    virtual void beginFormulaLookups() {}
    virtual void endFormulaLookups() {}
    // Deletes the format formulas nothing uses any more, unless the
    // structure is being changed; a manager that keeps none has nothing to
    // do.
    virtual void deleteUnusedFormatFormulas() {}
    // Gives `formula` the name of condition formula id `id` when the id has
    // one; nothing for none and for a manager that names no formulas.
    virtual void nameConditionFormula(RDFieldDefinitionInterface*, int32_t) {}
    // Set while the document writes its records.
    virtual void setStoring(bool storing) = 0;
    // Lets the alert's message formula hold the alert's condition formula as
    // one use (none when the alert has none): the condition counts as used
    // while the message refers to it. Called when an alert is read and
    // whenever either of its formulas changes; nothing for a manager that
    // keeps no formulas.
    virtual void linkAlertFormulas(RDReportAlert&) {}
};
