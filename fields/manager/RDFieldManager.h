#pragma once
// The owner of every field definition of one report, kept in one list per
// field kind, and the lookups and reference forms that the report structure
// uses: by kind and index, by name, the special, group name and parameter
// fields, and the two stored forms of a field reference (the name form of
// the record archive and the identity form of the legacy archive).
#include "foundation/containers/CSObArray.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "fields/definitions/RDFieldDefinitionLists.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/formulas/RDSortedFormulaFieldDefinitionList.h"
#include "fields/olap/RDReportOlapCubes.h"

#include <array>
#include <memory>

class CSArchive;
class CSRecordArchive;
class CSFileBase;
class RDAreaPair;
class RDCustomFunctionFieldDefinition;
class RDDatabaseFieldDefinition;
struct RDDatabaseColumn;
struct RDDatabaseParameter;
class RDReportAlert;
class RDRTotalConditionRef;
class RDSection;
class RDSummaryFieldDefinition;
class RDGroupNameFieldDefinition;
class RDRunningTotalFieldDefinition;
class RDSQLExpressionFieldDefinition;
class RDSpecialVarFieldDefinition;
class RDOlapCubeInfo;
class RDOlapCubeInfoIndex;
class RDOlapDimensionFieldDefinition;
class RDOlapGenerationFieldDefinition;
class RDOlapGridSummaryFieldDefinition;

class RDFieldManager : public RDFieldManagerInterface {
    DECLARE_DYNAMIC(RDFieldManager)
public:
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

    // Installs the makers through which report definitions get their
    // field managers.
    static void installMakers();

