#pragma once
// An OLAP grid of the report over the stand-in's sales cube, on a view of
// its own, for the tests of binding grids, charts and settings.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "database/olap/OlapViewChain.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridReportTest.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace olapviewtest {

using Names = std::vector<std::u16string>;

// Countries of which one holds double quotes.
class QuotedRows final : public olap::RowSource {
public:
    HRESULT readRows(const std::u16string&, const std::u16string&, size_t columns, olap::Rows& rows) override
    {
        rows = columns == 3 ? olap::Rows{{u"2020", u"Q1", u"01"}, {u"2021", u"Q2", u"04"}}
                            : olap::Rows{{u"Canada", u"Toronto"}, {u"Say \"Hi\"", u"Town"}};
        return S_OK;
    }
};

class OlapGridFixture : public olaptest::OlapGridReportTest {
protected:
    void SetUp() override
    {
        OlapGridReportTest::SetUp();
        sales = std::make_unique<olaptest::SalesCube>();
        olap::InstallRowSource(&rows);
        useServer(u"OLE DB for OLAP");
    }
    void TearDown() override
    {
        made.clear();
        sales.reset();
        OlapGridReportTest::TearDown();
    }
    // The fixture's cube made a cube of `serverType` over `connection` (the
    // sales cube when none). The report lists one cube per connection, so a
    // test that changes server opens a connection of its own for it.
    void useServer(const char16_t* serverType, IOlapCube* connection = nullptr)
    {
        if (!connection)
            connection = sales->cube.get();
        ASSERT_TRUE(cube.init(connection, connection,
            {serverType, u"Sales", nullptr, nullptr, nullptr, u"x", nullptr}));
    }
    // A selection of `dimension`: all members for value 0, else the paths
    // with their actions.
    static RDOlapDimensionSelection* selection(const CString& dimension, uint32_t value,
        const std::vector<std::pair<CString, uint32_t>>& members = {})
    {
        RDOlapDimensionSelection* made = RDOlapDimensionSelection::createNamed(dimension);
        made->setSelectionValue(value);
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_TRUE(made->getMembers().setItem(static_cast<int32_t>(i), members[i].first, members[i].second));
        return made;
    }
    // A grid on an unbound view whose columns and rows are one generation
    // of each dimension named, with the selections given.
    RDOlapGridObject* grid(const std::vector<std::pair<CString, RDOlapDimensionSelection*>>& columns,
        const std::vector<std::pair<CString, RDOlapDimensionSelection*>>& rowDimensions)
    {
        RDOlapGridObject* object = make();
        EXPECT_NE(object, nullptr);
        RDOlapGridDefinition* definition = object->getOlapGridDefinition();
        for (const auto& [dimension, chosen] : columns) {
            auto* column = new RDOlapGridColumn(definition, 0);
            column->setGenerationField(level(dimension, 1));
            column->setSelection(chosen);
            chosen->release();
            EXPECT_EQ(definition->addColumn(column), Status::Ok);
        }
        for (const auto& [dimension, chosen] : rowDimensions) {
            auto* row = new RDOlapGridRow(definition, 0);
            row->setGenerationField(level(dimension, 1));
            row->setSelection(chosen);
            chosen->release();
            EXPECT_EQ(definition->addRow(row), Status::Ok);
        }
        ComPtr<IOlapView> view;
        EXPECT_EQ(CreateOlapQueryView(view), Status::Ok);
        definition->setViewpoint(view.get());
        sales->view = view;
        return object;
    }
    RDOlapGridQualifyDimCondition* slicer(RDOlapGridObject* object, const CString& dimension, const CString& member,
        uint32_t applyFlag)
    {
        auto* condition = new RDOlapGridQualifyDimCondition;
        condition->setDimension(dimensionField(dimension));
        EXPECT_TRUE(condition->setMemberName(member, applyFlag));
        EXPECT_TRUE(object->getOlapGridDefinition()->getQualifyDimConditions().add(condition));
        return condition;
    }
    // A section heading of the grid laid out as `layout` says (its
    // dimensions must be the grid's slicer conditions').
    RDOlapGridSectionHeadingObject* heading(RDOlapGridObject* object, const RDOlapSectHeadLayout& layout)
    {
        RDOlapGridSectionHeadingObject* raw = attachHeading(*object);
        EXPECT_EQ(raw->applyLayout(layout, true), Status::Ok);
        return raw;
    }
    std::vector<Names> axes() { return {sales->names(1), sales->names(2), sales->names(3)}; }

    QuotedRows rows;
    std::unique_ptr<olaptest::SalesCube> sales;
};

} // namespace olapviewtest
