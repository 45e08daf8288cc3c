#pragma once
// The environment through which the formula language reaches a report and
// where it keeps its engines for that report: fields by name, alerts,
// groups, condition names, record positions and values, grids, the business
// calendar, and the shared state of a main report. Every question is a
// virtual operation with a neutral answer here; the report's subclass
// answers them for real.
//
// Own operations follow CSObject's in this order: init,
// getMainVariableManager, getMainUserFunctionManager, getFormulaState,
// getParentFormulaState, setPrintDateTime, forEachFormula,
// findFieldByFormulaName, findAlert, createSummaryField, createSpecialField,
// createGroupNameField, getGrandTotalLevel, findGroupLevel,
// isConstantOverAlertGroup, isConstantForOtherFormulas, the four condition
// lookups, isCaseSensitive, canFoldParameters, canFoldReadTimeFields, the
// six record value operations, the three record position tests,
// getDrillDownGroupLevel, getJobId, getGridGroupValueType,
// getGridGroupValue, hasBusinessCalendar, getNextBusinessDays,
// isBusinessDay, getGroupNumber, validateCustomFunctionName.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <memory>

class CSDWordArray;
class FLEvalValueList;
struct FLEvalValue;
class FLFormulaState;
class FLFormulaVariableManager;
class FLUserFunctionManager;
class FormulaEngines;
class RDAreaPair;
class RDFieldDefinition;
class RDFieldDefinitionInterface;
class RDFieldDefinitionSet;
class RDGroupOptions;
class RDReportAlert;
class UFUsedFunctionsInUFLArray;

// A report object or group the formula language hands back to the report:
// a grid object answers for its groups, a group level for its group number.
// Objects without such answers keep these defaults.
class FormulaObjectQueries {
public:
    // Whether the object is a grid object with a grid definition to ask.
    virtual bool hasGridDefinition() const { return false; }
    // The grid definition's answer: true, with its value type, when the
    // grid has the group.
    virtual bool getGridGroupValueType(const CString&, int32_t&) { return false; }
    // The value of the grid group for the cell being formatted; none here.
    virtual FLEvalValue* getGridGroupValue(const CString&) { return nullptr; }
    // The number of the group the object stands for; 14593 here.
    [[nodiscard]] virtual uint32_t getGroupNumber(uint16_t& number);

protected:
    ~FormulaObjectQueries() = default;
};

class FLFormulaInterface : public CSObject {
    DECLARE_DYNAMIC(FLFormulaInterface)
public:
    // The version word of the legacy form.
    static constexpr uint16_t LegacyVersion = 0x500;
    // Value type given for a grid group nobody can name.
    static constexpr int32_t StringValueType = 11;

    // Called for each formula of the report; a non-zero status stops the
    // walk and is its answer.
    using FormulaVisitor = uint32_t (*)(RDFieldDefinitionInterface* formula, void* context);

    ~FLFormulaInterface() override;
    FLFormulaInterface(const FLFormulaInterface&) = delete;
    FLFormulaInterface& operator=(const FLFormulaInterface&) = delete;

    // Legacy load: a version word 0x500 (else 14598), init (0), then the
    // variable manager from the archive. Storing through it writes nothing.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Writes nothing; the report's subclass writes its records.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;

