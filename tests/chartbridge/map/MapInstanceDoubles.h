/*
 * Wires a DSMapInstance to a scripted definition, a scripted style and a real value grid, next to
 * a created DSMapXControl. The doubles answer from public fields at the moment they are asked, so
 * a test sets fields and fills the grid first and then has the control prepare the map. The
 * instance owns the definition, while the style and the grid belong to the fixture and are only
 * pointed to.
 */
#pragma once
// What the map build tests share: a map instance over a value grid of
// named rows, with a definition and a map style that say what a test needs.
#include "chartbridge/map/DSMapXControl.h"
#include "engines/mapcontrol/MCControl.h"
#include "totals/instances/DSMapInstance.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace maptest {

// Counts references without ever deleting itself, because the fixture holds it as a plain member.
// A theme code set through the interface lands in settings, so a test can read it there and
// getThemeSettings returns it from then on.
class StyleDouble : public DSMapInstanceStyle {
public:
    void addReference() override { ++references; }
    void release() override { --references; }
    bool showsBand() const override { return band; }
    CString getTitle() const override { return title; }
    DSMapThemeSettings getThemeSettings() const override { return settings; }
    void setThemeCode(int16_t code) override { settings.themeCode = code; }
    IMapStyle* takeInterface() override { return nullptr; }
    void applySettingsChange(int32_t) override {}
    uint32_t store(CSRecordArchive&) override { return 0; }
    uint32_t storeToArchive(CSArchive&) override { return 0; }

    // Starts at 1 for the fixture's own hold; a balanced run of addReference and release brings it
    // back to 1.
    int32_t references = 1;
    bool band = true;
    CString title = u"Sales";
    DSMapThemeSettings settings;
};

// Keeps only a reference to the style, which therefore has to outlive it. setStyle is ignored, so
// getStyle keeps returning the style given at construction.
class DefinitionDouble : public DSMapInstanceDefinition {
public:
    explicit DefinitionDouble(StyleDouble& style) : m_style(style) {}
    uint16_t getGroupLevel() const override { return 1; }
    bool usesGroupCondition() const override { return namedGroups; }
    bool isOlapKind() const override { return kind == 3; }
    int16_t getGridKind() const override { return kind; }
    int32_t getConditionCount() const override { return conditions; }
    // Both out values are written even when hasSummary is false; the return value alone tells
    // whether there is a field.
    bool getSummaryField(CString& displayName, bool& isAverage) const override
    {
        displayName = summaryName;
        isAverage = average;
        return hasSummary;
    }
    CString getRowSourceName() const override { return rowSource; }
    bool firstConditionIsSpecified() const override { return specified; }
    std::vector<std::pair<CString, CString>> getNamedGroups() const override { return groups; }
    int32_t getLevelsBelowRows() const override { return static_cast<int32_t>(levels.size()); }
    int32_t getLevelSearchSetting() const override { return levelSetting; }
    bool reachesCube() const override { return true; }
    uint32_t getDescendants(const CString& member, int32_t level, void*, std::vector<CString>& names) const override
    {
        // Levels count from 1, so level 1 reads levels[0]. With two levels, 0 and 3 add no names
        // and still return 0, the same as success.
        if (level < 1 || static_cast<size_t>(level) > levels.size())
            return 0;
        // Matches are appended in the order of the pairs, duplicates included, and names already
        // in the list stay.
        for (const auto& [parent, child] : levels[static_cast<size_t>(level - 1)])
            if (parent == member)
                names.push_back(child);
        return 0;
    }
    DSMapInstanceStyle* getStyle() override { return &m_style; }
    void setStyle(DSMapInstanceStyle*) override {}
    uint32_t loadStyleFromArchive(CSArchive&, DSMapInstanceStyle*&) override { return 0; }

    int16_t kind = 1;
    int32_t conditions = 2;
    bool namedGroups = false;
    bool hasSummary = true;
    bool average = false;
    CString summaryName = u"Sum of Amount";
    CString rowSource = u"Country";
    bool specified = true;
    std::vector<std::pair<CString, CString>> groups;
    // Each level below the rows: (member, descendant) pairs.
    std::vector<std::vector<std::pair<CString, CString>>> levels;
    int32_t levelSetting = 0;

private:
    StyleDouble& m_style;
};

// A map grid counted by its row and column labels as the control reads
// them (the totals' map grid counts each by the other's labels).
// Rows (name, values...) under the column names, filled as the totaller
// fills a map grid.
inline void FillGrid(DSMapValueGrid& grid, const std::vector<CString>& columns,
    const std::vector<std::pair<CString, std::vector<double>>>& rows)
{
    // Labels are set by position, counting from 0, before any value is added.
    for (size_t c = 0; c < columns.size(); ++c)
        grid.setColumnLabel(static_cast<int32_t>(c), columns[c]);
    for (size_t r = 0; r < rows.size(); ++r) {
        grid.setRowLabel(static_cast<int32_t>(r), rows[r].first);
        // Runs over the row's own values, so a row shorter than the column list gets no value in
        // its last columns.
        for (size_t c = 0; c < rows[r].second.size(); ++c) {
            VARIANT value;
            VariantInit(&value);
            // A double owns no memory, so the variant needs no clearing after the call.
            value.vt = VT_R8;
            value.dblVal = rows[r].second[c];
            grid.addVariantValue(static_cast<int32_t>(r), static_cast<int32_t>(c), 0, value);
        }
    }
}

// Members are destroyed in reverse order: the control first, then the instance with its
// definition, and the grid and style last. Keep that order, since the definition refers to the
// style.
class MapInstanceTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_EQ(control.createControl(), 0u);
        auto owned = std::make_unique<DefinitionDouble>(style);
        // Taken before the move, which leaves owned empty. The pointer is borrowed and valid while
        // the instance keeps this definition.
        definition = owned.get();
        instance.setDefinition(std::move(owned));
        instance.setValueGrid(&grid);
    }
    // Detaches the grid while both objects are still alive, so the instance does not end with a
    // pointer to it.
    void TearDown() override { instance.setValueGrid(nullptr); }

    // The engine's dataset the control made.
    mapcontrol::MCDataset* engineDataset() const
    {
        // Null when the control has no dataset or when its object is not the engine's own class,
        // so check it before use.
        return dynamic_cast<mapcontrol::MCDataset*>(control.currentDataset().dispatch());
    }

    StyleDouble style;
    DSMapValueGrid grid{nullptr};
    DSMapInstance instance;
    DefinitionDouble* definition = nullptr;
    DSMapXControl control;
};

} // namespace maptest
