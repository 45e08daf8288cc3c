#pragma once
// A parameter (prompting variable) field: the definition of a value asked
// of the user or given by the host before records are read. Its 16-bit
// number (the parameter id) identifies it within its field manager.
#include "fields/definitions/RDFieldDefinition.h"

#include <vector>

class CSArchive;
struct IQEParameterDescription;

class RDPromptingVarFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDPromptingVarFieldDefinition)
public:
    // Record 122, written with version 0x701 and read up to 0x900.
    static constexpr uint16_t RecordTag = 122;
    static constexpr uint16_t RecordVersion = 0x701;
    static constexpr uint16_t NewestReadableVersion = 0x900;
    // Failures of record 122, with the underlying code as cause.
    static constexpr uint32_t RecordFailed = 28933;
    // A value type that a parameter cannot have (one without fixed length).
    static constexpr uint32_t ValueTypeRefused = 28932;
    // Hint to dependants: a prompting option changed.
    static constexpr int32_t PromptingOptionChangedHint = 1065;
    // Record 607, the description of a parameter.
    static constexpr uint16_t DescriptionRecordTag = 607;
    // Legacy archive versions that are read, and the tag of their block of
    // range limits and edit mask.
    static constexpr uint16_t OldestLegacyVersion = 0x500;
    static constexpr uint16_t NewestLegacyVersion = 0x503;
    static constexpr uint16_t LegacyLimitsTag = 0x601;
    // Parameter types.
    static constexpr uint32_t ReportParameter = 0;
    static constexpr uint32_t QueryParameter = 1;
    static constexpr uint32_t StoredProcedureParameter = 2;
    static constexpr uint32_t ConnectionParameter = 3;
    // Pick-list sort methods; 5 and 6 order dates ascending and descending.
    static constexpr uint32_t NoSort = 0;
    static constexpr uint32_t AlphanumericAscending = 1;
    static constexpr uint32_t AlphanumericDescending = 2;
    static constexpr uint32_t NumericAscending = 3;
    static constexpr uint32_t NumericDescending = 4;
    static constexpr uint32_t DateAscending = 5;
    static constexpr uint32_t DateDescending = 6;
    // DiscreteOrRangeKind.
    static constexpr int32_t DiscreteKind = 0;
    static constexpr int32_t RangeKind = 1;
    static constexpr int32_t DiscreteAndRangeKind = 2;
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

    // A value's record form: its size (four bytes, or two when `longSize`
    // is false on reading; 0 for null), then its fields for `type`. Used by
    // record 122 and by the records of the values given to parameters.
    [[nodiscard]] static uint32_t writeValueRecord(CSRecordArchive& archive, int32_t type, const Value& value);
    [[nodiscard]] static uint32_t readValueRecord(CSRecordArchive& archive, int32_t type, bool longSize,
        Value& value);
    // The legacy form of a value: a 16-bit size (0 for null), then its
    // fields for `type`.
    [[nodiscard]] static uint32_t writeValueLegacy(CSArchive& archive, int32_t type, const Value& value);
    [[nodiscard]] static uint32_t readValueLegacy(CSArchive& archive, int32_t type, Value& value);

    // All fields at their defaults, a new parameter id.
    explicit RDPromptingVarFieldDefinition(RDFieldManager* manager = nullptr);
    // A parameter with the given id; the name is also the creation name.
    RDPromptingVarFieldDefinition(RDFieldManager* manager, const CString& name, uint16_t number, int32_t valueType);
    // Every option given, a new parameter id. The name is also the creation
    // name; the value type goes through setValueType (a refused type leaves
    // the string type and its error in the chain); each default value takes
    // the description of the same index, or an empty one without a list.
    RDPromptingVarFieldDefinition(RDFieldManager* manager, const CString& name, int32_t valueType,
        const CString& promptText, const std::vector<Value>& defaultValues, int16_t linkCreated,
        const CString& browseFieldName, int16_t editingDisallowed, int16_t multipleValues, int16_t discrete,
        int16_t range, int16_t discreteAndRange, int16_t placeInGroup, uint16_t groupNumber, int16_t exclusiveGroup,
        int16_t rangeLimitEnabled, double minimum, double maximum, const CString& editMask,
        const int32_t (&limits)[8], uint32_t parameterType, int16_t nullValueEnabled,
        const std::vector<CString>* descriptions, int16_t showDescriptionOnly, uint32_t sortMethod,
        int16_t sortOnDescription, uint16_t olapUseCount);
    // A copy of every field of `other` for `manager`, with a new parameter id.
    RDPromptingVarFieldDefinition(const RDPromptingVarFieldDefinition& other, RDFieldManager* manager);
    RDPromptingVarFieldDefinition(const RDPromptingVarFieldDefinition&) = delete;
    RDPromptingVarFieldDefinition& operator=(const RDPromptingVarFieldDefinition&) = delete;

    // What makes a parameter's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDPromptingVarFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    // The installed maker's proxy; without one, a field definition's least
    // object.
    CSProxy* createProxy() override;

    bool isParameterField() const override { return true; }
    bool isBeforeReadingRecords() const override { return true; }
    bool allowsMultipleValues() const override { return m_multipleValues != 0; }
    bool allowsDiscreteValues() const override { return m_discrete != 0; }
    bool allowsRangeValues() const override { return m_range != 0; }
    uint16_t getNumber() const { return m_number; }
    uint16_t getParameterNumber() const override { return m_number; }

    // Renames; dependants hear hint 1066 when the name changed.
    void setName(const CString& name) override;
    // Formulas name a parameter by "?" and its name.
    CString getShortName() const override { return getFormulaName(); }
    // The base's text; when that is the short name, without its "?".
    CString getDisplayText() const override;

    // The length a parameter of `type` has; 0 for a type it cannot have.
    static uint32_t getValueTypeLength(int32_t type);
    // Nothing when unchanged. Otherwise the default values, descriptions
    // and browse field name go; 28932 (type kept) for a type without
    // length; else type and length are set, a new boolean takes one
    // discrete value, a former boolean loses its grouping options, and
    // dependants hear hint 4 (the old type) and then 1066.
    [[nodiscard]] uint32_t setValueType(int32_t type);
    // Refused (false) for a non-empty mask unless the type is string. A
    // non-empty mask turns the range limit and show-description-only off;
    // a password mask ("Password" or "*", without case) also leaves one
    // discrete value.
    bool setEditMask(const CString& mask);
    static bool isPasswordMask(const CString& mask);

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
    bool isCreatedForLink() const override { return m_linkCreated != 0; }
    void setLinkCreated(int16_t on) { m_linkCreated = on; }
    const CString& getBrowseFieldName() const { return m_browseFieldName; }
    void setBrowseFieldName(const CString& name) { m_browseFieldName = name; }
    // 1: the value is given by the host and not asked in the prompting
    // dialog. Not stored with the field.
    uint16_t getPromptingWord() const { return m_promptingWord; }
    void setPromptingWord(uint16_t word) { m_promptingWord = word; }
    int16_t getDisallowEditing() const { return m_editingDisallowed; }
    void setDisallowEditing(int16_t on) { m_editingDisallowed = on; }
    // The options below notify hint 1065 when they change.
    int16_t getEnableMultipleValues() const { return m_multipleValues; }
    void setEnableMultipleValues(int16_t on);
    int16_t getDiscrete() const { return m_discrete; }
    int16_t getRange() const { return m_range; }
    int16_t getDiscreteAndRange() const { return m_discreteAndRange; }
    // With `discreteAndRange` set, discrete becomes 0 and range 1.
    void setDiscreteOrRangeKind(int16_t discrete, int16_t range, int16_t discreteAndRange);
    // 0 discrete values, 1 ranges, 2 both.
    int32_t getDiscreteOrRangeKind() const;
    int16_t getPlaceInGroup() const { return m_placeInGroup; }
    void setPlaceInGroup(int16_t on);
    uint16_t getGroupNumber() const { return m_groupNumber; }
    void setGroupNumber(uint16_t number);
    int16_t getEnableExclusiveGroup() const { return m_exclusiveGroup; }
    void setExclusiveGroup(int16_t on);
    // The three grouping options at once, without notification.
    void setGrouping(int16_t placeInGroup, uint16_t groupNumber, int16_t exclusiveGroup);
    int16_t getShowDescriptionOnly() const { return m_showDescriptionOnly; }
    void setShowDescriptionOnly(int16_t on) { m_showDescriptionOnly = on; }
    int16_t getSortBasedOnDescription() const { return m_sortOnDescription; }
    uint32_t getPicklistSortMethod() const { return m_sortMethod; }
    // Stores both; with `resort`, when there are default values and either
    // setting changed, reorders the default values as the pick list offers
    // them (equal values merge, the later description kept).
    void setPicklistSortMethod(uint32_t method, int16_t sortOnDescription, bool resort);
    const CString& getCreationName() const { return m_creationName; }
    void setCreationName(const CString& name) { m_creationName = name; }
    uint16_t getOlapUseCount() const { return m_olapUseCount; }
    // Raise or lower the OLAP use count, then add or release a use.
    void noteOlapUse();
    void releaseOlapUse();

    // The default values and their descriptions, same index.
    const std::vector<Value>& getDefaultValues() const { return m_defaultValues; }
    const std::vector<CString>& getValueDescriptions() const { return m_descriptions; }
    // Appends a copy of the value and the description; 14594 when they
    // cannot be added. Callers that build values they know fit may ignore it.
    uint32_t addDefaultValue(const Value& value, const CString& description);
    // With a value, replaces the one at `index` (at the end: appends it with
    // an empty description); without one, removes the entry and its
    // description. 14594 when the entry cannot be made, 14598 for an index
    // past the end.
    [[nodiscard]] uint32_t setDefaultValue(int32_t index, const Value* value);
    void removeDefaultValue(int32_t index);
    void clearDefaultValues();
    // False when `index` holds no value.
    bool getDefaultValue(int32_t index, Value& value) const;
    // The stored default value `index` itself, not copied and still owned
    // here: null for an entry without a value and for an index at or past
    // the number of default values.
    void getDefaultValueObject(uint16_t index, const Value*& value) const;
    // False (and an empty text) when `index` is not below the number of
    // descriptions.
    bool getValueDescription(int32_t index, CString& text) const;
    bool setValueDescription(int32_t index, const CString& text);

    // Takes over every option of `other`, its parameter id included; its
    // prompt text and browse field name only when they are not empty.
    void copyOptionsFrom(const RDPromptingVarFieldDefinition& other);

    // The exchange with the query engine's parameter description
    // (fields/parameters/RDPromptingVarFieldExchange.cpp). Export sets its
    // name, value type, display text, a value list naming the browse field,
    // the default values with their descriptions, multiple values, the
    // database-side flag (1 for type 2, 0 for types 0 and 1, none for 3),
    // null value enabled, the limits of date, time and date-time
    // parameters, edit mask, sort method, sort on description and the value
    // kind (0 without discrete values, else 1, 2 with ranges too). Import
    // takes them back: the value type set directly, types 1 and 2 become 2,
    // value kind 0 gives ranges only, 1 discrete values only, others both.
    // 14596 for a default value that is no value object; the engine's
    // failures as statuses.
    [[nodiscard]] uint32_t exportToParameterObject(IQEParameterDescription& target) const;
    [[nodiscard]] uint32_t importFromParameterObject(IQEParameterDescription& source);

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
    // Legacy form, loading only (14596 otherwise): versions 0x500 to 0x503,
    // 14598 for others; any other failure is 28933 with the cause.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The base's identity, then every option, the default values in their
    // legacy form and the descriptions; 28933 with the cause on a failure.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;
    // A new parameter for `manager` (not added to it) read from what
    // writeIdentity wrote after the kind, with the stored id; none and 28933
    // with the cause on a failure, 14594 when it cannot be made.
    [[nodiscard]] static uint32_t createParameterFromIdentity(CSArchive& archive, RDFieldManager* manager,
        RDPromptingVarFieldDefinition*& parameter);
    // Record 607: the description fields, then 1 when in use, else 0.
    [[nodiscard]] uint32_t storeDescription(CSRecordArchive& archive) const override;

