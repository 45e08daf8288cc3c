#pragma once
// The data engine's working set of fields for one run: the same lists and
// queries as the report's field manager, holding only the definitions the
// run needs. The definitions stay the report manager's; the working set
// owns none of them, except for the one use it keeps on each summary it
// added for its own needs (the extra summaries).
//
// What numbers, finds or makes fields goes to the report's manager, so
// that a field reference means the same through either; the counts and
// n-th items answer from the working set's own lists.
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDFieldDefinitionLists.h"
#include "fields/definitions/RDFieldDefinitionMap.h"
#include "report/fields/RDFieldManagerInterface.h"

class RDCustomFunctionFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDPromptingVarFieldDefinition;

class DSFieldManagerInterface : public RDFieldManagerInterface {
    DECLARE_DYNAMIC(DSFieldManagerInterface)
public:
    // Buckets of the membership map.
    static constexpr INT_PTR MapBlockSize = 10;

    // All lists empty.
    DSFieldManagerInterface();
    // Over the report's manager (not owned; it must outlive the working set).
    explicit DSFieldManagerInterface(RDFieldManager* reportFieldManager);
    // Releases the extra summaries while the top-level document's state
    // word is 1 (restored afterwards); no other definition is deleted.
    ~DSFieldManagerInterface() override;
    DSFieldManagerInterface(const DSFieldManagerInterface&) = delete;
    DSFieldManagerInterface& operator=(const DSFieldManagerInterface&) = delete;

    RDFieldManager* getReportFieldManager() const { return m_reportFieldManager; }

    // ---- filling the working set ----
    // Takes `field` into the working set unless it is none, unused or there
    // already: formulas of use kinds 0, 5, 6, 8 and 9 only, summaries not
    // of a value grid, database, group-name, running-total, custom-function
    // and SQL-expression fields each into their list; special variables,
    // parameters and OLAP fields only into the membership map. With
    // `recursive` the fields it refers to (its field visit with the
    // print-time switch off, `passOn` handed on, format formulas included)
    // are added in turn, without recursion.
    void addField(RDFieldDefinitionInterface* field, bool recursive, bool passOn);
    // The inverse: a field the map holds leaves the map and its list
    // (formulas of use kinds 0, 5, 6, 8, 9, 12 and 13; OLAP fields only
    // the map). Nothing is deleted.
    void removeField(RDFieldDefinitionInterface* field, bool recursive, bool passOn);
    bool containsField(const RDFieldDefinitionInterface* field) const;
    // Appends the report's special-variable and parameter fields, in their
    // order; false when a list cannot grow (what was appended stays).
    bool copySpecialVarsAndParameters();
    // Each list holds the same definitions in the report manager's order;
    // false, with the lists as they were, when memory cannot be had.
    bool orderLikeReport();
    // Takes out the formulas that the group area pairs and the sections
    // contribute, unless the report says they must stay.
    void removeGroupAndSectionFormulas();
    // One use of `summary` is kept while it is listed; false, and no use
    // taken, when the list cannot grow.
    bool addExtraSummaryField(RDFieldDefinition* summary);
    // Gives back the use of every extra summary, in list order, and empties
    // the list (a summary nothing else uses goes away).
    void releaseExtraSummaryFields();
    const RDSummaryFieldDefinitionList& getExtraSummaryFields() const { return m_extraSummaryFields; }
    // Empties the map and every list without deleting a definition; the
    // extra summaries keep their uses.
    void clearWorkingSet();

    // ---- queries (none, or 0, past the end) ----
    int32_t getNFields(int32_t kind) const override;
    RDFieldDefinition* getField(int32_t kind, int32_t index) const override;
    int32_t getNDatabaseFields() const { return m_databaseFields.getSize(); }
    RDFieldDefinition* getDatabaseField(int32_t index) const;
    // The position of `field` in the report manager's database list (the
    // working set's own without a report manager); -1 when absent.
    virtual int32_t indexOfDatabaseField(const RDFieldDefinition* field) const;
    // Database field `index` of the report manager.
    virtual RDFieldDefinition* getReportDatabaseField(int32_t index) const;
    // The summaries, and after them the extra summaries unless
    // `withoutExtra`.
    virtual int32_t getNSummaryFieldsWithExtra(bool withoutExtra) const;
    virtual RDFieldDefinition* getSummaryFieldWithExtra(int32_t index, bool withoutExtra) const;
    int32_t getNSummaryFields() const override { return m_summaryFields.getSize(); }
    RDFieldDefinition* getSummaryField(int32_t index) const override;
    int32_t getNNonCrossTabSummaryFields() const;
    RDFieldDefinition* getNonCrossTabSummaryField(int32_t index) const;
    int32_t countGroupSummariesInUse() const;
    int32_t getNFormulaFields(bool reportFormulasOnly) const override
    {
        return getNFormulaFields(reportFormulasOnly, false);
    }
    RDFieldDefinition* getFormulaField(int32_t index, bool reportFormulasOnly) const override
    {
        return getFormulaField(index, reportFormulasOnly, false);
    }
    // As the report manager's: with `reportFormulasOnly` use kind 0 (and 9
    // with `withGroupNameFormulas`); without it an index with bit 0x8000
    // names the report definition's formula of that use kind.
    int32_t getNFormulaFields(bool reportFormulasOnly, bool withGroupNameFormulas) const;
    RDFieldDefinition* getFormulaField(int32_t index, bool reportFormulasOnly, bool withGroupNameFormulas) const;
    int32_t getNGroupNameFields() const override { return m_groupNameFields.getSize(); }
    RDFieldDefinition* getGroupNameFieldAt(int32_t index) const override;
    RDFieldDefinition* getSpecialVarField(int32_t index) const;
    RDFieldDefinition* getRunningTotalField(int32_t index) const;
    RDFieldDefinition* getSQLExpressionField(int32_t index) const;
    int32_t getNCustomFunctionFields() const { return m_customFunctionFields.getSize(); }
    // Index 65535 is none.
    RDFieldDefinition* getListEntry(int32_t index) const;
    int32_t getNPromptingVarFields(bool inUseOnly, bool withDatabaseParameters) const;
    RDFieldDefinition* getPromptingVarField(int32_t index, bool inUseOnly, bool withDatabaseParameters) const;
    RDFieldDefinition* findPromptingVarFieldById(uint16_t id) const;
    bool containsDatabaseField(const RDFieldDefinition* field) const;
    bool containsSQLExpressionField(const RDFieldDefinition* field) const;
    // The `index`-th database field of the report manager that is a memo or
    // blob field with a use or a hold.
    RDFieldDefinition* getUsedBlobOrMemoField(int32_t index) const;

