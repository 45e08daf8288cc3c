#pragma once
// The value grid of a chart fed by the report's records: one point per
// record ("For each record"), one set of values for all records ("For all
// records"), or values per group of up to two groupings of its own ("On
// change of"), each grouping with its own sort and top-N order on the
// grid's summaries. The grid owns the summaries it reads; its groups are
// numbered 2 x id and 2 x id + 1 after the owning analysis definition's id.
//
// Record 294 holds the counts, then optionally (read only while the record
// has bytes) forEachRecord, a reserved 1, the summarize flags, forAllRecords
// and the record field; the summaries' records, the groups' records, the
// two sort lists (319/320) and the empty 295 follow. A stored grid of more
// than two groups loads the first two and warns, naming the others.
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "fields/summaries/RDSummaryGrid.h"
#include "report/fields/RDSortField.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDFieldDefinitionInterface;

class RDDetailValueGridDefinition : public RDStandardValueGridDefinition, public RDSummaryGrid {
    DECLARE_DYNAMIC(RDDetailValueGridDefinition)
public:
    static constexpr uint16_t RecordTag = 294;
    static constexpr uint16_t EndTag = 295;
    static constexpr int32_t MaxGroups = 2;
    // Stored counts beyond these are damage.
    static constexpr uint32_t MaxSummaries = 0xFFFF;
    static constexpr uint32_t MaxStoredGroups = 25;

    explicit RDDetailValueGridDefinition(RDReportDefinition* definition) : RDStandardValueGridDefinition(definition) {}
    // Drops the groups, both sort lists, the record field and the owned
    // summaries.
    ~RDDetailValueGridDefinition() override;

    // The record field going away (hint 2) is forgotten, as a summary is.
    void update(CSObject* sender, int32_t hint, void* data) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    bool hasSingleSeries() const override
    {
        return (getGroupCount() == 1 || m_forEachRecord) && getSummaryCount() == 1;
    }
    uint32_t getKind() const override { return DetailKind; }
    bool summarizesPrintTimeField() const override;
    bool hasPercentageSummary() const override;
    bool isDataReadyInHeader() const override { return canAccumulateWhileReading(); }
    // Turns the fields of the legacy form into summaries and a group.
    [[nodiscard]] uint32_t resolveReferences() override;
    void visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;
    void setOwnerId(uint16_t id) override;
    bool canAccumulateWhileReading() const override;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t length) override;
    // The ordering field of every group whose specified-order test equals
    // `flag`.
    void visitGroupFields(RDFieldReferenceVisitor& visitor, bool flag) override;

    void replaceSummaryField(int32_t index, RDFieldDefinition* field) override;
    void addSummaryField(RDFieldDefinition* field) override;
    void removeSummaryField(int32_t index) override;
    void removeAllSummaryFields() override;
    // A summary made for this grid alone: owned by the grid (destroyed when
    // it leaves the grid and nothing else uses it) and added to its
    // summaries. 14594 when it cannot be kept.
    [[nodiscard]] uint32_t adoptSummary(std::unique_ptr<RDFieldDefinition> summary);

    // ---- what its summaries ask of it ----
    // Its groupings, whatever the direction: level n is grouping n.
    int32_t countBaseLevels(uint32_t) const override { return getGroupCount(); }
    RDFieldDefinition* getBaseLevelField(uint32_t direction, int32_t level) const override;
    // A summary the grid owns without plotting it.
    [[nodiscard]] uint32_t createGridSummary(RDFieldDefinition* field, int32_t operation,
        RDSummaryFieldDefinition*& summary) override;
    // A chart draws its values: no field object shows them.
    [[nodiscard]] uint32_t refreshSummaryFormats(const RDFieldDefinition&, bool) override { return 0; }
    // At most two groups: a third is not taken.
    [[nodiscard]] uint32_t replaceGroup(int32_t index, const RDGroupOptions& options) override;
    [[nodiscard]] uint32_t addGroup(const RDGroupOptions& options) override;
    void removeGroup(int32_t index) override;

    uint16_t getForEachRecord() const { return m_forEachRecord; }
    // Sets the flag and drops every group.
    void setForEachRecord(uint16_t flag);
    RDFieldDefinitionInterface* getRecordField() const { return m_recordField; }
    void setRecordField(RDFieldDefinitionInterface* field);
    // 0 summarize, 1 plot as they are; one per summary.
    int16_t getSummarizeFlag(int32_t index) const;
    void setSummarizeFlag(int32_t index, int16_t flag);
    const RDSortFieldList& getSortFields(int32_t group) const { return group == 0 ? m_sortFields0 : m_sortFields1; }
    // Takes ownership.
    bool addSortField0(RDSortField* sort) { return m_sortFields0.add(sort); }
    bool addSortField1(RDSortField* sort) { return m_sortFields1.add(sort); }
    uint16_t getGroupNumber0() const { return m_groupNumber0; }
    uint16_t getGroupNumber1() const { return m_groupNumber1; }
    // Fields of the legacy chart form, resolved by resolveReferences.
    bool addLegacyField(RDFieldDefinition* field);
    void setLegacyGroupField(RDFieldDefinition* field) { m_legacyGroupField = field; }

private:
    void numberGroup(RDGroupOptions& options, int32_t position) const;
    void dropSortFieldsOn(const RDFieldDefinition* field);
    // Takes an owned summary out of the grid's ownership and destroys it
    // when nothing else uses it.
    void destroyIfOwned(RDFieldDefinition* field);
    // Takes ownership of a summary made for the grid, which claims it.
    [[nodiscard]] uint32_t own(std::unique_ptr<RDFieldDefinition>& summary);
    [[nodiscard]] uint32_t resolveLegacyGroup();
    void clearSortList(RDSortFieldList& list);

    uint16_t m_forEachRecord = 0;
    std::vector<uint32_t> m_summarizeFlags;
    RDSortFieldList m_sortFields0;
    RDSortFieldList m_sortFields1;
    uint16_t m_groupNumber0 = 0;
    uint16_t m_groupNumber1 = 0;
    RDFieldDefinitionInterface* m_recordField = nullptr;
    std::vector<RDFieldDefinition*> m_legacyFields;
    RDFieldDefinition* m_legacyGroupField = nullptr;
    std::vector<RDFieldDefinition*> m_ownedSummaries;
};