protected:
    const char16_t* formulaNamePrefix() const override { return u"?"; }

private:
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive);
    // The legacy fields after the version word.
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, uint16_t version);
    [[nodiscard]] uint32_t writeIdentityFields(CSArchive& archive) const;
    [[nodiscard]] uint32_t readIdentityFields(CSArchive& archive);
    // The range limit switch, the two limits and the edit mask, then the
    // eight date and time limits when `withLimits()` says so: one run in
    // the record, the legacy form and the identity, both ways.
    template <typename Io, typename Self, typename WithLimits>
    static uint32_t walkLimitOptions(Io& io, Self& self, WithLimits&& withLimits);
    // Record 122 before the range limit switch: the number, prompt and
    // link flag, the browse field's reference (`browseReference`, which
    // stores or reads it), the value type as a packed word (a reader gives
    // it to the field) and the default values, a word count and each value
    // (`longValueSizes`: read with four-byte sizes); a reader fills
    // `values`.
    template <typename Io, typename Self, typename Values, typename BrowseReference>
    static uint32_t walkRecordHead(Io& io, Self& self, uint32_t& type, Values& values,
        BrowseReference&& browseReference, bool longValueSizes);
    // Record 122 from the range limit switch on, through the `count`
    // descriptions of the default values; a reader stops where an older
    // writer's record ends.
    template <typename Io, typename Self, typename Descriptions>
    static uint32_t walkRecordOptions(Io& io, Self& self, Descriptions& descriptions, size_t count);
    void notifyOptionChanged();
    // Stores a changed option and tells the dependants; nothing for the same
    // value.
    template <typename Option> void changeOption(Option& option, Option value)
    {
        if (option == value)
            return;
        option = value;
        notifyOptionChanged();
    }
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
    uint16_t m_promptingWord = 0;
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