    // The report's view (fields/manager/RDFieldManagerReportOperations.cpp): each
    // answers what the operation of the same name answers for the field
    // definition behind the interface.
    bool addField(RDFieldDefinitionInterface* field) override;
    bool deleteField(RDFieldDefinitionInterface* field) override;
    RDFieldDefinitionInterface* makeFormulaField(const CString& name, uint32_t useKind) override;
    [[nodiscard]] uint32_t readFormulaField(CSRecordArchive& archive, RDFieldDefinitionInterface*& field) override;
    uint16_t getFieldIndex(const RDFieldDefinitionInterface* field) const override;
    [[nodiscard]] uint32_t loadFieldDefinitionRef(CSArchive& archive, RDSection* section,
        RDFieldDefinitionInterface*& field) override;
    // fields/manager/RDFieldManagerLegacy.cpp.
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive) override;
    // The field manager of the report a legacy archive reads; none without
    // one.
    static RDFieldManager* ofLegacyArchive(CSArchive& archive);
    [[nodiscard]] uint32_t createFormulaField(const CString& name, RDFieldDefinitionInterface*& field,
        uint32_t useKind) override;
    [[nodiscard]] uint32_t getGroupNameField(int32_t gridKind, uint16_t index,
        RDFieldDefinitionInterface*& field) override;
    [[nodiscard]] uint32_t getSpecialField(uint32_t specialKind, RDFieldDefinitionInterface*& field) override;
    [[nodiscard]] uint32_t getDatabaseField(const CString& tableName, const CString& fieldName,
        RDFieldDefinitionInterface*& field) const override;
    [[nodiscard]] uint32_t createSpecialVarField(uint32_t specialKind, RDFieldDefinitionInterface*& field) override;
    [[nodiscard]] uint32_t createSummaryField(RDAreaPair* areaPair, RDFieldDefinitionInterface* field,
        int32_t operation, RDFieldDefinitionInterface* secondField, int32_t parameter,
        RDFieldDefinitionInterface*& result, uint32_t hierarchicalType, int32_t percentageGroup,
        int16_t percentageFlag) override;

    RDReportDefinition* getReportDefinition() const override { return m_definition; }
    // Each database field whose column the database still has takes its
    // type, length, description and reading time (RDFieldManagerVerification.cpp);
    // 14594 when the database cannot be reached for lack of memory.
    [[nodiscard]] uint32_t updateAfterVerification(bool& changed) override;
    bool isReportFieldManager() const override { return true; }

    // Takes ownership of the field, which goes to the end of its kind's
    // list; false for a field without a kind or when the list cannot grow.
    bool addField(RDFieldDefinition* field);
    // Takes the field out of its list without deleting it.
    bool removeField(RDFieldDefinition* field);
    // Whether the field is in its kind's list.
    bool listsField(const RDFieldDefinition* field) const;

    int32_t getNFields(int32_t kind) const override;
    // The field at `index` of the kind's list, or none.
    RDFieldDefinition* getField(int32_t kind, int32_t index) const override;

    // Fields are numbered within their kind, in list order, by one rule
    // that both lookups below follow: the report definition's formulas are
    // numbered apart (0x8000 + use kind), and a database field takes a
    // number only while it has a use or a hold. Only those database fields
    // are stored, so the numbers a file holds are these; a reader of
    // database fields must therefore hold each one it reads until the
    // references to it are resolved.
    //
    // The field of number `index` in the kind; none when nothing matches.
    RDFieldDefinition* getFieldDefinition(int32_t kind, uint16_t index) const override;
    // The inverse; 65535 when the field takes no number.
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
    RDFormulaFieldDefinition* findFormulaField(const CString& name) const override;
    // The formula field whose formula name is "@" + name, compared without
    // case, or none; through the sorted index while it has entries. An
    // empty name finds the first formula without a name that
    // answersToUnnamedReference.
    RDFormulaFieldDefinition* findFormulaFieldByName(const CString& name) const;
    // A new formula field with an empty text; 14594 when it cannot be made.
    [[nodiscard]] uint32_t createFormulaField(const CString& name, RDFormulaFieldDefinition*& field,
        uint32_t useKind);
    // A new formula field without a name; none when it cannot be made.
    RDFormulaFieldDefinition* newUnnamedFormulaField(uint32_t useKind) override;

    // The group name field of (grid kind, index), made when there is none;
    // 28967 with cause 14594 when it cannot be made.
    [[nodiscard]] uint32_t getGroupNameField(int32_t gridKind, uint16_t index, RDGroupNameFieldDefinition*& field);
    // The special field of a kind, made when there is none.
    [[nodiscard]] uint32_t getSpecialField(uint32_t specialKind, RDSpecialVarFieldDefinition*& field);
    // The parameter field whose number equals `number`, or none.
    RDPromptingVarFieldDefinition* getParameterField(uint16_t number) const override;
    // ---- fields of converted older reports (RDFieldManagerConversion.cpp) ----
    [[nodiscard]] uint32_t findOrCreateConvertedParameter(const ConvertedParameter& parameter,
        RDFieldDefinitionInterface*& field) override;
    [[nodiscard]] uint32_t setConvertedFormula(RDFieldDefinitionInterface& formula,
        const ConvertedFormula& converted) override;
    bool hasRangeParameterField() const override;
    // ---- database parameters (RDFieldManagerDatabaseParameters.cpp) ----
    bool hasDatabaseParameterFields() const override;
    // The database field of a table, names compared without case; none
    // when the table has no such field.
    RDDatabaseFieldDefinition* findDatabaseField(const CString& tableName, const CString& fieldName) const;
    // The database field of a table; 28961 when the table has no such field.
    [[nodiscard]] uint32_t getDatabaseField(const CString& tableName, const CString& fieldName,
        RDFieldDefinition*& field) const;

    // One special-variable field of every kind, each made unless one
    // exists, in the order a new report lists them; the first failure.
    [[nodiscard]] uint32_t initSpecialVarFields() override;

    // Records 111 (with 110), the definitions, record 112. OLAP fields are
    // written through the cube list: without one, a manager with any of
    // them is refused with 14596 before anything is written. Database fields in use or held are
    // written with their numbers in the database's field collection.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Whether the manager holds a field that store would refuse.
    bool holdsFieldsWithoutRecords() const override;
    // A new manager of `definition` read from records 110 to 112, its
    // deferred references resolved; on a failure none is made and the
    // reader's status is returned (14596 for counts of kinds that cannot be
    // read yet, 14565 when record 112 is missing). Each database field read
    // is held until finishLoading, so that the numbers of the references
    // read before then count it.
    // After the definition's area pairs are read: the database fields read
    // give back their holds, the formulas that refer to one of the
    // definition's own formulas (index 0x8000 and up) get their references,
    // the summaries find their groups and the running totals attach their
    // conditions; the first failure.
    [[nodiscard]] uint32_t finishLoading() override;
    // `cubes` resolves the cube positions of OLAP dimension fields; none: the
    // report definition's cube manager.
    [[nodiscard]] static uint32_t createAndLoad(CSRecordArchive& archive, RDReportDefinition* definition,
        RDFieldManager*& manager, const RDOlapCubeInfoIndex* cubes = nullptr);

    // fields/manager/RDFieldManagerRenaming.cpp.
    void renameReferences(const CString& oldName, const CString& newName, int32_t kind) override;

    // Tables that came, went or took another alias
    // (fields/manager/RDFieldManagerDatabaseTables.cpp).
    // After tables were added (`tablesRemoved` false) or removed (true):
    // every database field whose column the database has takes its type
    // and length again; after a removal, the unused fields whose column is
    // gone are removed (their use taken and given back first, so that the
    // hosts hear of them) and the document is marked modified. Fields the
    // report uses are kept. The database's failure, else 0.
    [[nodiscard]] uint32_t refreshDatabaseFields(bool tablesRemoved);
    // The table of `oldAlias` is called `newAlias` from now on: the
    // selection formulas and the formula fields name its fields by the new
    // alias, its database fields (alias compared with case) take it, and so
    // do the parameters' browse fields and the specified groups'
    // conditions. Equal names change nothing; 0.
    [[nodiscard]] uint32_t renameTable(const CString& oldAlias, const CString& newAlias);

    // Renames of what formulas call or name by text, and the refresh of
    // repository custom functions (RDFieldManagerFormulaCalls.cpp), all
    // through the formula services. Each rename answers true at once for
    // equal names (with case), false when the formula language cannot
    // prepare it, and otherwise rewrites only the places that call or name
    // it: a custom function (before it takes `newName`) in the custom
    // functions, the selection formulas and the formula fields; an alert
    // in the formula fields; a grid group's alias in the formula fields
    // that belong to a grid.
    bool renameCustomFunction(const CString& newName, RDFieldDefinitionInterface* customFunction);
    bool renameAlert(const CString& newName, RDReportAlert* alert);
    void linkAlertFormulas(RDReportAlert& alert) override;
    bool renameGridGroupAlias(const CString& oldAlias, const CString& newAlias);
    // Brings the repository's custom functions of the report up to date
    // and marks the report document modified when any changed; the
    // refresh's status.
    [[nodiscard]] uint32_t refreshCustomFunctions();

    // When set, the parameter fields are kept sorted by name.
    int16_t getSortPromptingVarFields() const { return m_sortPromptingVarFields; }
    void setSortPromptingVarFields(int16_t sort) { m_sortPromptingVarFields = sort; }

    int32_t getNSummaryFields() const override { return getNFields(RDFieldDefinition::SummaryKind); }
    RDFieldDefinition* getSummaryField(int32_t index) const override
    {
        return getField(RDFieldDefinition::SummaryKind, index);
    }
    // With `reportFormulasOnly`, formulas of use kind 0 alone.
    int32_t getNFormulaFields(bool reportFormulasOnly) const override;
    RDFormulaFieldDefinition* getFormulaField(int32_t index, bool reportFormulasOnly) const override;
    int32_t getNGroupNameFields() const override { return getNFields(RDFieldDefinition::GroupNameKind); }
    RDFieldDefinition* getGroupNameFieldAt(int32_t index) const override
    {
        return getField(RDFieldDefinition::GroupNameKind, index);
    }

    // Find-or-create, removal and maintenance (fields/manager/RDFieldManagerCreation.cpp).
    // Each find-or-create answers an existing definition of the same
    // identity, else appends a new one; when that cannot be made the result
    // is none, the list is unchanged and the kind's code comes back with
    // cause 14594.
    //
    // The summary at `areaPair` (none: not placed) equal to the request
    // (findSummaryField); 28966; 30337, naming the summary, for one over a
    // running total or a print-time formula, which would see one record's
    // value.
    // A cross-tab's summary also tells its percentage direction apart.
    [[nodiscard]] uint32_t createSummaryField(RDAreaPair* areaPair, RDFieldDefinition* field, int32_t operation,
        RDFieldDefinition* secondField, int32_t parameter, RDSummaryFieldDefinition*& result,
        uint32_t hierarchicalType, int32_t percentageGroup, int16_t percentageFlag, uint32_t direction = 0);
    // The first summary whose area pair, summarized field, operation, second
    // field, parameter, hierarchical type, cross-tab percentage direction
    // and percentage flag equal the request, and, when the flag is set, the
    // percentage group too; none otherwise.
    RDSummaryFieldDefinition* findSummaryField(const RDAreaPair* areaPair, const RDFieldDefinition* field,
        int32_t operation, const RDFieldDefinition* secondField, int32_t parameter, uint32_t hierarchicalType,
        uint32_t direction, int32_t percentageGroup, int16_t percentageFlag) const;
    // The summary like `summary` at its own area pair with the operation,
    // second field, parameter and percentage values given (and `field`
    // summarized unless it is none). 14596 for no summary or one without
    // area pair (cross-tab summaries are not derived here).
    [[nodiscard]] uint32_t deriveSummaryField(const RDSummaryFieldDefinition* summary, RDFieldDefinition* field,
        int32_t operation, RDFieldDefinition* secondField, int32_t parameter, int32_t percentageGroup,
        int16_t percentageFlag, RDSummaryFieldDefinition*& result);
    // The same summary at `areaPair`; 14596 as deriveSummaryField.
    [[nodiscard]] uint32_t moveSummaryField(const RDSummaryFieldDefinition* summary, RDAreaPair* areaPair,
        RDSummaryFieldDefinition*& result);
    // The first special-variable field of the kind; 28965.
    [[nodiscard]] uint32_t createSpecialVarField(uint32_t specialKind, RDSpecialVarFieldDefinition*& field);
    // The custom function findCustomFunctionField finds; 28963.
    [[nodiscard]] uint32_t createCustomFunctionField(const CString& name, RDCustomFunctionFieldDefinition*& field);
    // The running total findRunningTotalField(name) finds, else one made
    // with these values (the conditions each get a reference of it); 28973.
    [[nodiscard]] uint32_t createRunningTotalField(RDFieldDefinition* summarizedField, int32_t operation,
        RDFieldDefinition* secondField, int32_t parameter, const CString& name, RDRTotalConditionRef* evaluateCondition,
        RDRTotalConditionRef* resetCondition, int16_t percentageFlag, RDRunningTotalFieldDefinition*& field);
    // The expression findSQLExpressionField(name) finds; 31489.
    [[nodiscard]] uint32_t createSQLExpressionField(const CString& name, RDSQLExpressionFieldDefinition*& field);
    // By plain name and field kind: formulas (report formulas), custom
    // functions and SQL expressions are found or created; parameters and
    // running totals only found (none is status 0); a database field
    // "table.field" only found (28961 with the name when missing). Other
    // kinds give 14596.
    [[nodiscard]] uint32_t findOrCreateField(const CString& name, int32_t kind, RDFieldDefinition*& field);
    // The parameter findPromptingVarFieldByName(name) finds, else a new
    // report parameter of that name, internal value type and prompt text,
    // every other option at its default, at the end of the parameters;
    // 14594 when it cannot be made or listed, 28932 (nothing made) for a
    // value type a parameter cannot have.
    [[nodiscard]] uint32_t findOrCreatePromptingVarField(const CString& name, RDPromptingVarFieldDefinition*& field,
        int32_t valueType, const CString& promptText);

    // Lookups by name; none when nothing matches. Custom functions, SQL
    // expressions and parameters compare their formula names without case
    // (an empty parameter name finds nothing), running totals their names
    // with case.
    RDCustomFunctionFieldDefinition* findCustomFunctionField(const CString& name) const;
    RDSQLExpressionFieldDefinition* findSQLExpressionField(const CString& name) const;
    RDPromptingVarFieldDefinition* findPromptingVarFieldByName(const CString& name) const;
    RDRunningTotalFieldDefinition* findRunningTotalField(const CString& name) const;

    // Removal: each answers whether its list held the definition (nothing
    // happens otherwise). Every one deletes it except removeSummaryField: a
    // summary deletes itself after taking itself out.
    bool removeFormulaField(RDFieldDefinition* field);
    bool removeCustomFunctionField(RDFieldDefinition* field);
    bool removePromptingVarField(RDFieldDefinition* field);
    bool removeSummaryField(RDFieldDefinition* field);
    bool removeGroupNameField(RDFieldDefinition* field);
    bool removeSQLExpressionField(RDFieldDefinition* field);
    bool removeDatabaseField(RDFieldDefinition* field);
    // An OLAP dimension, generation or grid summary field.
    bool removeOlapField(RDFieldDefinition* field);

    // OLAP fields (fields/manager/RDFieldManagerOlap.cpp). A failure is
    // 28972 with its cause (14594 when memory runs out).
    // The first dimension field of a cube equal to `cubeInfo` whose key (its
    // unique name, else its dimension name) equals `uniqueName` (its
    // dimension name when null) with case; else a new one, named from the
    // source and listed.
    [[nodiscard]] uint32_t findOrCreateDimensionField(RDOlapCubeInfo* cubeInfo, const CString& dimensionName,
        const CString* uniqueName, RDOlapDimensionFieldDefinition*& field);
    // The generation field of that dimension object and generation, else a
    // new one.
    [[nodiscard]] uint32_t findOrCreateGenerationField(RDOlapDimensionFieldDefinition* dimension, int16_t generation,
        RDOlapGenerationFieldDefinition*& field);
    // The report's one grid summary field, made on first request.
    [[nodiscard]] uint32_t getOlapGridSummaryField(RDOlapGridSummaryFieldDefinition*& field);
    // The report's cube list through which records 123 give their cube's
    // position: the report definition's cube manager unless another is set;
    // without one, OLAP fields are neither written nor read (14596). An
    // index set must outlive the manager's use of it.
    void setOlapCubeIndex(const RDOlapCubeInfoIndex* cubes) { m_olapCubes = cubes; }
    const RDOlapCubeInfoIndex* getOlapCubeIndex() const { return m_olapCubes; }
    // The database field stands for the column `fieldName` of `tableName`
    // from now on, with that column's value type; the formulas that named it
    // name the column.
    void moveDatabaseField(RDDatabaseFieldDefinition* field, const CString& tableName, const CString& fieldName,
        int32_t valueType);

    // After loading, the summaries find their places and the running totals
    // their conditions (finishLoading); the first failure.
    [[nodiscard]] uint32_t resolveSummariesAndRunningTotals() { return finishLoading(); }
    // From the last to the first: unused summaries without area pair or
    // summarized field are deleted, unused SQL expressions drop their
    // referenced fields, and unused format formulas (use kind 6) go unless
    // the structure is being changed.
    void deleteOrphanedFields();
    // The last step of deleteOrphanedFields alone.
    void deleteUnusedFormatFormulas() override;
    void nameConditionFormula(RDFieldDefinitionInterface* formula, int32_t id) override;
    // removeUnusedRecordSelectionFormulas, then from the last to the first:
    // unused summaries and group names are deleted, unused SQL expressions
    // drop their referenced fields, unused database fields get a use added
    // and released; each such step sets `changed` to 1.
    void removeUnusedFields(int16_t& changed);
    // Deletes every unused formula named exactly "Record_Selection",
    // setting `changed` to 1.
    void removeUnusedRecordSelectionFormulas(int16_t& changed);

    // While the report definition's structure changes, formulas are only
    // invalidated and compiled again when the change ends.
    bool isCompilationSuspended() const override;

    // The database field definition of the table alias and field name (as
    // the database gives them, compared with case), else a new one of
    // `valueType` appended to the database fields; 28962 with cause 14594
    // when it cannot be made.
    [[nodiscard]] uint32_t findOrCreateDatabaseField(const CString& tableAlias, const CString& fieldName,
        int32_t valueType, RDFieldDefinition*& field);


    // ---- the report's database (fields/manager/RDFieldManagerDatabase.cpp) ----
    // The definition of `column` (table alias and name compared without
    // case, as formula names are), else a new one made from it; 28962 with
    // cause 14594 when it cannot be made.
    [[nodiscard]] uint32_t findOrCreateDatabaseField(const RDDatabaseColumn& column, RDDatabaseFieldDefinition*& field);
    // A new definition, added whatever the report has, of the database's
    // column `fieldName` of the table of `tableName`; 28961 for a column
    // the database does not have, 28962 (with the cause) when it cannot be
    // made.
    [[nodiscard]] uint32_t createDatabaseField(const CString& tableName, const CString& fieldName,
        RDDatabaseFieldDefinition*& field);
    // "alias.field", trimmed: the report's definition (names compared
    // without case), else one made from the database's column. 28961 with
    // the name for an empty name or a column the database does not have,
    // 28962 with the database's failure as cause otherwise.
    [[nodiscard]] uint32_t findOrCreateDatabaseFieldByName(const CString& name, RDFieldDefinition*& field);
    // The same for field `fieldName` of the table of `tableAlias` (an alias
    // no table has names the database's only table when its single-table
    // setting is on).
    [[nodiscard]] uint32_t getOrCreateDatabaseField(const CString& fieldName, const CString& tableAlias,
        RDFieldDefinition*& field);
    // The same for the formula language.
    [[nodiscard]] uint32_t findDatabaseFieldForFormula(const CString& name, RDFieldDefinitionInterface*& field) override;
    // By formula name without braces: findFieldForFormula (status 0, none
    // when absent for a marked name); an unmarked name it does not find is a
    // database field's (findOrCreateDatabaseFieldByName).
    [[nodiscard]] uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field);
    // "@", "!", "?", "#" and "%" lead to the formula, custom function,
    // parameter, running total and SQL expression lookups; any other name
    // to the look through every kind.
    RDFieldDefinitionInterface* findFieldForFormula(const CString& name) const override;
    // validateParameterLinks when asked, then syncParametersWithDatabase.
    [[nodiscard]] uint32_t refreshParameters(bool validateLinks);
    // Every parameter's browse field names a database field of the report
    // or of its database; one that names neither is emptied.
    void validateParameterLinks();
    // The parameters of the database (types 2 and 3) follow what it
    // declares: those it no longer has are removed (their dependants hear
    // hint 2, the document change 1016), the others take its value type,
    // null switch and prompt and keep a use; the parameter fields it made
    // for its connections join (or hand their settings to the field of the
    // same creation name); and each parameter its tables declare without a
    // field gets one, with a use, its vendor code and, when its name is
    // taken, its parameter id appended (the document hears change 1015).
    // The first failure of the database is returned.
    [[nodiscard]] uint32_t syncParametersWithDatabase();
    // 1 for the vendor "PeopleSoft ODBC" (any case), 0 for every other.
    static uint32_t getDatabaseVendorType(const RDDatabaseParameter& parameter);
    // The definition of `oldColumn` stands for `newColumn` from now on:
    // every formula text names it by its new formula name, its dependants
    // hear hint 4 with the old type when the type changed, else hint 5 with
    // the old length when that changed; with `rebindReport` the document is
    // marked modified. False, and nothing changed, when the report has no
    // definition of `oldColumn`.
    bool relinkDatabaseField(const RDDatabaseColumn& oldColumn, const RDDatabaseColumn& newColumn, bool rebindReport);
    // `text` with its references to `oldName` rewritten to `newName`, found
    // without case: in formula-name mode whole references only ("{" and
    // blanks before, blanks and "}" after); otherwise ".old}" unless the
    // brace opens a parameter, formula, SQL expression, custom function or
    // running total. False (and `result` the text) when nothing changed,
    // when not `enabled`, or when the names are equal.
    static bool replaceFieldReference(const CString& text, const CString& oldName, const CString& newName,
        CString& result, bool enabled, bool formulaNameMode);

    // Takes a running total out of its list and deletes it; false, and
    // nothing deleted, when the list does not hold it.
    bool removeRunningTotalField(RDFieldDefinition* field);

    // Queries of the kinds' lists (fields/manager/RDFieldManagerQueries.cpp). They
    // never fail: an index outside a list, or past a filter's count,
    // answers none.
    int32_t getNDatabaseFields() const { return getNFields(RDFieldDefinition::DatabaseKind); }
    RDFieldDefinition* getDatabaseField(int32_t index) const;
    bool containsDatabaseField(const RDFieldDefinition* field) const;
    // With `reportFormulasOnly`, formulas of use kind 0, and of use kind 9
    // (group names) with `withGroupNameFormulas`. Without it, an index with
    // bit 0x8000 names the report definition's formula of that use kind (1
    // to 4 or 10, else none) and an index above 65534 none; with it, the
    // index counts under the filter only.
    int32_t getNFormulaFields(bool reportFormulasOnly, bool withGroupNameFormulas) const;
    RDFormulaFieldDefinition* getFormulaField(int32_t index, bool reportFormulasOnly,
        bool withGroupNameFormulas) const;
    // Summaries that are not inside a cross-tab, counted and indexed among
    // themselves.
    int32_t getNNonCrossTabSummaryFields() const;
    RDFieldDefinition* getNonCrossTabSummaryField(int32_t index) const;
    // Summaries in use whose area pair is a group pair.
    int32_t countGroupSummariesInUse() const;
    int32_t getNSpecialFields() const { return getNFields(RDFieldDefinition::SpecialVarKind); }
    RDSpecialVarFieldDefinition* getSpecialField(int32_t index) const;
    RDSpecialVarFieldDefinition* getSpecialVarField(int32_t index) const { return getSpecialField(index); }
    RDGroupNameFieldDefinition* getGroupNameField(int32_t index) const;
    int32_t getNRunningTotalFields() const { return getNFields(RDFieldDefinition::RunningTotalKind); }
    RDRunningTotalFieldDefinition* getRunningTotalField(int32_t index) const;
    int32_t getNSQLExpressionFields() const { return getNFields(RDFieldDefinition::SQLExpressionKind); }
    RDSQLExpressionFieldDefinition* getSQLExpressionField(int32_t index) const;
    bool containsSQLExpressionField(const RDFieldDefinition* field) const;
    int32_t getNCustomFunctionFields() const { return getNFields(RDFieldDefinition::CustomFunctionKind); }
    // Index 65535 is none.
    RDCustomFunctionFieldDefinition* getListEntry(int32_t index) const;
    RDFieldDefinition* getOlapDimensionField(int32_t index) const;
    RDFieldDefinition* getOlapGenerationField(int32_t index) const;
    // With `inUseOnly`, parameters whose use count is above 0 and, with
    // `withDatabaseParameters`, those of parameter type 2 or 3 as well. An
    // index at or past the number of all parameters is none in either mode.
    int32_t getNPromptingVarFields(bool inUseOnly, bool withDatabaseParameters) const;
    RDPromptingVarFieldDefinition* getPromptingVarField(int32_t index, bool inUseOnly,
        bool withDatabaseParameters) const;
    // The first parameter whose parameter id is `id`.
    RDPromptingVarFieldDefinition* findPromptingVarFieldById(uint16_t id) const;
    // Appends every entry of `from` to `to`; false when `to` cannot grow
    // (the entries appended so far stay).
    static bool appendDefinitions(const CSObjectArray& from, CSObjectArray& to);
    // Deletes every entry and empties the list.
    static void deleteAllEntries(CSObjectArray& list);

    // The index of formula fields by formula name: filled with an entry for
    // every formula field whose use kind is not 6 (false, and the index
    // empty, when memory cannot be had), emptied again by clear. It is
    // valid only until the formula list changes.
    bool rebuildSortedFormulaList();
    // The index for the compile of every formula, built at its first lookup
    // by name (a compile that looks up none, as of a report whose formulas
    // name no other, sorts no names), and emptied after.
    void beginFormulaLookups() override { m_formulaIndexWanted = true; }
    void endFormulaLookups() override
    {
        m_formulaIndexWanted = false;
        clearSortedFormulaList();
    }
    // The formula names findFormulaFieldByName has compared so far (a
    // lookup through the index counting the halvings it takes), for the
    // tests that count the work of a compile.
    uint64_t getFormulaNameComparisons() const { return m_formulaNameComparisons; }
    void clearSortedFormulaList() { m_sortedFormulaFields.deleteAll(); }
    const RDSortedFormulaFieldDefinitionList& getSortedFormulaFields() const { return m_sortedFormulaFields; }

    // The index within the kind (getFieldIndex).
    uint16_t getIndexInKind(const RDFieldDefinition* field) const { return getFieldIndex(field); }
    // A special-variable field at list position 18, 19 or 20, the kinds
    // added last.
    bool isNewerSpecialVarField(const RDFieldDefinition* field) const;
    // The identity form on a file stream, each value as 2 bytes in the
    // machine's order: absent word (1 = none), kind, index; 28971 when the
    // field cannot be numbered, the stored one is missing, or the stream
    // fails (then with the stream's status as cause).
    [[nodiscard]] uint32_t storeFieldDefinitionRefToStream(const RDFieldDefinition* field, CSFileBase& stream) const;
    [[nodiscard]] uint32_t loadFieldDefinitionRefFromStream(RDFieldDefinition*& field, CSFileBase& stream) const;

    // Self-describing form of the legacy archive (fields/manager/RDFieldManagerSelfDescribing.cpp):
    // a field kind (short), then what that kind's writeIdentity writes; the
    // field it describes is found, or made when there is none. A summary is
    // placed in the area pair of `section` (none: the report's). Every
    // failing read is returned at once; 14596 for custom
    // functions and an OLAP dimension without a cube manager, 14593 for an
    // unknown kind; the find-or-create operations return their own codes. `field` is none unless the status is 0.
    [[nodiscard]] uint32_t loadFieldDefinitionRef(CSArchive& archive, RDSection* section, RDFieldDefinition*& field);
    // A running-total condition in the same form: kind (short), then the
    // field (kind 1), the group number (kind 2) or the formula (kind 3). The
    // new condition is activated; the caller owns it until a running total
    // takes a reference. 14596 when it cannot be made.
    [[nodiscard]] uint32_t loadRunningTotalConditionRef(CSArchive& archive, RDRTotalConditionRef*& condition);

    // Set while the document writes its records.
    bool isStoring() const { return m_storing != 0; }
    void setStoring(bool storing) override { m_storing = storing ? 1 : 0; }

