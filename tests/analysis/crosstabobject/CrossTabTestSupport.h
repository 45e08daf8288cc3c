#pragma once
// What the cross-tab tests share: a report with its default sections and
// the fields of an order line (the customer's country and region, the
// order date, the quantity and the amount), cross-tabs made in its report
// header and kept until the test ends, and the summary fields of a cell
// in order.
#include "analysis/crosstab/RDCrossTabCell.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace crosstabtest {

class CrossTabReport : public ::testing::Test {
public:
    void SetUp() override
    {
        installCrossTabObjectKind();
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        section = report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(section, nullptr);
        // Fonts are made on no printer: they are never realised.
        if (!report.definition->getFontManager())
            report.definition->setFontManager(std::make_unique<FontManager>());
        country = report.addDatabaseField(u"customers", u"country", RDFieldDefinition::StringType);
        region = report.addDatabaseField(u"customers", u"region", RDFieldDefinition::StringType);
        orderDate = report.addDatabaseField(u"orders", u"order_date", 9);
        quantity = report.addDatabaseField(u"order_lines", u"quantity", RDFieldDefinition::NumberType);
        amount = report.addDatabaseField(u"order_lines", u"amount", RDFieldDefinition::NumberType);
    }
    void TearDown() override { made.clear(); }

    // A new cross-tab of the report header; the test keeps it.
    RDCrossTabObject* make(RDSection* in = nullptr)
    {
        RDCrossTabObject* object = RDCrossTabObject::createCrossTab(in ? in : section);
        if (object)
            made.emplace_back(object);
        return object;
    }
    // Takes over an object made elsewhere.
    RDCrossTabObject* keep(RDReportObject* object)
    {
        auto* crossTab = dynamic_cast<RDCrossTabObject*>(object);
        EXPECT_NE(crossTab, nullptr);
        made.emplace_back(crossTab);
        return crossTab;
    }
    // The summary fields of every cell of the definition, one list a cell.
    static std::vector<std::vector<const RDFieldDefinition*>> summariesOfCells(const RDCrossTabDefinition& definition)
    {
        std::vector<std::vector<const RDFieldDefinition*>> cells;
        for (int32_t i = 0; i < definition.getCellCount(); ++i) {
            std::vector<const RDFieldDefinition*> fields;
            const RDGridCell* cell = definition.getCellAt(i);
            for (int32_t s = 0; s < cell->getSummaryCount(); ++s)
                fields.push_back(cell->getSummaryField(s));
            cells.push_back(fields);
        }
        return cells;
    }
    // The fields summarized, in summary order.
    static std::vector<const RDFieldDefinition*> summarizedFields(const RDCrossTabDefinition& definition)
    {
        std::vector<const RDFieldDefinition*> fields;
        for (int32_t s = 0; s < definition.getSummaryCount(); ++s) {
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(definition.getSummaryField(s));
            fields.push_back(summary ? summary->getSummarizedField() : nullptr);
        }
        return fields;
    }

    // The string table and the current error need a module.
    TestModule module;
    reporttest::TestReport report;
    RDSection* section = nullptr;
    RDFieldDefinition* country = nullptr;
    RDFieldDefinition* region = nullptr;
    RDFieldDefinition* orderDate = nullptr;
    RDFieldDefinition* quantity = nullptr;
    RDFieldDefinition* amount = nullptr;
    std::vector<std::unique_ptr<RDCrossTabObject>> made;
};

} // namespace crosstabtest