    // Makes the engines through the formula services, the user function
    // manager started with `argument`; 14594 when they cannot be made, or
    // the user function manager's status.
    [[nodiscard]] virtual uint32_t init(uint32_t argument);
    virtual FLFormulaVariableManager* getMainVariableManager();
    virtual FLUserFunctionManager* getMainUserFunctionManager();
    virtual FLFormulaState* getFormulaState();
    virtual FLFormulaState* getParentFormulaState();
    // Stores the print date (day number) and time (seconds) and reads each
    // back, so -1 takes today or now at once.
    virtual void setPrintDateTime(int32_t date, int32_t time);
    [[nodiscard]] virtual uint32_t forEachFormula(FormulaVisitor visitor, void* context);
    [[nodiscard]] virtual uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field);
    virtual RDReportAlert* findAlert(const CString& name);
    // The summary a summary call names: its group level (or the grand-total
    // level), field, operation, second field and n; a percentage summary
    // also gives the pair it is a percentage of and the flag 1.
    [[nodiscard]] virtual uint32_t createSummaryField(int32_t level, RDFieldDefinitionInterface* field,
        int32_t operation, RDFieldDefinitionInterface* secondField, int32_t n, RDFieldDefinition*& summary,
        const RDAreaPair* percentageOf, int32_t percentageFlag);
    [[nodiscard]] virtual uint32_t createSpecialField(uint32_t kind, RDFieldDefinition*& field);
    [[nodiscard]] virtual uint32_t createGroupNameField(int32_t gridKind, uint16_t level, RDFieldDefinition*& field);
    // The level of the grand totals: the report's area pair.
    virtual const RDAreaPair* getGrandTotalLevel();
    virtual bool findGroupLevel(const RDGroupOptions* group, const RDAreaPair*& level, bool flag);
    // Whether `field` keeps its value over what `fields` depend on.
    virtual bool isConstantOverAlertGroup(RDFieldDefinitionInterface* field, const RDFieldDefinitionSet& fields);
    virtual bool isConstantForOtherFormulas(RDFieldDefinitionInterface* field, RDFieldDefinitionInterface* formula);
    virtual bool findDateCondition(const CString& name, int32_t& condition);
    virtual bool findTimeCondition(const CString& name, int32_t& condition);
    virtual bool findDateTimeCondition(const CString& name, int32_t& condition);
    virtual bool findBooleanCondition(const CString& name, int32_t& condition);
    virtual bool isCaseSensitive();
    virtual bool canFoldParameters(bool formulaFlag);
    virtual bool canFoldReadTimeFields(bool formulaFlag);
    // The value of `field` in the previous, current or next record (none
    // for a null value), or a parameter's values with the flags of its
    // ranges (none or an empty list for no value; FLEvalValueList.h): the
    // interpreter reads multi-valued and range parameters as lists. What is
    // handed out stays the interface's and valid until its next field read;
    // the caller copies what it keeps. A status.
    [[nodiscard]] virtual uint32_t getPreviousFieldValueList(RDFieldDefinition* field,
        const FLEvalValueList*& values);
    [[nodiscard]] virtual uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value);
    [[nodiscard]] virtual uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values);
    [[nodiscard]] virtual uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value);
    // Whether the current record's `field` has no value, as getFieldValue
    // answers: here by reading it; an environment that tells without
    // making the value answers for itself. A status.
    [[nodiscard]] virtual uint32_t isFieldValueNull(RDFieldDefinition* field, bool& isNull);
    [[nodiscard]] virtual uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values);
    [[nodiscard]] virtual uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value);
    virtual bool isInRepeatedGroupHeader();
    virtual bool isOnFirstRecord();
    virtual bool isOnLastRecord();
    [[nodiscard]] virtual uint32_t getDrillDownGroupLevel(uint16_t& level);
    virtual uint32_t getJobId();
    virtual bool getGridGroupValueType(FormulaObjectQueries* grid, const CString& group, int32_t& valueType);
    virtual FLEvalValue* getGridGroupValue(FormulaObjectQueries* grid, const CString& group);
    virtual bool hasBusinessCalendar();
    // Up to `count` business days from `startDate` into `days` (their
    // number in `found`).
    [[nodiscard]] virtual uint32_t getNextBusinessDays(int32_t startDate, int32_t count, CSDWordArray& days,
        uint32_t& found);
    [[nodiscard]] virtual uint32_t isBusinessDay(int32_t date, uint16_t& isBusiness);
    [[nodiscard]] virtual uint32_t getGroupNumber(FormulaObjectQueries* level, uint16_t& number);
    [[nodiscard]] virtual uint32_t validateCustomFunctionName(const CString& name);

    // The stored print date, or today when it is -1, which is kept from then
    // on; the print time likewise in seconds since midnight.
    int32_t getPrintDate();
    int32_t getPrintTime();

    // The engines made by init or a load; none before.
    FormulaEngines* getEngines() const { return m_engines.get(); }
    FLFormulaVariableManager* getVariableManager() const;
    FLUserFunctionManager* getUserFunctionManager() const;
    // The user function manager's record of the libraries the report was
    // saved using, and the libraries its formulas use (FormulaEngines);
    // nothing is kept or found without engines.
    [[nodiscard]] uint32_t setUsedFunctions(const UFUsedFunctionsInUFLArray& list);
    [[nodiscard]] uint32_t collectUsedFunctions(UFUsedFunctionsInUFLArray& list, bool& usesFunctions) const;
    // The variable manager's records.
    [[nodiscard]] uint32_t storeVariables(CSRecordArchive& archive);
    // init (0), then the variable manager's records.
    [[nodiscard]] uint32_t loadVariables(CSRecordArchive& archive);

protected:
    // No engines until init; both print values -1.
    FLFormulaInterface();

private:
    std::unique_ptr<FormulaEngines> m_engines;
    int32_t m_printDate = -1;
    int32_t m_printTime = -1;
};
