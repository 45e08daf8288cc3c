#pragma once
// The owner of every field definition of one report, kept in one list per
// field kind, and the lookups and reference forms that the report structure
// uses: by kind and index, by name, the special, group name and parameter
// fields, and the two stored forms of a field reference (the name form of
// the record archive and the identity form of the legacy archive).
#include "foundation/CSObArray.h"
#include "report/RDFieldDefinition.h"

#include <array>

class CSArchive;
class CSRecordArchive;
class RDCustomFunctionFieldDefinition;
class RDFieldDefinitionReferenceList;
class RDFormulaFieldDefinition;
class RDGroupNameFieldDefinition;
class RDPromptingVarFieldDefinition;
class RDSpecialVarFieldDefinition;

class RDFieldManager : public CSObject {
    DECLARE_DYNAMIC(RDFieldManager)
public:
    // The index of a field that cannot be numbered within its kind.
    static constexpr uint16_t NoIndex = 65535;
    // Formula indexes of the report definition's own formulas: 0x8000 +
    // their use kind.
    static constexpr uint16_t DefinitionFormulaBase = 0x8000;
    // The manager's records: 111 holds 110 (the counts) and the OLAP
    // counts; the definitions follow; 112 ends them.
    static constexpr uint16_t RecordTag = 111;
    static constexpr uint16_t CountsRecordTag = 110;
    static constexpr uint16_t EndRecordTag = 112;
    // Record 110 is read up to this version.
    static constexpr uint16_t CountsRecordVersion = 0x950;
    // Special-variable kinds from this one on are newer than the count of
    // record 110 knows.
    static constexpr uint32_t FirstNewerSpecialKind = 18;
    static constexpr uint32_t SpecialKindCount = 21;

    explicit RDFieldManager(RDReportDefinition* definition);
    // Deletes every field definition.
    ~RDFieldManager() override;
    RDFieldManager(const RDFieldManager&) = delete;
    RDFieldManager& operator=(const RDFieldManager&) = delete;

    RDReportDefinition* getReportDefinition() const { return m_definition; }

    // Takes ownership of the field, which goes to the end of its kind's
    // list; false for a field without a kind or when the list cannot grow.
    bool addField(RDFieldDefinition* field);
    // Takes the field out of its list without deleting it.
    bool removeField(RDFieldDefinition* field);

    int32_t getNFields(int32_t kind) const;
    // The field at `index` of the kind's list, or none.
    RDFieldDefinition* getField(int32_t kind, int32_t index) const;

    // By kind and index within the kind (the report definition's formulas
    // answer the indexes 0x8000 + use kind); none when nothing matches.
    RDFieldDefinition* getFieldDefinition(int32_t kind, uint16_t index) const;
    // The inverse; 65535 when the field cannot be numbered. Database fields
    // count only those with a use or a hold.
    uint16_t getFieldIndex(const RDFieldDefinition* field) const;

    // Name form: formula name (string), kind (packed word), index (word);
    // none is an empty name, 0 and 65535.
    [[nodiscard]] uint32_t storeFieldDefinitionName(const RDFieldDefinition* field, CSRecordArchive& archive) const;
    // Resolves the stored form; 14598 when it names no field.
    [[nodiscard]] uint32_t loadFieldDefinitionName(RDFieldDefinition*& field, CSRecordArchive& archive,
        uint32_t& counter) const;
    // The name form read without resolving it: a reference with `owner`,
    // the kind and the index goes to the end of `references`; 14594 when it
    // cannot be made.
    [[nodiscard]] static uint32_t loadFieldDefinitionReference(RDFieldDefinitionReferenceList& references,
        CSRecordArchive& archive, uint32_t& counter, RDFieldDefinition* owner);
    // Hands each run of references with the same owner to that owner's
    // resolveReferences, in order; 14596 for an entry without owner, else
    // the first owner's failure.
    [[nodiscard]] static uint32_t resolveFieldDefinitionReferences(const RDFieldDefinitionReferenceList& references);
    // The fields `references` name through `manager`, each once, in order;
    // references of index 65535 name none and are skipped. 14598 for one
    // that names no field (every one without a manager), 14594 when the
    // list cannot grow.
    [[nodiscard]] static uint32_t collectReferencedFields(const RDFieldManager* manager,
        const RDFieldDefinitionReferenceList& references, CSObjectArray& found);
    // The name form of a field through its own field manager (none: the
    // empty form), and its reading through the field manager of the report
    // the archive reads; 14598 when it names no field.
    [[nodiscard]] static uint32_t storeReference(const RDFieldDefinition* field, CSRecordArchive& archive);
    [[nodiscard]] static uint32_t loadReference(CSRecordArchive& archive, RDFieldDefinition*& field);
    // A present field's identity in a legacy snapshot: kind (short) and
    // index (word); 28971 when it cannot be numbered or found.
    [[nodiscard]] static uint32_t storeIdentity(const RDFieldDefinition* field, CSArchive& archive);
    [[nodiscard]] static uint32_t loadIdentity(const RDFieldManager* manager, CSArchive& archive,
        RDFieldDefinition*& field);
    // Identity form: absent word (1 = none), kind (short), index (word);
    // 28971 when the field cannot be numbered or the stored one is missing.
    [[nodiscard]] uint32_t storeFieldDefinitionRef2(const RDFieldDefinition* field, CSArchive& archive) const;
    [[nodiscard]] uint32_t loadFieldDefinitionRef2(RDFieldDefinition*& field, CSArchive& archive) const;

