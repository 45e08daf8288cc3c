#pragma once
// One report document's parameter values (the main report's or one
// subreport's): a value set per parameter field, the drill-down the data
// shows with its group path, the formula state and the report alerts that
// fired. Compared to tell whether saved data fits the current values,
// copied between viewing states, and written with the saved data as record
// 48 and its children.
#include "data/parameters/DSDrillDownParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/parameters/GroupPath.h"
#include "foundation/containers/CSObjectWithDependencies.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;
class CSDoc;
class CSRecordArchive;
class DSReportParameters;
class FLFormulaState;
class RDFieldManager;
class RDReportAlert;
class RDReportDocument;

class DSDataSourceParameters : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(DSDataSourceParameters)
public:
    static constexpr uint16_t RecordTag = 48;
    static constexpr uint16_t EndRecordTag = 51;
    static constexpr uint16_t AlertsRecordTag = 119;
    static constexpr uint16_t RecordVersion = 0x0701;
    // A set's or a parameter's copy could not be made (cause 14594).
    static constexpr uint32_t ParameterCopyFailed = 29751;
    // A set failed to load or store.
    static constexpr uint32_t SetFailed = 29754;

    DSDataSourceParameters() = default;
    // Takes `drillDown` (may be none) and its group path.
    DSDataSourceParameters(RDReportDocument* document, DSDrillDownParameters* drillDown);
    DSDataSourceParameters(const DSDataSourceParameters&) = delete;
    DSDataSourceParameters& operator=(const DSDataSourceParameters&) = delete;
    ~DSDataSourceParameters() override;
    // A copy, or none when memory runs out.
    static DSDataSourceParameters* makeCopy(const DSDataSourceParameters& other);

    RDReportDocument* getDocument() const { return m_document; }
    bool matchesKey(const CSDoc* document) const;

    // ---- parameters ----
    DSPromptingVarValue* findParameter(uint16_t fieldId) const;
    // With `onlyInUse`, counted over the parameters whose field is gone or
    // used, and with `withProcedureParameters` the database procedures'
    // parameters as well.
    int32_t getNumberOfParameters(bool onlyInUse, bool withProcedureParameters) const;
    DSPromptingVarValue* getParameter(int32_t index, bool onlyInUse, bool withProcedureParameters) const;
    // The first discrete value; none without parameter, value, or when it
    // holds ranges.
    const DSPromptingVarValue::Value* getParameterValue(uint16_t fieldId) const;
    // Takes `parameter`; false (deleted) when memory runs out.
    bool addParameter(DSPromptingVarValue* parameter);
    void removeParameter(uint16_t fieldId);
    // Each parameter takes its field's first default value.
    [[nodiscard]] uint32_t setValuesFromDefaults();

    // ---- validity and prompting ----
    bool hasValidValues(bool requireValue, bool checkLinks) const;
    // Drops the values that no longer fit and those a subreport link
    // supplies, makes a value set for every parameter field that has none
    // (from `previous` where it has one), and appends to `collect` the
    // parameters that must be asked for.
    [[nodiscard]] uint32_t prepareForPrompting(bool requireValue, bool isMainPrompt,
        std::vector<DSPromptingVarValue*>* collect, const DSReportParameters* previous);
    // For a subreport: copies of the main report's values of the linked
    // stored-procedure parameters, each given this subreport's field.
    [[nodiscard]] uint32_t getLinkedProcedureValues(std::vector<std::unique_ptr<DSPromptingVarValue>>& values,
        const DSReportParameters& reportParameters) const;

    // ---- drill-down, formula state, alerts ----
    DSDrillDownParameters* getDrillDownParameters() const { return m_drillDown.get(); }
    // Takes `drillDown` and its group path (count 0 when none).
    void setDrillDownParameters(DSDrillDownParameters* drillDown);
    const GroupPath& getGroupPath() const { return m_groupPath; }
    FLFormulaState* getFormulaState() const { return m_formulaState; }
    // Holds `state` by reference (none lets go).
    void setFormulaState(FLFormulaState* state);
    uint16_t getFormulaStateComparison() const { return m_formulaStateComparison; }
    void setFormulaStateComparison(uint16_t word) { m_formulaStateComparison = word; }
    // Adds when no alert of the name (without case) is held; sets the
    // evaluated flag.
    bool addAlert(RDReportAlert* alert);
    RDReportAlert* findAlert(const CString& name) const;
    RDReportAlert* getAlert(int32_t index) const;
    int32_t getNumberOfAlerts() const { return static_cast<int32_t>(m_alerts.size()); }
    void clearAlerts();
    bool hasTriggeredAlerts() const { return !m_alerts.empty() || m_alertsEvaluated != 0; }
    bool areAlertsEvaluated() const { return m_alertsEvaluated != 0; }
    void setAlertsEvaluated(bool evaluated) { m_alertsEvaluated = evaluated ? 1 : 0; }

    // ---- copies and comparison ----
    [[nodiscard]] uint32_t copyFrom(const DSDataSourceParameters& other);
    bool isEqualTo(const DSDataSourceParameters* other, bool ignoreDrillDown, bool ignoreAlerts) const;
    BOOL isEqual(const CSObject* other) const override
    {
        return isEqualTo(dynamic_cast<const DSDataSourceParameters*>(other), false, false) ? TRUE : FALSE;
    }

    // ---- records ----
    // Record 48, its parameters (records 49), the drill-down (50), the
    // alerts (119) and the closing record 51, with the archive's current
    // document this set's while they are written.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads them; the document is the archive's current document or its
    // sub-document of the stored id.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);

    // The older archive's form (version 0x0650, read from 0x0500): which
    // document, the drill-down and the parameters as object references, and
    // from 0x0650 on the group path; the document is the archive's or its
    // sub-document of the stored id. A failure is 29754 with the cause.
    static constexpr uint16_t LegacyVersion = 0x0650;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive);

    // The parameter counts: it has no field, its field is used, or (with
    // `withProcedureParameters`) its field is a procedure's parameter.
    static bool isInUse(const DSPromptingVarValue& parameter, bool withProcedureParameters);

private:
    RDFieldManager* fieldManager() const;
    [[nodiscard]] uint32_t storeAlerts(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadChildren(CSRecordArchive& archive, uint16_t parameterCount, bool hasDrillDown,
        bool hasFormulaState);
    [[nodiscard]] uint32_t loadAlerts(CSRecordArchive& archive);
    void deleteParameters();

    RDReportDocument* m_document = nullptr;
    std::vector<std::unique_ptr<DSPromptingVarValue>> m_parameters;
    std::unique_ptr<DSDrillDownParameters> m_drillDown;
    GroupPath m_groupPath;
    FLFormulaState* m_formulaState = nullptr;
    uint16_t m_formulaStateComparison = 0;
    std::vector<RDReportAlert*> m_alerts;
    uint16_t m_alertsEvaluated = 0;
};
