#pragma once
// A parameter (prompting variable) field: the definition of a value asked
// of the user or given by the host before records are read. Its 16-bit
// number (the parameter id) identifies it within its field manager.
#include "report/RDFieldDefinition.h"

#include <vector>

class RDPromptingVarFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDPromptingVarFieldDefinition)
public:
    // Record 122, written with version 0x701 and read up to 0x900.
    static constexpr uint16_t RecordTag = 122;
    static constexpr uint16_t RecordVersion = 0x701;
    static constexpr uint16_t NewestReadableVersion = 0x900;
    // Failures of record 122, with the underlying code as cause.
    static constexpr uint32_t RecordFailed = 28933;
    // Parameter types.
    static constexpr uint32_t ReportParameter = 0;
    static constexpr uint32_t QueryParameter = 1;
    static constexpr uint32_t StoredProcedureParameter = 2;
    // The first number handed out by the process-wide counter.
    static constexpr uint16_t FirstParameterId = 1252;

    // A default value in its stored form: null, or the bytes of its type
    // (integers, booleans, dates and times as an integer, numbers and
    // currency as a double, a date-time as its date and time parts, a
    // string as text).
    struct Value {
        bool isNull = true;
        int32_t integer = 0;
        double number = 0;
        int32_t timePart = 0;
        CString text;
        bool operator==(const Value&) const = default;
    };

    // All fields at their defaults, a new parameter id.
    explicit RDPromptingVarFieldDefinition(RDFieldManager* manager = nullptr);
    RDPromptingVarFieldDefinition(RDFieldManager* manager, const CString& name, uint16_t number, int32_t valueType);

    bool isParameterField() const override { return true; }
    bool isBeforeReadingRecords() const override { return true; }
    uint16_t getNumber() const { return m_number; }

    // The next id the counter hands out, and raising it so that it never
    // hands out `id` again.
    static uint16_t peekNextParameterId();
    static void raiseParameterIdCounter(uint16_t id);

    const CString& getPromptText() const { return m_promptText; }
    void setPromptText(const CString& text) { m_promptText = text; }
    int16_t getEnableRangeLimit() const { return m_rangeLimitEnabled; }
    double getMinimumValue() const { return m_minimum; }
    double getMaximumValue() const { return m_maximum; }
    void setRangeLimit(int16_t enabled, double minimum, double maximum);
    const CString& getEditMask() const { return m_editMask; }
    void setEditMaskText(const CString& mask) { m_editMask = mask; }
    // Date minimum, date maximum, time minimum, time maximum, date-time
    // minimum (date, time), date-time maximum (date, time).
    const int32_t* getLimits() const { return m_limits; }
    void setLimits(const int32_t (&limits)[8]);
    uint32_t getParameterType() const { return m_parameterType; }
    void setParameterType(uint32_t type) { m_parameterType = type; }
    uint32_t getVendorCode() const { return m_vendorCode; }
    void setVendorCode(uint32_t code) { m_vendorCode = code; }
    uint32_t getSecondOptionWord() const { return m_secondOptionWord; }
    void setSecondOptionWord(uint32_t word) { m_secondOptionWord = word; }
    int16_t getEnableNullValue() const { return m_nullValueEnabled; }
    void setEnableNullValue(int16_t on) { m_nullValueEnabled = on; }
    int16_t getLinkCreated() const { return m_linkCreated; }
    void setLinkCreated(int16_t on) { m_linkCreated = on; }
    const CString& getBrowseFieldName() const { return m_browseFieldName; }
    void setBrowseFieldName(const CString& name) { m_browseFieldName = name; }
    int16_t getDisallowEditing() const { return m_editingDisallowed; }
    void setDisallowEditing(int16_t on) { m_editingDisallowed = on; }
    int16_t getEnableMultipleValues() const { return m_multipleValues; }
    void setEnableMultipleValues(int16_t on) { m_multipleValues = on; }
    int16_t getDiscrete() const { return m_discrete; }
    int16_t getRange() const { return m_range; }
    int16_t getDiscreteAndRange() const { return m_discreteAndRange; }
    // With `discreteAndRange` set, discrete becomes 0 and range 1.
    void setDiscreteOrRangeKind(int16_t discrete, int16_t range, int16_t discreteAndRange);
    int16_t getPlaceInGroup() const { return m_placeInGroup; }
    uint16_t getGroupNumber() const { return m_groupNumber; }
    int16_t getEnableExclusiveGroup() const { return m_exclusiveGroup; }
    void setGrouping(int16_t placeInGroup, uint16_t groupNumber, int16_t exclusiveGroup);
    int16_t getShowDescriptionOnly() const { return m_showDescriptionOnly; }
    void setShowDescriptionOnly(int16_t on) { m_showDescriptionOnly = on; }
    int16_t getSortBasedOnDescription() const { return m_sortOnDescription; }
    uint32_t getPicklistSortMethod() const { return m_sortMethod; }
    void setPicklistSort(uint32_t method, int16_t sortOnDescription);
    const CString& getCreationName() const { return m_creationName; }
    void setCreationName(const CString& name) { m_creationName = name; }
    uint16_t getOlapUseCount() const { return m_olapUseCount; }

    // The default values and their descriptions, same index.
    const std::vector<Value>& getDefaultValues() const { return m_defaultValues; }
    const std::vector<CString>& getValueDescriptions() const { return m_descriptions; }
    void addDefaultValue(const Value& value, const CString& description);
    void clearDefaultValues();

    // Record 122; any failing write is 28933 with the failing code as cause.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads record 122, queueing the browse field reference in `pending`;
    // 14565 when it is missing, 14598 for a record newer than 0x900, else
    // 28933 with the cause.
    [[nodiscard]] uint32_t loadParameterRecord(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& pending);
    // A new parameter read from record 122; none (and nothing left queued)
    // on a failure; 14594 when it cannot be made.
    [[nodiscard]] static uint32_t createParameterFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDPromptingVarFieldDefinition*& parameter, RDFieldDefinitionReferenceList& pending);
    // The browse field: its formula name becomes the browse field name;
    // 14598 when the reference names no field.
    [[nodiscard]] uint32_t resolveReferences(const RDFieldDefinitionReferenceList& references) override;

