#pragma once
// A summary of a field over a group (its area pair) or over the report.
//
// Records: 126 (the summary's operation, fields and percentage options
// around the base record 113, written by the summary base) nested in 127
// (where the summary is taken).
#include "report/RDSummaryFieldDefinitionBase.h"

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

class RDSummaryFieldDefinition : public RDSummaryFieldDefinitionBase {
    DECLARE_DYNAMIC(RDSummaryFieldDefinition)
public:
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
    // Takes a use of the summarized field and watches the pair.
    RDSummaryFieldDefinition(RDFieldManager* manager, const CString& name, RDFieldDefinition* summarizedField,
        RDAreaPair* areaPair);
    ~RDSummaryFieldDefinition() override;

    bool isSummaryField() const override { return true; }
    // When both counts are 0 afterwards, a summary its field manager lists
    // takes itself out and deletes itself.
    void releaseUse() override;
    void releaseHold() override;
    // Also forgets an area pair that goes away.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // The group pair summarized over; none for a grand total.
    RDAreaPair* getAreaPair() const { return m_areaPair; }
    // Watches the new pair instead of the old one.
    void setAreaPair(RDAreaPair* pair);
    // The key values other than the summarized field; the second field is
    // taken as with setSecondSummarizedField.
    void setKey(int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
        int32_t percentageGroupNumber, int16_t percentageFlag);
    RDSummaryKey getKey() const;

    uint16_t getLocationKind() const { return m_locationKind; }
    void setLocationKind(uint16_t kind) { m_locationKind = kind; }
    // Where the location is found again after reading (see resolveLocation).
    uint16_t getStoredGroupNumber() const { return m_storedGroupNumber; }
    void setStoredGroupNumber(uint16_t number) { m_storedGroupNumber = number; }

    // Record 127 around record 126; the location kind and the stored group
    // number are derived from the location first (14596 for a kind that
    // cannot be written, before anything is ended).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 127: record 126, the location kind and the
    // stored group number (resolveLocation places it later).
    [[nodiscard]] uint32_t loadLocatedSummaryRecord(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& pending, bool resolveByName);
    // A new summary read from record 127; on failure none is left behind,
    // neither the summary nor what it queued. 14594 when it cannot be made.
    [[nodiscard]] static uint32_t createSummaryFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDSummaryFieldDefinition*& summary, RDFieldDefinitionReferenceList& pending, bool resolveByName);
    // The summary base's, then 1 when the summary has no area pair or the
    // report area pair, else 0 (a 16-bit word).
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;
    // Turns the stored group number back into the location: for an area
    // pair 65535 is none, 0 the report pair, g the group pair of index g - 1
    // (14596 when the groups run out first). Value-grid summaries are
    // placed by their value grid (14596).
    [[nodiscard]] uint32_t resolveLocation();

private:
    void deleteWhenUnused();
    // The kind and the stored group number as they are written.
    [[nodiscard]] uint32_t deriveLocation();

    RDAreaPair* m_areaPair = nullptr;
    // Whether the summary is in the area pair's dependants.
    bool m_registeredWithAreaPair = false;
    uint16_t m_locationKind = AreaPairLocation;
    uint16_t m_storedGroupNumber = 0;
};

bool operator==(const RDSummaryKey& left, const RDSummaryKey& right);