private:
    // A new definition of `column` appended to the database fields.
    [[nodiscard]] uint32_t addDatabaseField(const RDDatabaseColumn& column, RDDatabaseFieldDefinition*& field);
    // The database's column "alias.field"; 28961 with `shownName` for one
    // it does not have, 28962 with its failure as cause otherwise.
    [[nodiscard]] uint32_t findDatabaseColumn(const CString& qualifiedName, const CString& shownName,
        RDDatabaseColumn& column) const;
    // The holds of database fields read (see createAndLoad); false when the
    // field cannot be listed.
    bool holdWhileLoading(RDFieldDefinition* field);
    void releaseLoadingHolds();
    // The fields of a kind that store writes, in list order.
    void storedFields(int32_t kind, CSObjectArray& fields) const;
    [[nodiscard]] uint32_t storeCountsRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadRecords(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadSpecialVarFields(CSRecordArchive& archive, uint16_t count);
    // Records 123, then 124, then 125 when there is a grid summary.
    [[nodiscard]] uint32_t storeOlapFields(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadOlapFields(CSRecordArchive& archive, uint16_t dimensions, uint16_t generations,
        bool gridSummary);
    // Deletes the generations before the dimensions they use.
    void deleteOlapFields();
    // The field of `kind` whose formula name is `formulaName`, compared
    // without case; none when no field has it.
    RDFieldDefinition* findByFormulaName(int32_t kind, const CString& formulaName) const;
    // The parameter of type 2, else of type 3, whose creation name is
    // `creationName` (without case).
    RDPromptingVarFieldDefinition* findDatabaseParameter(const CString& creationName) const;
    // One definition of `kind` read by its kind's reader.
    [[nodiscard]] uint32_t readStoredField(int32_t kind, CSRecordArchive& archive,
        RDFieldDefinitionReferenceList& references, RDFieldDefinition*& field);

    // Kinds where some fields take no number, and whether a field takes one
    // (see getFieldDefinition).
    static bool isNumberedApart(int32_t kind);
    static bool takesNumber(const RDFieldDefinition* field);
    // See findFormulaFieldByName.
    RDFormulaFieldDefinition* findUnnamedFormulaField() const;
    // Moves from `references` to the ones resolved by finishLoading the
    // references of every owner that refers to one of the definition's own
    // formulas, which the definition reads after its field manager; false
    // when memory runs out.
    [[nodiscard]] bool keepForDefinitionFormulas(RDFieldDefinitionReferenceList& references);

    RDReportDefinition* m_definition;
    // The list of a field kind.
    CSObjectArray& kindList(int32_t kind) { return *m_lists[kind]; }
    const CSObjectArray& kindList(int32_t kind) const { return *m_lists[kind]; }

    RDDatabaseFieldDefinitionList m_databaseFields;
    RDFormulaFieldDefinitionList m_formulaFields;
    RDSummaryFieldDefinitionList m_summaryFields;
    RDSpecialVarFieldDefinitionList m_specialVarFields;
    RDGroupNameFieldDefinitionList m_groupNameFields;
    RDPromptingVarFieldDefinitionList m_promptingVarFields;
    RDOlapDimensionFieldDefinitionList m_olapDimensionFields;
    RDOlapGenerationFieldDefinitionList m_olapGenerationFields;
    // The single grid summary field, when there is one.
    CSObjectArray m_olapGridSummaryFields;
    RDRunningTotalFieldDefinitionList m_runningTotalFields;
    RDSQLExpressionFieldDefinitionList m_sqlExpressionFields;
    RDCustomFunctionFieldDefinitionList m_customFunctionFields;
    // The lists by field kind.
    std::array<CSObjectArray*, RDFieldDefinition::KindCount> m_lists;
    RDSortedFormulaFieldDefinitionList m_sortedFormulaFields;
    // Between beginFormulaLookups and the first lookup by name, which builds
    // the index then.
    bool m_formulaIndexWanted = false;
    mutable uint64_t m_formulaNameComparisons = 0;
    // Database fields read and held until loading finishes; borrowed.
    CSObjectArray m_heldWhileLoading;
    // References read whose owners wait for finishLoading.
    RDFieldDefinitionReferenceList m_definitionFormulaReferences;
    uint16_t m_storing = 0;
    int16_t m_sortPromptingVarFields = 0;
    std::unique_ptr<RDReportOlapCubes> m_reportCubes;
    const RDOlapCubeInfoIndex* m_olapCubes = nullptr;
};
