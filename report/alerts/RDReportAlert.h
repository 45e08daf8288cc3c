#pragma once
// A report alert: a named condition that the data engine checks while it
// reads records. When the condition formula is true the alert is triggered
// and its message is the message formula's value, or the default message.
// The alert keeps its evaluation level (the group level it is checked at)
// in step with the fields its formulas use.
//
// The report definition's alert list holds one counted reference; commands
// and automation objects take their own. The last release deletes the
// alert.
//
// Record 336 (version 0x701) holds the alert with its formulas as indexes
// among the report's formula fields; the snapshot form on a legacy archive
// is what editing commands keep.
#include "foundation/automation/CSObjectWithProxy.h"
#include "platform/base/Guid.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/ReportAlert.h"

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionSet;
class RDFieldDefinitionInterface;
class RDReportDefinition;

class RDReportAlert : public CSObjectWithProxy {
    DECLARE_DYNCREATE(RDReportAlert)
public:
    static constexpr uint16_t RecordTag = 336;
    static constexpr uint16_t RecordVersion = 0x701;
    static constexpr uint16_t StopTag = 2;
    // Hints: to the alert's dependants when its name changes, to the
    // top-level document's views when the alerts' order may have changed.
    static constexpr int32_t NameChangedHint = 1079;
    static constexpr int32_t AlertsChangedHint = 1080;
    // Hints an alert hears from its formulas.
    static constexpr int32_t FormulaTextChangedHint = 10;
    static constexpr int32_t FormulaCompiledHint = 11;
    static constexpr int32_t FormulaReferencesChangedHint = 12;
    static constexpr int32_t FormulaSyntaxChangedHint = 1065;
    static constexpr int32_t DestroyedHint = 2;
    // The ReportAlert coclass, as the type library names it.
    static constexpr CLSID ClassId = CLSID_ReportAlert;

    // Empty strings, no formulas, disabled, level 0, no references.
    RDReportAlert();
    explicit RDReportAlert(RDReportDefinition* definition);
    // Releases both formulas.
    ~RDReportAlert() override;
    RDReportAlert(const RDReportAlert&) = delete;
    RDReportAlert& operator=(const RDReportAlert&) = delete;

    // A new alert of `definition` read from record 336; 14594 when it cannot
    // be made, else the reader's status (the alert is then deleted).
    [[nodiscard]] static uint32_t createFromRecord(RDReportDefinition* definition, CSRecordArchive& archive,
        RDReportAlert*& alert);

    // From a held formula: codes 11 and 12 recompute the level; 11, 12 and,
    // from the condition, 10 and 1065 re-sort the report's alerts and update
    // the top-level document's views (hint 1080). Other codes do nothing.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // Record 336.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    CSDoc* getDocument() const override;
    CSProxy* createProxy() override;

    // Each replaces the held formula (none releases it); the alert holds one
    // use of each and listens to it.
    virtual void setConditionFormula(RDFieldDefinitionInterface* formula);
    virtual void setMessageFormula(RDFieldDefinitionInterface* formula);
    // A new name tells the dependants (hint 1079); the same name nobody.
    virtual void setName(const CString& name);
    virtual void setAlertMessage(const CString& message);
    virtual void setDefaultMessage(const CString& message);
    virtual void setEnabled(uint16_t enabled);
    virtual void setEvaluationLevel(uint16_t level);
    // Reads record 336 (stop tag 2); a formula index that names no formula
    // field leaves that formula absent.
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive);
    // The level from the summary and group-name fields the formulas use:
    // the higher of the condition's and the message's; with a condition
    // that uses neither, the record level.
    virtual void updateEvaluationLevel();
    // The ReportAlert coclass, as the type library names it. always true.
    virtual BOOL getClassID(CLSID& classId) const;

    // The snapshot: name, default message, enabled, then each formula as a
    // presence word and its own legacy form. Reading needs the report's
    // field manager, which takes the formulas read.
    [[nodiscard]] uint32_t storeSnapshot(CSArchive& archive);
    [[nodiscard]] uint32_t loadSnapshot(CSArchive& archive);

    RDReportDefinition* getReportDefinition() const { return m_definition; }
    RDFieldDefinitionInterface* getConditionFormula() const { return m_conditionFormula; }
    RDFieldDefinitionInterface* getMessageFormula() const { return m_messageFormula; }
    const CString& getName() const { return m_name; }
    // The message of the last triggering.
    const CString& getAlertMessage() const { return m_alertMessage; }
    const CString& getDefaultMessage() const { return m_defaultMessage; }
    bool isEnabled() const { return m_enabled != 0; }
    // 0 the report level, 1 to G the groups (outermost first), G + 1 the
    // record level.
    uint16_t getEvaluationLevel() const { return m_evaluationLevel; }
    // The value the report orders its alerts by, largest first: the
    // evaluation level.
    int16_t getOrderingValue() const { return static_cast<int16_t>(m_evaluationLevel); }
    void clearAlertMessage() { m_alertMessage.Empty(); }
    // The level is the number of the report's groups + 1.
    bool isRecordLevel() const;
    bool isGroupLevel() const { return !isRecordLevel(); }
    // Adds the fields the condition and then the message formula use.
    void collectReferencedFields(RDFieldDefinitionSet& fields) const;

    // The new count.
    uint16_t addReference();
    // The new count; at 0 the alert deletes itself and 0 is answered.
    uint16_t releaseReference();
    uint16_t getReferenceCount() const { return m_referenceCount; }
    // The counted-reference names the report's alert list uses.
    void addRef() { addReference(); }
    void release() { releaseReference(); }

private:
    void setFormula(RDFieldDefinitionInterface*& slot, RDFieldDefinitionInterface* formula);
    // The level of one formula's fields, and whether a summary or group-name
    // field was among them.
    int32_t levelOfFields(const RDFieldDefinitionInterface* formula, bool& leveled) const;
    int32_t groupCount() const;
    [[nodiscard]] uint32_t storeFormulaSnapshot(CSArchive& archive, RDFieldDefinitionInterface* formula);
    [[nodiscard]] uint32_t loadFormulaSnapshot(CSArchive& archive, uint32_t useKind,
        RDFieldDefinitionInterface*& formula);

    RDReportDefinition* m_definition = nullptr;
    RDFieldDefinitionInterface* m_conditionFormula = nullptr;
    RDFieldDefinitionInterface* m_messageFormula = nullptr;
    CString m_name;
    CString m_alertMessage;
    CString m_defaultMessage;
    uint16_t m_enabled = 0;
    uint16_t m_evaluationLevel = 0;
    uint16_t m_referenceCount = 0;
};

// The alerts of one report in evaluation order. The report definition takes
// and drops their references; the list itself only holds them.
class RDReportAlertList : public CSObjectArray {
    DECLARE_DYNAMIC(RDReportAlertList)
public:
    RDReportAlertList() = default;
    RDReportAlert* alert(int32_t index) const { return static_cast<RDReportAlert*>(getAt(index)); }
};
