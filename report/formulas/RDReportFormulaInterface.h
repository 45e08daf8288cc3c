#pragma once
// The report's formula environment: each question of the formula language
// goes to one of five providers, the report definition, its field manager,
// the current data source, the report family's business calendar or the
// main report's formula interface. One belongs to each report document.
//
// Records 276 and 277 (version 0x700, no length, no content) enclose the
// formula language's own records in the report file. The legacy form is a
// version word 0x500, references to the definition and the field manager,
// then the base's legacy part.
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaRecordForwarder.h"

class FormulaDataSource;
class RDBusinessCalendar;
class RDBusinessCalendarHolder;
class RDFieldManagerInterface;
class RDReportDefinition;

class RDReportFormulaInterface : public FLFormulaInterface {
    DECLARE_DYNCREATE(RDReportFormulaInterface)
public:
    static constexpr uint16_t BeginTag = 276;
    static constexpr uint16_t EndTag = 277;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t StopTag = 101;
    // The kind of the interface's own variable state.
    static constexpr int32_t FormulaStateKind = 4;

    // For run-time creation: no definition, no field manager.
    RDReportFormulaInterface();
    // The interface of `definition`, whose field manager it takes.
    explicit RDReportFormulaInterface(RDReportDefinition* definition);
    // Drops the data source and the variable state.
    ~RDReportFormulaInterface() override;

    // A new interface of `definition`; 14594 when it or its variable state
    // cannot be made.
    [[nodiscard]] static uint32_t create(RDReportDefinition* definition,
        std::unique_ptr<RDReportFormulaInterface>& formulaInterface);
    // A new interface of `definition` read from the report file; deleted
    // again when the read fails.
    [[nodiscard]] static uint32_t load(CSRecordArchive& archive, RDReportDefinition* definition,
        std::unique_ptr<RDReportFormulaInterface>& formulaInterface);

    // Legacy load as above; 14598 for a version other than 0x500. Storing
    // in the legacy form is refused with 14596.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Records 276, the formula language's records, 277.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads records 276 and 277 (stop tag 101) around the formula
    // language's records; 14565 when either is missing.
    [[nodiscard]] uint32_t read(CSRecordArchive& archive);

    RDReportDefinition* getReportDefinition() const { return m_definition; }
    RDFieldManagerInterface* getFieldManager() const { return m_fieldManager; }

    // The data source whose records formulas read now; the interface holds
    // a reference. None between passes.
    FormulaDataSource* getCurrentDataSource() const { return m_record.getRecordSource(); }
    void setCurrentDataSource(FormulaDataSource* dataSource);
    // The main report's interface for a subreport's; none for a main report.
    // The documents link their interfaces as they are made.
    RDReportFormulaInterface* getMainReportInterface() const { return m_mainInterface; }
    void setMainReportInterface(RDReportFormulaInterface* mainInterface) { m_mainInterface = mainInterface; }
    bool isMainReport() const { return m_mainInterface == nullptr; }
    // Where the report family keeps its business calendar: the top-level
    // document's holder.
    void setBusinessCalendarHolder(RDBusinessCalendarHolder* holder) { m_calendarHolder = holder; }
    RDBusinessCalendar* getBusinessCalendar() const;
    // The state to which shared variables climb from the interface's own
    // state; none until set. The interface holds a use of it.
    void setParentFormulaState(FLFormulaState* state);

