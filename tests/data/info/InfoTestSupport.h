#pragma once
// What the info item tests share: the report state fixture, a cross-tab
// whose groupings, place and validation a test sets, and a catalog that
// lists such cross-tabs for the report while a test runs.
#include "data/info/DSAnalysisObjectCatalog.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <vector>

namespace infotest {

class FakeCrossTab : public DSCrossTabSource {
public:
    RDSection* getSection() const override { return section; }
    RDAreaPair* getAreaPair() const override { return section ? section->getAreaPair() : nullptr; }
    int32_t getRowGroupingCount() const override { return static_cast<int32_t>(rows.size()); }
    int32_t getColumnGroupingCount() const override { return static_cast<int32_t>(columns.size()); }
    const RDGroupOptions* getRowGroupOptions(int32_t index) const override
    {
        return index >= 0 && index < getRowGroupingCount() ? &rows[static_cast<size_t>(index)] : nullptr;
    }
    const RDGroupOptions* getColumnGroupOptions(int32_t index) const override
    {
        return index >= 0 && index < getColumnGroupingCount() ? &columns[static_cast<size_t>(index)] : nullptr;
    }
    uint16_t validateDefinition() override { return validation; }
    void resetGroupingState() override { ++resets; }
    uint8_t getIdentifierByte() const override { return identifier; }

    RDSection* section = nullptr;
    std::vector<RDGroupOptions> rows;
    std::vector<RDGroupOptions> columns;
    uint16_t validation = 0;
    uint8_t identifier = 7;
    int32_t resets = 0;
};

// Lists `crossTabs` as the report's analysis objects, in order.
class FakeCatalog : public DSAnalysisObjectCatalog {
public:
    std::vector<DSCrossTabSource*> getCrossTabs(const RDReportDefinition*) const override { return crossTabs; }
    std::vector<DSAnalysisObjectSource*> getAnalysisObjects(const RDReportDefinition*) const override
    {
        return {};
    }
    int32_t getAnalysisObjectIndex(const RDReportDefinition*, const CSObject* object) const override
    {
        for (size_t i = 0; i < crossTabs.size(); ++i) {
            if (crossTabs[i] == object)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    CSObject* getAnalysisObjectAt(const RDReportDefinition*, int32_t index) const override
    {
        return index >= 0 && index < static_cast<int32_t>(crossTabs.size()) ? crossTabs[static_cast<size_t>(index)]
                                                                             : nullptr;
    }

    std::vector<DSCrossTabSource*> crossTabs;
};

class InfoTest : public statetest::ReportStateTest {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        SetAnalysisObjectCatalog(&m_catalog);
    }
    void TearDown() override
    {
        SetAnalysisObjectCatalog(nullptr);
        ReportStateTest::TearDown();
    }

    // Replaces the options of group `index` by what `edit` makes of them.
    template <typename Edit> void editGroup(int32_t index, Edit edit)
    {
        RDGroupAreaPair* pair = m_report.definition->getGroupAreaPair(index);
        RDGroupOptions options(pair->getGroupOptions());
        edit(options);
        pair->setGroupOptions(options);
    }

    // Named groups whose others are kept together (1), apart (2) or
    // dropped (0).
    static void fillNamedGroups(RDValueRangeList& list, int32_t othersOption)
    {
        EXPECT_TRUE(list.addRange(u"Large", u"{Orders.Amount} > 100"));
        list.othersOption = othersOption;
    }

    FakeCatalog m_catalog;
};

} // namespace infotest
