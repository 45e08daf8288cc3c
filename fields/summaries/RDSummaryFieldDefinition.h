#pragma once
// A summary of a field over a group (its area pair) or over the report.
//
// Records: 126 (the summary's operation, fields and percentage options
// around the base record 113, written by the summary base) nested in 127
// (where the summary is taken); 604 describes it.
//
// Its names come from the operation and the summarized field ("Sum of
// Amount"), its formula form adds the group it is taken at: Sum
// ({Orders.Amount}, {Orders.Customer}).
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"

class RDAreaPair;
class RDSummaryGrid;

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
    static constexpr uint16_t DescriptionRecordTag = 604;
    // Forms of getSummaryName: the field's short (or formula) name, the
    // same for the formula name, the field's long name.
    static constexpr int32_t ShortNameForm = 0;
    static constexpr int32_t FormulaNameForm = 1;
    static constexpr int32_t LongNameForm = 2;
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
    // Leaves its area pair and the grid that claimed it.
    ~RDSummaryFieldDefinition() override;

    bool isSummaryField() const override { return true; }

    // The automation object of a summary comes from the maker the
    // automation layer installs, else the base's.
    using ProxyMaker = CSProxy* (*)(RDSummaryFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    CSProxy* createProxy() override;
    // The same object, or a summary with the same location, fields,
    // operation, parameter and options; the percentage group number counts
    // only for percentages.
    BOOL isEqual(const CSObject* other) const override;
    // The same operation, fields, parameter and percentage options, wherever
    // either is taken.
    bool hasSameSummaryOptions(const RDSummaryFieldDefinitionBase& other) const;
    // The area pair's group number: 0 the report, g group g, -1 for another
    // pair or none.
    int32_t getGroupNumber() const override;
    // True unless the summary is taken at the report area pair.
    bool isGroupSummary() const;

    // The operation's display name formatted with the summarized field's
    // name: for ShortNameForm and FormulaNameForm its short name, or with
    // `useFormulaName` its formula name; for LongNameForm its long name.
    // The second field gives its long name, the parameter is printed as
    // %1d, and a percentage is wrapped in "Percentage of %1s". Empty without
    // a summarized field or its name.
    CString getSummaryName(int32_t form, bool useFormulaName) const;
    using RDSummaryFieldDefinitionBase::getLongName;
    CString getLongName(bool withDescription) const override;
    CString makeFormulaName() const override;
    CString getShortName() const override;
    // With the field's short name instead of its formula name: Sum of Amount.
    CString getSummaryShortName() const;
    // As getSummaryName, from a database field's display name (else its
    // short name); with `bareName` that name alone.
    CString getSummaryDisplayName(bool bareName) const;
    CString getDisplayName() const override { return getSummaryDisplayName(false); }
    // "Group #1: ..." before the long name, when the area pair has a name.
    CString getQualifiedName() const override;
    // The operation's form with the group and the closing parenthesis: Sum
    // ({Orders.Amount}, {Orders.Customer}); a percentage takes its
    // percentage keyword, its own group and the group it is a percentage
    // of. Empty without area pair, for an empty group text, and for a
    // percentage of an operation without percentage keyword.
    CString getFormulaForm() const override;
    // Of a percentage: the operation over the field at the summary's own
    // level, Sum ({Orders.Amount}, {Orders.Customer}); else empty.
    CString getOwnLevelFormulaForm() const;
    // Of a percentage: the summary that is its denominator, at the
    // percentage group number; empty when that level is not above the
    // summary's own, and for any summary not taken at a group.
    CString getPercentageOfFormulaForm() const;
    // Record 604: the description fields and whether the summary is used.
    [[nodiscard]] uint32_t storeDescription(CSRecordArchive& archive) const override;
    // When both counts are 0 afterwards, a summary its field manager lists
    // takes itself out and deletes itself.
    void releaseUse() override;
    void releaseHold() override;
    // The hint a group pair sends when its group options are replaced.
    static constexpr int32_t GroupOptionsReplacedHint = 12;
    // An area pair that goes away is forgotten and the dependants are told
    // the summary is gone (it may then delete itself); renumbering (11) and
    // new group options (12) of the pair are passed on.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // The group pair summarized over; none for a grand total.
    RDAreaPair* getAreaPair() const override { return m_areaPair; }
    int32_t getGroupNumberOfSummary() const override { return getGroupNumber(); }
    bool hasSummaryKey(const RDSummaryKey& key) const override;
    // Watches the new pair instead of the old one.
    void setAreaPair(RDAreaPair* pair);
    // The key values other than the summarized field; the second field is
    // taken as with setSecondSummarizedField.
    void setKey(int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
        int32_t percentageGroupNumber, int16_t percentageFlag);
    RDSummaryKey getKey() const;
    // A new summary like this one (fields, operation, parameter, percentage
    // and hierarchy options) taken at `areaPair`, typed, with this one's
    // field manager but not listed by it: the caller owns it. 14594 when it
    // cannot be made.
    [[nodiscard]] uint32_t createCopyAt(RDAreaPair* areaPair, RDSummaryFieldDefinition*& copy) const;

    uint16_t getLocationKind() const { return m_locationKind; }
    void setLocationKind(uint16_t kind) { m_locationKind = kind; }
    // The cross-tab or value grid a summary of those locations is taken in;
    // none for an area-pair summary and until a grid claims it
    // (RDSummaryGrid::claimSummary, which alone sets it).
    RDSummaryGrid* getGrid() const { return m_grid; }
    void setGrid(RDSummaryGrid* grid) { m_grid = grid; }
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
    RDSummaryGrid* m_grid = nullptr;
    // Whether the summary is in the area pair's dependants.
    bool m_registeredWithAreaPair = false;
    uint16_t m_locationKind = AreaPairLocation;
    uint16_t m_storedGroupNumber = 0;
};

bool operator==(const RDSummaryKey& left, const RDSummaryKey& right);