    FLFormulaVariableManager* getMainVariableManager() override;
    FLUserFunctionManager* getMainUserFunctionManager() override;
    // The current data source's state, else the interface's own.
    FLFormulaState* getFormulaState() override;
    FLFormulaState* getParentFormulaState() override;
    [[nodiscard]] uint32_t forEachFormula(FormulaVisitor visitor, void* context) override;
    // 29134 when no field has the name.
    [[nodiscard]] uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field) override;
    RDReportAlert* findAlert(const CString& name) override;
    // The field manager's summary at the area pair of `level` (0 the report,
    // g the group of level g), of no hierarchy; a percentage is one of the
    // level of `percentageOf` (0 without). 14596 without field manager or
    // for another level.
    [[nodiscard]] uint32_t createSummaryField(int32_t level, RDFieldDefinitionInterface* field, int32_t operation,
        RDFieldDefinitionInterface* secondField, int32_t n, RDFieldDefinition*& summary, const RDAreaPair* percentageOf,
        int32_t percentageFlag) override;
    [[nodiscard]] uint32_t createSpecialField(uint32_t kind, RDFieldDefinition*& field) override;
    [[nodiscard]] uint32_t createGroupNameField(int32_t gridKind, uint16_t level, RDFieldDefinition*& field) override;
    const RDAreaPair* getGrandTotalLevel() override;
    // The first group pair grouping on the field of `group`, and with its
    // condition unless `fieldOnly`; the sort direction is not compared.
    bool findGroupLevel(const RDGroupOptions* group, const RDAreaPair*& level, bool fieldOnly) override;
    // The report definition's dependency check; false without definition.
    bool isConstantOverAlertGroup(RDFieldDefinitionInterface* field, const RDFieldDefinitionSet& fields) override;
    // True when `formula` uses no field; else the dependency check of
    // `field` against the fields `formula` uses.
    bool isConstantForOtherFormulas(RDFieldDefinitionInterface* field, RDFieldDefinitionInterface* formula) override;
    // The group conditions of date, time, date-time and boolean groups.
    bool findDateCondition(const CString& name, int32_t& condition) override;
    bool findTimeCondition(const CString& name, int32_t& condition) override;
    bool findDateTimeCondition(const CString& name, int32_t& condition) override;
    bool findBooleanCondition(const CString& name, int32_t& condition) override;
    // The report compares database strings with case.
    bool isCaseSensitive() override;
    // A data source is set and the flag is set or the report is a main
    // report.
    bool canFoldParameters(bool formulaFlag) override;
    // A data source is set and the flag is set.
    bool canFoldReadTimeFields(bool formulaFlag) override;
    // Without a data source these answer 0 with empty values.
    [[nodiscard]] uint32_t getPreviousFieldValueList(RDFieldDefinition* field,
        const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    bool isInRepeatedGroupHeader() override;
    bool isOnFirstRecord() override;
    bool isOnLastRecord() override;
    // The data source's level (0 without one); always 0.
    [[nodiscard]] uint32_t getDrillDownGroupLevel(uint16_t& level) override;
    uint32_t getJobId() override;
    // 11 unless a grid object with a grid definition answers.
    bool getGridGroupValueType(FormulaObjectQueries* grid, const CString& group, int32_t& valueType) override;
    FLEvalValue* getGridGroupValue(FormulaObjectQueries* grid, const CString& group) override;
    bool hasBusinessCalendar() override;
    // The calendar's days from `startDate`; 14598 without a calendar or
    // when it cannot answer.
    [[nodiscard]] uint32_t getNextBusinessDays(int32_t startDate, int32_t count, CSDWordArray& days,
        uint32_t& found) override;
    // 14598 without a calendar or for a day outside its window.
    [[nodiscard]] uint32_t isBusinessDay(int32_t date, uint16_t& isBusiness) override;
    [[nodiscard]] uint32_t getGroupNumber(FormulaObjectQueries* level, uint16_t& number) override;
    // The formula services' rules for a new custom function of this report.
    [[nodiscard]] uint32_t validateCustomFunctionName(const CString& name) override;

private:
    void takeFormulaState();

    RDReportDefinition* m_definition = nullptr;
    RDFieldManagerInterface* m_fieldManager = nullptr;
    // Holds a reference on the current data source.
    FormulaRecordForwarder m_record;
    FLFormulaState* m_parentFormulaState = nullptr;
    FLFormulaState* m_formulaState = nullptr;
    RDReportFormulaInterface* m_mainInterface = nullptr;
    RDBusinessCalendarHolder* m_calendarHolder = nullptr;
};