protected:
    const char16_t* formulaNamePrefix() const override { return u"?"; }

private:
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive);
    // The contents of record 122 after its header.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive, uint16_t version,
        RDFieldDefinitionReferenceList& pending);
    // The field named by the browse field name that the record refers to:
    // none unless it exists and is used or held.
    const RDFieldDefinition* storedBrowseField() const;

    uint16_t m_number;
    CString m_promptText;
    int16_t m_rangeLimitEnabled = 0;
    double m_minimum = 0;
    double m_maximum = 0;
    CString m_editMask;
    int32_t m_limits[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<Value> m_defaultValues;
    uint32_t m_parameterType = ReportParameter;
    uint32_t m_vendorCode = 0;
    uint32_t m_secondOptionWord = 0;
    int16_t m_nullValueEnabled = 1;
    int16_t m_linkCreated = 0;
    CString m_browseFieldName;
    int16_t m_editingDisallowed = 0;
    int16_t m_multipleValues = 0;
    int16_t m_discrete = 1;
    int16_t m_range = 0;
    int16_t m_discreteAndRange = 0;
    int16_t m_placeInGroup = 0;
    uint16_t m_groupNumber = 0;
    int16_t m_exclusiveGroup = 1;
    std::vector<CString> m_descriptions;
    int16_t m_showDescriptionOnly = 0;
    int16_t m_sortOnDescription = 0;
    uint32_t m_sortMethod = 0;
    CString m_creationName;
    uint16_t m_olapUseCount = 0;
};
