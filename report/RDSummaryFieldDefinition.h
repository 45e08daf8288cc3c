#pragma once
// A summary of a field over a group (its area pair) or over the report.
//
// Records: 126 (the summary's operation, fields and percentage options
// around the base record 113) nested in 127 (where the summary is taken).
#include "report/RDFieldDefinition.h"

class RDAreaPair;

// What tells one summary from another in a section: the summarized field,
// the operation, the second field, the operation's parameter and, for a
// percentage, the group it is a percentage of and the percentage flag.
struct RDSummaryKey {
    const RDFieldDefinition* summarizedField = nullptr;
    int32_t operation = 0;
    const RDFieldDefinition* secondField = nullptr;
    int32_t operationParameter = 0;
    int32_t percentageGroupNumber = -1;
    int16_t percentageFlag = 0;
};

class RDSummaryFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDSummaryFieldDefinition)
public:
    static constexpr uint16_t SummaryBaseRecordTag = 126;
    static constexpr uint16_t SummaryRecordTag = 127;
    // Location kinds: inside a cross-tab, at an area pair, inside a value
    // grid.
    static constexpr uint16_t CrossTabLocation = 0;
    static constexpr uint16_t AreaPairLocation = 1;
    static constexpr uint16_t ValueGridLocation = 2;
    // The stored group number of a summary without location.
    static constexpr uint16_t NoGroupNumber = 65535;

    // No fields, taken at an area pair not yet known (records are read
    // into it).
    explicit RDSummaryFieldDefinition(RDFieldManager* manager = nullptr);
    // Takes a use of the summarized field.
    RDSummaryFieldDefinition(RDFieldManager* manager, const CString& name, RDFieldDefinition* summarizedField,
        RDAreaPair* areaPair);
    ~RDSummaryFieldDefinition() override;

    bool isSummaryField() const override { return true; }
    bool isWhilePrintingRecords() const override { return true; }
    void update(CSObject* sender, int32_t hint, void* data) override;

    RDFieldDefinition* getSummarizedField() const { return m_summarizedField; }
    RDFieldDefinition* getSecondField() const { return m_secondField; }
    // Each field is used once per slot; the summary depends once on a field
    // that fills both slots.
    void setSummarizedField(RDFieldDefinition* field);
    void setSecondSummarizedField(RDFieldDefinition* field);
    // The group pair summarized over; none for a grand total.
    RDAreaPair* getAreaPair() const { return m_areaPair; }
    void setAreaPair(RDAreaPair* pair);
    // The key values other than the summarized field; the second field is
    // taken as with setSecondSummarizedField.
    void setKey(int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
        int32_t percentageGroupNumber, int16_t percentageFlag);
    RDSummaryKey getKey() const;

    int32_t getOperation() const { return m_operation; }
    int32_t getOperationParameter() const { return m_operationParameter; }
    int32_t getPercentageGroupNumber() const { return m_percentageGroupNumber; }
    int16_t getPercentageFlag() const { return m_percentageFlag; }
    uint32_t getHierarchicalSummaryType() const { return m_hierarchicalSummaryType; }
    void setHierarchicalSummaryType(uint32_t type) { m_hierarchicalSummaryType = type; }
    // 0 not a cross-tab percentage, 1 of a row group's total, else of a
    // column group's total.
    uint32_t getCrossTabPercentageDirection() const { return m_crossTabPercentageDirection; }
    void setCrossTabPercentageDirection(uint32_t direction) { m_crossTabPercentageDirection = direction; }
    uint16_t getLocationKind() const { return m_locationKind; }
    void setLocationKind(uint16_t kind) { m_locationKind = kind; }
    // Where the location is found again after reading (see resolveLocation).
    uint16_t getStoredGroupNumber() const { return m_storedGroupNumber; }
    void setStoredGroupNumber(uint16_t number) { m_storedGroupNumber = number; }

    // Record 127 around record 126; the location kind and the stored group
    // number are derived from the location first (14596 for a kind that
    // cannot be written, before anything is ended).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Record 126 alone.
    [[nodiscard]] uint32_t storeSummaryRecord(CSRecordArchive& archive);
    // Finds and reads record 126; the two fields are resolved at once when
    // `resolveByName` is set, else queued on `pending` with this summary as
    // owner. The trailing percentage, hierarchy and direction items are read
    // only while the record has bytes left. The record's bytes are added to
    // `counter`.
    [[nodiscard]] uint32_t loadSummaryRecord(CSRecordArchive& archive, uint32_t& counter,
        RDFieldDefinitionReferenceList& pending, bool resolveByName);
    // Finds and reads record 127: record 126, the location kind and the
    // stored group number (resolveLocation places it later).
    [[nodiscard]] uint32_t loadLocatedSummaryRecord(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& pending, bool resolveByName);
    // A new summary read from record 127; on failure none is left behind,
    // neither the summary nor what it queued. 14594 when it cannot be made.
    [[nodiscard]] static uint32_t createSummaryFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDSummaryFieldDefinition*& summary, RDFieldDefinitionReferenceList& pending, bool resolveByName);
    // Entry 0 is the summarized field, entry 1 the second field; an index of
    // 65535 names none. 14598 for an entry that names no field.
    [[nodiscard]] uint32_t resolveReferences(const RDFieldDefinitionReferenceList& references) override;
    // Turns the stored group number back into the location: for an area
    // pair 65535 is none, 0 the report pair, g the group pair of index g - 1
    // (14596 when the groups run out first). Value-grid summaries are
    // placed by their value grid (14596).
    [[nodiscard]] uint32_t resolveLocation();

private:
    // The kind and the stored group number as they are written.
    [[nodiscard]] uint32_t deriveLocation();
    void registerWithAreaPair(RDAreaPair* pair);

    RDFieldDefinition* m_summarizedField = nullptr;
    RDAreaPair* m_areaPair = nullptr;
    // Whether the summary is in the area pair's dependants.
    bool m_registeredWithAreaPair = false;
    int32_t m_operation = 0;
    RDFieldDefinition* m_secondField = nullptr;
    int32_t m_operationParameter = 0;
    int32_t m_percentageGroupNumber = -1;
    int16_t m_percentageFlag = 0;
    uint32_t m_hierarchicalSummaryType = 0;
    uint32_t m_crossTabPercentageDirection = 0;
    uint16_t m_locationKind = AreaPairLocation;
    uint16_t m_storedGroupNumber = 0;
};

bool operator==(const RDSummaryKey& left, const RDSummaryKey& right);