    // ---- the interface, through the report's manager ----
    RDReportDefinition* getReportDefinition() const override { return m_definition; }
    // Ownership goes to the report's manager; false without one.
    bool addField(RDFieldDefinitionInterface* field) override;
    // Leaves the working set, then the report's manager deletes it.
    bool deleteField(RDFieldDefinitionInterface* field) override;
    RDFieldDefinitionInterface* getFieldDefinition(int32_t kind, uint16_t index) const override;
    uint16_t getFieldIndex(const RDFieldDefinitionInterface* field) const override;
    void renameReferences(const CString& oldName, const CString& newName, int32_t kind) override;
    [[nodiscard]] uint32_t loadFieldDefinitionRef(CSArchive& archive, RDSection* section,
        RDFieldDefinitionInterface*& field) override;
    // Among the working set's formulas.
    RDFieldDefinitionInterface* findFormulaField(const CString& name) const override;
    [[nodiscard]] uint32_t createFormulaField(const CString& name, RDFieldDefinitionInterface*& field,
        uint32_t useKind) override;
    RDFieldDefinitionInterface* makeFormulaField(const CString& name, uint32_t useKind) override;
    [[nodiscard]] uint32_t readFormulaField(CSRecordArchive& archive, RDFieldDefinitionInterface*& field) override;
    RDFieldDefinitionInterface* newUnnamedFormulaField(uint32_t useKind) override;
    [[nodiscard]] uint32_t getGroupNameField(int32_t gridKind, uint16_t index,
        RDFieldDefinitionInterface*& field) override;
    [[nodiscard]] uint32_t getSpecialField(uint32_t specialKind, RDFieldDefinitionInterface*& field) override;
    // Among the working set's parameters.
    RDFieldDefinitionInterface* getParameterField(uint16_t number) const override;
    [[nodiscard]] uint32_t getDatabaseField(const CString& tableName, const CString& fieldName,
        RDFieldDefinitionInterface*& field) const override;
    [[nodiscard]] uint32_t initSpecialVarFields() override;
    bool holdsFieldsWithoutRecords() const override { return false; }
    [[nodiscard]] uint32_t finishLoading() override { return 0; }
    void setStoring(bool) override {}

private:
    // The list a definition of `kind` goes to; none for kinds kept only in
    // the map.
    CSObjectArray* listOf(int32_t kind);
    const CSObjectArray* listOf(int32_t kind) const;
    // Enters `field` in the map and its list, as addField says.
    void takeField(RDFieldDefinition* field);
    void dropField(RDFieldDefinition* field);
    RDFieldManagerInterface* reportInterface() const;
    // The fields `field` refers to through its field visit, itself included.
    static bool collectReferencedFields(RDFieldDefinitionInterface* field, bool passOn, CSObjectArray& found);

    RDSummaryFieldDefinitionList m_extraSummaryFields;
    RDFieldManager* m_reportFieldManager = nullptr;
    RDReportDefinition* m_definition = nullptr;
    RDFieldDefinitionMap m_workingSetMap{MapBlockSize};

    RDDatabaseFieldDefinitionList m_databaseFields;
    RDFormulaFieldDefinitionList m_formulaFields;
    RDCustomFunctionFieldDefinitionList m_customFunctionFields;
    RDSummaryFieldDefinitionList m_summaryFields;
    RDSpecialVarFieldDefinitionList m_specialVarFields;
    RDGroupNameFieldDefinitionList m_groupNameFields;
    RDPromptingVarFieldDefinitionList m_promptingVarFields;
    RDRunningTotalFieldDefinitionList m_runningTotalFields;
    RDSQLExpressionFieldDefinitionList m_sqlExpressionFields;
    // The OLAP kinds are only counted in the map; their lists stay empty.
    RDOlapDimensionFieldDefinitionList m_olapDimensionFields;
    RDOlapGenerationFieldDefinitionList m_olapGenerationFields;
};