    // The formula field whose plain name is `name` (compared without case),
    // or none.
    RDFormulaFieldDefinition* findFormulaField(const CString& name) const;
    // The formula field whose formula name is "@" + name, or none.
    RDFormulaFieldDefinition* findFormulaFieldByName(const CString& name) const;
    // A new formula field with an empty text; 14594 when it cannot be made.
    [[nodiscard]] uint32_t createFormulaField(const CString& name, RDFormulaFieldDefinition*& field,
        uint32_t useKind);
    // A new formula field without a name; none when it cannot be made.
    RDFormulaFieldDefinition* newUnnamedFormulaField(uint32_t useKind);

    // The group name field of (grid kind, index), made when there is none;
    // 28967 with cause 14594 when it cannot be made.
    [[nodiscard]] uint32_t getGroupNameField(int32_t gridKind, uint16_t index, RDGroupNameFieldDefinition*& field);
    // The special field of a kind, made when there is none.
    [[nodiscard]] uint32_t getSpecialField(uint32_t specialKind, RDSpecialVarFieldDefinition*& field);
    // The parameter field whose number equals `number`, or none.
    RDPromptingVarFieldDefinition* getParameterField(uint16_t number) const;
    // The database field of a table; 28961 when the table has no such field.
    [[nodiscard]] uint32_t getDatabaseField(const CString& tableName, const CString& fieldName,
        RDFieldDefinition*& field) const;

    // One special-variable field of every kind, each made unless one
    // exists, in the order a new report lists them; the first failure.
    [[nodiscard]] uint32_t initSpecialVarFields();

    // Records 111 (with 110), the definitions, record 112. Database fields
    // in use or held and OLAP fields have no records yet: a manager with
    // any of them is refused with 14596 before anything is written.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Whether the manager holds a field that store would refuse.
    bool holdsFieldsWithoutRecords() const;
    // A new manager of `definition` read from records 110 to 112, its
    // deferred references resolved; on a failure none is made and the
    // reader's status is returned (14596 for counts of kinds that cannot be
    // read yet, 14565 when record 112 is missing).
    // After the definition's area pairs are read: the summaries find their
    // groups and the running totals attach their conditions; the first
    // failure.
    [[nodiscard]] uint32_t finishLoading();
    [[nodiscard]] static uint32_t createAndLoad(CSRecordArchive& archive, RDReportDefinition* definition,
        RDFieldManager*& manager);

    // When set, the parameter fields are kept sorted by name.
    int16_t getSortPromptingVarFields() const { return m_sortPromptingVarFields; }
    void setSortPromptingVarFields(int16_t sort) { m_sortPromptingVarFields = sort; }

    int32_t getNSummaryFields() const { return getNFields(RDFieldDefinition::SummaryKind); }
    RDFieldDefinition* getSummaryField(int32_t index) const { return getField(RDFieldDefinition::SummaryKind, index); }
    // With `reportFormulasOnly`, formulas of use kind 0 alone.
    int32_t getNFormulaFields(bool reportFormulasOnly) const;
    RDFormulaFieldDefinition* getFormulaField(int32_t index, bool reportFormulasOnly) const;
    int32_t getNGroupNameFields() const { return getNFields(RDFieldDefinition::GroupNameKind); }
    RDFieldDefinition* getGroupNameFieldAt(int32_t index) const
    {
        return getField(RDFieldDefinition::GroupNameKind, index);
    }

    // A formula text with every braced field name equal to `oldName` (or,
    // with `prefixOnly`, beginning with it), compared without case, given
    // `newName` in that place: a renamed field (its formula name) or a
    // renamed table ("table." prefixes).
    static CString renameInFormulaText(const CString& text, const CString& oldName, const CString& newName,
        bool prefixOnly);

    // While the report definition's structure changes, formulas are only
    // invalidated and compiled again when the change ends.
    bool isCompilationSuspended() const;

    // The database field definition of the table alias and field name (as
    // the database gives them, compared with case), else a new one of
    // `valueType` appended to the database fields; 28962 with cause 14594
    // when it cannot be made.
    [[nodiscard]] uint32_t findOrCreateDatabaseField(const CString& tableAlias, const CString& fieldName,
        int32_t valueType, RDFieldDefinition*& field);

    // The custom function whose name is `name` (compared without case),
    // made and added when there is none; none when it cannot be made.
    RDCustomFunctionFieldDefinition* createCustomFunctionField(const CString& name);

    // Takes a running total out of its list and deletes it; false, and
    // nothing deleted, when the list does not hold it.
    bool removeRunningTotalField(RDFieldDefinition* field);

    // Set while the document writes its records.
    bool isStoring() const { return m_storing != 0; }
    void setStoring(bool storing) { m_storing = storing ? 1 : 0; }

private:
    // The fields of a kind that store writes, in list order.
    void storedFields(int32_t kind, CSObjectArray& fields) const;
    [[nodiscard]] uint32_t storeCountsRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadRecords(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadSpecialVarFields(CSRecordArchive& archive, uint16_t count);
    // One definition of `kind` read by its kind's reader.
    [[nodiscard]] uint32_t readStoredField(int32_t kind, CSRecordArchive& archive,
        RDFieldDefinitionReferenceList& references, RDFieldDefinition*& field);

    RDReportDefinition* m_definition;
    std::array<CSObjectArray, RDFieldDefinition::KindCount> m_lists;
    uint16_t m_storing = 0;
    int16_t m_sortPromptingVarFields = 0;
};
