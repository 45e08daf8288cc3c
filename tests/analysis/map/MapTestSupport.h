/*
 * Builds a map from the inside out: groupGrid makes the value grid, definitionOn joins it to the
 * first group field and a style, and mapIn puts a map with that definition into a section.
 * copyThrough stands apart and passes two callbacks the storing and the loading end of one memory
 * file.
 */
#pragma once
// What the map tests share: the value-grid tests' report of three groups,
// maps on it, and a flat copy archive written and read back.
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "platform/mfc/files/CArchive.h"
#include "tests/analysis/valuegrid/ValueGridTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace maptest {

class MapReport : public valuegridtest::GroupedReport {
public:
    void SetUp() override
    {
        // The base fixture goes first, as the helpers below build on its report and group fields.
        valuegridtest::GroupedReport::SetUp();
        installMapObjectKind();
    }
    RDGroupValueGridDefinition* groupGrid(int32_t groups)
    {
        auto* grid = new RDGroupValueGridDefinition(report.definition);
        for (int32_t n = 0; n < groups; ++n)
            EXPECT_EQ(grid->addGroup(group(n)->getGroupOptions()), Status::Ok);
        grid->addSummaryField(summary(reportPair(), amount));
        return grid;
    }
    RDMapDefinition* definitionOn(RDValueGridDefinitionBase* grid, RDMapStyle* style = nullptr)
    {
        return new RDMapDefinition(report.definition, grid, groupFields[0], style ? style : new RDMapStyle());
    }
    RDMapObject* mapIn(RDMapDefinition* definition, RDSection* section = nullptr)
    {
        RDSection* into = section ? section : sectionOf(reportPair(), false);
        auto* map = new RDMapObject(into, definition);
        EXPECT_EQ(into->addObject(map), 1);
        map->setSize(SIZE{2880, 2880});
        return map;
    }
    // `writer` into a flat copy archive, then `readerOf` from it.
    static void copyThrough(const std::function<void(CSArchive&)>& writer, const std::function<void(CSArchive&)>& readerOf)
    {
        CSMemFile file;
        {
            // The inner scope ends the storing archive before the file is rewound: its 4096-byte
            // buffer reaches the file on Close, and a load begun earlier could miss the tail.
            CSArchive archive(&file, CArchive::store, 4096);
            writer(archive);
            archive.Close();
        }
        // A failure here returns from this function alone, and `readerOf` is then not called.
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        readerOf(archive);
        archive.Abort();
    }
};

} // namespace maptest
