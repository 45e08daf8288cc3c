#pragma once
// What the object command tests share: a report with the real kinds of
// object and the real formats, so that a cleared object comes back from
// its clipboard form as itself, and the sub-command makers as the module
// installs them at start-up.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectKinds.h"
#include "objects/text/RDFieldHeadingObject.h"
#include "objects/pictures/RDPictureObjectsInstallation.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "report/objects/RDReportObjectKinds.h"
#include "tests/commands/objects/ObjectCommandMakersInstalled.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/objects/styles/ReportStyleTestSupport.h"

#include <vector>

namespace objectcommandstest {

using namespace reporttest;
using namespace styletest;

// The kinds a clear makes again, for the life of the object, where no kind
// is installed for their record yet; the box and line kinds stay the
// doubles' (the other tests read their objects back as boxes).
class ClearedKindsInstalled {
public:
    ClearedKindsInstalled()
    {
        using namespace RDReportObjectKinds;
        const std::vector<uint16_t> tags{TextRecord, FieldRecord, OleRecord, BlobFieldRecord, ChartRecord, CrossTabRecord};
        for (uint16_t tag : tags) {
            if (!makerForRecord(tag))
                m_installed.push_back(tag);
        }
        installTextObjectKinds();
        installFieldObjectKinds();
        installPictureObjectKinds();
        installChartObjectKind();
        installCrossTabObjectKind();
    }
    ~ClearedKindsInstalled()
    {
        for (uint16_t tag : m_installed) {
            RDReportObjectKinds::installMaker(tag, nullptr, nullptr);
            RDReportObjectKinds::installRecordReader(tag, nullptr);
            if (tag == RDReportObjectKinds::TextRecord)
                RDReportObjectKinds::installPasteMaker(RUNTIME_CLASS(RDFieldHeadingObject), nullptr);
        }
    }
    ClearedKindsInstalled(const ClearedKindsInstalled&) = delete;
    ClearedKindsInstalled& operator=(const ClearedKindsInstalled&) = delete;

private:
    std::vector<uint16_t> m_installed;
};

class ObjectCommandsTest : public ReportTest {
protected:
    drawingtest::RealFormatsInstalled m_formats;
    ClearedKindsInstalled m_kinds;
    commandstest::ObjectCommandMakersInstalled m_makers;
    EditedReport report;
    RDReportDocument* document = report.report.document;

    RDSection* pageHeader() { return report.section(RDAreaPairCode::PageKind, true); }
    RDSection* reportHeader() { return report.section(RDAreaPairCode::ReportKind, true); }
    RDSection* reportFooter() { return report.section(RDAreaPairCode::ReportKind, false); }
    RDFieldObject* field(RDSection* section, const RECT& bounds, const char16_t* name)
    {
        return placeField(section, bounds, report.report.addFormula(CString(name), u"1"));
    }
    RDFieldHeadingObject* headingOf(RDReportObject* object, RDSection* section, const RECT& bounds)
    {
        RDFieldHeadingObject* heading = nullptr;
        EXPECT_EQ(CreateFieldHeadingObject(heading, CString(object->getName()), section, u"Heading"), Status::Ok);
        section->addObject(heading);
        heading->setBounds(bounds);
        return heading;
    }
    // A cross-tab of one row and one column grouping summing a number.
    RDCrossTabObject* crossTab(RDSection* section, const RECT& bounds)
    {
        RDCrossTabObject* grid = RDCrossTabObject::createCrossTab(section);
        EXPECT_NE(grid, nullptr);
        RDCrossTabDefinition& definition = *grid->getCrossTabDefinition();
        EXPECT_EQ(definition.addRowGrouping(report.report.addDatabaseField(u"customers", u"country",
                      RDFieldDefinition::StringType)),
            Status::Ok);
        EXPECT_EQ(definition.addColumnGrouping(report.report.addDatabaseField(u"customers", u"region",
                      RDFieldDefinition::StringType)),
            Status::Ok);
        RDFieldDefinition* amount =
            report.report.addDatabaseField(u"order_lines", u"amount", RDFieldDefinition::NumberType);
        EXPECT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        section->addObject(grid);
        grid->setBounds(bounds);
        EXPECT_TRUE(grid->registerWithReport(&report.definition(), false));
        return grid;
    }
    // A chart of the cross-tab's first summary.
    RDChartObject* chartOf(RDCrossTabObject* grid, RDSection* section, const RECT& bounds)
    {
        RDReportDefinition* definition = &report.definition();
        auto* chart = new RDChartObject(section, new RDChartDefinition(definition,
            new RDCrossTabValueGridDefinition(definition, grid, 0, 0, 0), new RDChartStyle(definition)));
        section->addObject(chart);
        chart->setBounds(bounds);
        return chart;
    }
    static RDReportObject* gridOfChart(RDReportObject* object)
    {
        auto* chart = dynamic_cast<RDChartObject*>(object);
        auto* grid = chart ? dynamic_cast<RDGridObjectValueGridDefinition*>(chart->getValueGridDefinition()) : nullptr;
        return grid ? grid->getGridObject() : nullptr;
    }
};

} // namespace objectcommandstest
