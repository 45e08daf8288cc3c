#pragma once
// The common base of the detail and group value grids: the summary fields
// whose values are plotted (each held with a use and watched) and the
// groupings ("On change of"), owned copies of group options.
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "report/sections/RDGroupOptions.h"

#include <memory>
#include <vector>

class RDFieldDefinition;

class RDStandardValueGridDefinition : public RDValueGridDefinitionBase {
    DECLARE_DYNAMIC(RDStandardValueGridDefinition)
public:
    explicit RDStandardValueGridDefinition(RDReportDefinition* definition) : RDValueGridDefinitionBase(definition) {}
    // Drops every summary.
    ~RDStandardValueGridDefinition() override;

    // A summary that goes away (hint 2) is forgotten; its slot stays empty.
    void update(CSObject* sender, int32_t hint, void* data) override;
    int32_t getDimensionCount() const override { return getGroupCount(); }
    // Each summary field and each group's condition field.
    void visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;
    bool canAccumulateWhileReading() const override { return true; }
    // Every group has a condition field and no summary slot is empty.
    bool isComplete() const override;

    virtual void replaceSummaryField(int32_t index, RDFieldDefinition* field);
    virtual void addSummaryField(RDFieldDefinition* field);
    virtual void removeSummaryField(int32_t index);
    virtual void removeAllSummaryFields();
    // A copy of the options; 14594 when it cannot be made.
    [[nodiscard]] virtual uint32_t replaceGroup(int32_t index, const RDGroupOptions& options) = 0;
    [[nodiscard]] virtual uint32_t addGroup(const RDGroupOptions& options) = 0;
    virtual void removeGroup(int32_t index) = 0;
    virtual void removeAllGroups();

    int32_t getSummaryCount() const { return static_cast<int32_t>(m_summaryFields.size()); }
    // None past the end.
    RDFieldDefinition* getSummaryField(int32_t index) const;
    // The index, or -1.
    int32_t findSummaryField(const RDFieldDefinition* field) const;
    int32_t getGroupCount() const { return static_cast<int32_t>(m_groups.size()); }
    // None past the end.
    RDGroupOptions* getGroupOptions(int32_t index) const;
    RDFieldDefinition* getGroupConditionField(int32_t index) const;
    uint16_t getForAllRecords() const { return m_forAllRecords; }
    void setForAllRecords(uint16_t flag) { m_forAllRecords = flag ? 1 : 0; }
    uint16_t isForAllRecordsUnset() const { return m_forAllRecordsUnset; }

protected:
    // A copy of the options; none when it cannot be made.
    static std::unique_ptr<RDGroupOptions> copyGroup(const RDGroupOptions& options);
    std::vector<std::unique_ptr<RDGroupOptions>>& groups() { return m_groups; }
    const std::vector<std::unique_ptr<RDGroupOptions>>& groups() const { return m_groups; }
    // Takes the summary out of the list without dropping a use: it is
    // being destroyed.
    void forgetSummaryField(const CSObject* sender);
    void setForAllRecordsUnset(uint16_t flag) { m_forAllRecordsUnset = flag ? 1 : 0; }

private:
    void hold(RDFieldDefinition* field);
    void letGo(RDFieldDefinition* field);

    std::vector<RDFieldDefinition*> m_summaryFields;
    std::vector<std::unique_ptr<RDGroupOptions>> m_groups;
    uint16_t m_forAllRecords = 0;
    uint16_t m_forAllRecordsUnset = 0;
};
