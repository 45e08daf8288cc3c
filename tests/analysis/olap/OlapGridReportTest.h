#pragma once
// A report with default areas and a font manager whose details section
// takes the OLAP grids the tests make over the fixture's cube (or another),
// the fields of the cube's dimensions, and the grid's rows and columns,
// member conditions and section heading.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace olaptest {

class OlapGridReportTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        section = report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(section, nullptr);
        if (!report.definition->getFontManager())
            report.definition->setFontManager(std::make_unique<FontManager>());
    }
    void TearDown() override
    {
        made.clear();
        ReportTest::TearDown();
    }

    // A new grid over `over` in the section; the caller owns it.
    RDOlapGridObject* createGrid(RDOlapCubeInfo& over)
    {
        return RDOlapGridObject::createNew(section, &over, new RDOlapGridStyle, nullptr, nullptr, nullptr);
    }
    // One the fixture keeps until tear-down.
    RDOlapGridObject* make(RDOlapCubeInfo& over)
    {
        RDOlapGridObject* object = createGrid(over);
        if (object)
            made.emplace_back(object);
        return object;
    }
    RDOlapGridObject* make() { return make(cube); }

    // The cube's dimension field of `name`, matching name in brackets.
    RDOlapDimensionFieldDefinition* dimensionField(const CString& name)
    {
        RDOlapDimensionFieldDefinition* field = nullptr;
        const CString matching = CString(u"[") + name + CString(u"]");
        EXPECT_EQ(report.fields->findOrCreateDimensionField(&cube, name, &matching, field), Status::Ok);
        return field;
    }
    RDOlapGenerationFieldDefinition* level(const CString& dimensionName, int16_t generation)
    {
        return GenerationField(*report.fields, &cube, dimensionName, generation);
    }
    // A row (or column) of each generation below `generations` of
    // `dimensionName`, in the cube `definition` is bound to, added to it.
    void addGenerations(RDOlapGridDefinition& definition, const CString& dimensionName, int16_t generations, bool rows)
    {
        for (int16_t g = 0; g < generations; ++g) {
            RDOlapGenerationFieldDefinition* field =
                GenerationField(*report.fields, definition.getCubeInfo(), dimensionName, g);
            if (rows) {
                auto* row = new RDOlapGridRow(&definition, 0);
                row->setGenerationField(field);
                ASSERT_EQ(definition.addRow(row), Status::Ok);
            } else {
                auto* column = new RDOlapGridColumn(&definition, 0);
                column->setGenerationField(field);
                ASSERT_EQ(definition.addColumn(column), Status::Ok);
            }
        }
    }
    // A condition on dimension `name` naming `member`, added to `grid`'s.
    void addMemberCondition(RDOlapGridObject& grid, const CString& name, const CString& member)
    {
        auto* condition = new RDOlapGridQualifyDimCondition;
        condition->setDimension(dimensionField(name));
        ASSERT_TRUE(condition->setMemberName(member, 0));
        ASSERT_TRUE(grid.getOlapGridDefinition()->getQualifyDimConditions().add(condition));
    }
    // A new section heading made for `owner` and given to it.
    static RDOlapGridSectionHeadingObject* attachHeading(RDOlapGridObject& owner)
    {
        std::unique_ptr<RDOlapGridSectionHeadingObject> heading;
        EXPECT_EQ(RDOlapGridSectionHeadingObject::createForGrid(&owner, heading), Status::Ok);
        RDOlapGridSectionHeadingObject* raw = heading.get();
        owner.setSectionHeading(std::move(heading));
        return raw;
    }
    // A grid naming a member of each of Time, Geography and Product ("Time
    // member" and so on) with its section heading; the caller owns it.
    std::unique_ptr<RDOlapGridObject> createHeadedGrid(RDOlapGridSectionHeadingObject*& heading)
    {
        std::unique_ptr<RDOlapGridObject> grid(createGrid(cube));
        EXPECT_NE(grid, nullptr);
        heading = nullptr;
        if (!grid)
            return grid;
        for (const char16_t* name : {u"Time", u"Geography", u"Product"})
            addMemberCondition(*grid, name, CString(name) + CString(u" member"));
        heading = attachHeading(*grid);
        return grid;
    }

    RDOlapCubeInfo cube;
    reporttest::TestReport report;
    RDSection* section = nullptr;
    std::vector<std::unique_ptr<RDOlapGridObject>> made;
};

} // namespace olaptest
