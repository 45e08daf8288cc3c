#pragma once
// The value grid of a chart fed by the report's own groups: it never keeps
// groups of its own but copies those of the report's group area pairs
// below the level of its object, as many as it charts, and follows them
// when they change (hints 2, 11, 12) or the object moves. Its summary is
// the first summary's operation taken again at the innermost charted group.
//
// Record 287 holds the level, the summaries as field name references and
// the group count (taken over when references are resolved); 288 is empty.
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"

#include <vector>

class RDGroupAreaPair;

class RDGroupValueGridDefinition : public RDStandardValueGridDefinition {
    DECLARE_DYNAMIC(RDGroupValueGridDefinition)
public:
    static constexpr uint16_t RecordTag = 287;
    static constexpr uint16_t EndTag = 288;
    static constexpr int32_t UnsetPercentageLevel = -1;

    explicit RDGroupValueGridDefinition(RDReportDefinition* definition) : RDStandardValueGridDefinition(definition) {}
    ~RDGroupValueGridDefinition() override;

    // Hints 2, 11 and 12 from any sender rebuild the groups and summaries
    // (a sender that goes away is forgotten first); while the report's
    // document closes, both are emptied instead.
    void update(CSObject* sender, int32_t hint, void* data) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    bool hasSingleSeries() const override { return getGroupCount() == 1 && getSummaryCount() == 1; }
    bool usesReportGroups() const override { return true; }
    uint32_t getKind() const override { return GroupKind; }
    [[nodiscard]] uint32_t resolveReferences() override;
    // A null pair empties groups and summaries; a new level rebuilds both.
    void setAreaPair(RDAreaPair* pair) override;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t length) override;

    [[nodiscard]] uint32_t replaceGroup(int32_t index, const RDGroupOptions& options) override;
    [[nodiscard]] uint32_t addGroup(const RDGroupOptions& options) override;
    void removeGroup(int32_t index) override;
    void removeAllGroups() override;

    void rebuildGroups();
    void rebuildSummaries();
    uint16_t getPendingGroupCount() const { return m_pendingGroupCount; }
    // How many report groups an old chart asks for until rebuildGroups.
    void setPendingGroupCount(uint16_t count) { m_pendingGroupCount = count; }
    int32_t getSavedPercentageLevel() const { return m_savedPercentageLevel; }
    // The group pair behind group `index`; none when it has none.
    RDGroupAreaPair* getGroupAreaPair(int32_t index) const;

private:
    void watch(RDGroupAreaPair* pair);
    void unwatch(RDGroupAreaPair* pair);
    // The report's group pair number level + offset (0-based), or none.
    RDGroupAreaPair* reportGroupPair(int32_t offset) const;
    int32_t reportGroupCount() const;

    uint16_t m_pendingGroupCount = 0;
    // One entry per group, none for a group without an owning pair.
    std::vector<RDGroupAreaPair*> m_groupAreaPairs;
    int32_t m_savedPercentageLevel = UnsetPercentageLevel;
};
