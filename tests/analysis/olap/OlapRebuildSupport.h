#pragma once
// An OLAP grid definition over the stand-in's sales cube whose groups and
// cells show real field objects (so their formats can be kept and given
// back), with an owner that counts the fetched data it is told to drop.
#include "analysis/olap/definition/RDOlapGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "objects/formats/FieldObjectFormatServices.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/grid/GridTestSupport.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace olaptest {

// The generations of a dimension of the sales cube, read from the cube's
// file: its levels below the first (the first level's members stand at
// level 0, which no grid row shows).
inline int32_t generationsOf(const std::u16string& dimension)
{
    std::ifstream file(LUMORA_SAMPLE_CUBES "/sales.xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string opening = "<dimension name=\"" + std::string(dimension.begin(), dimension.end()) + "\">";
    const size_t start = text.find(opening);
    const size_t end = text.find("</dimension>", start);
    EXPECT_NE(start, std::string::npos);
    int32_t levels = 0;
    for (size_t at = text.find("<level ", start); at < end; at = text.find("<level ", at + 1))
        ++levels;
    return levels - 1;
}

inline CString keyOf(const std::u16string& dimension, int32_t index)
{
    const std::string digits = std::to_string(index);
    return CString((u"[" + dimension + u"]" + std::u16string(digits.begin(), digits.end())).c_str());
}

class FieldObjectOwner : public gridtest::FixedMetricsOwner {
public:
    uint32_t makeFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions*, RDReportObject*& object) override
    {
        object = new RDFieldObject(section, field, nullptr, 0, false);
        return 0;
    }
    void dropFetchedData() override { ++drops; }
    void notifyGridChanged(int32_t hint) override { hints.push_back(hint); }

    RDSection* section = nullptr;
    std::vector<int32_t> hints;
    int32_t drops = 0;
};

// The text colour of an object, 0xDEAD when it has none to tell.
inline uint32_t colourOf(const RDReportObject* object)
{
    const auto* field = dynamic_cast<const RDFieldObject*>(object);
    const RDFieldFontColourInterface* format = field ? field->getFontColour() : nullptr;
    return format ? format->getColour() : 0xDEAD;
}

inline void paint(RDReportObject* object, uint32_t colour)
{
    auto* field = dynamic_cast<RDFieldObject*>(object);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->setTextColour(colour), 0u);
}

class OlapRebuildTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        installFieldObjectFormatServices();
        ASSERT_TRUE(m_cubeInfo.init(nullptr, nullptr,
            {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, nullptr, u"sales.xml", nullptr}));
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        m_owner.section = report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_owner.section, nullptr);
        m_style = new RDOlapGridStyle;
        m_definition = new RDOlapGridDefinition(m_style);
        m_definition->setOwner(&m_owner);
        m_owner.gridDefinition = m_definition;
        m_definition->setCubeInfo(&m_cubeInfo);
        m_definition->setViewpoint(m_sales.view.get());
    }
    void TearDown() override
    {
        delete m_definition;
        ReportTest::TearDown();
    }

    // The generation keys of the rows (or columns), in order.
    std::vector<CString> keys(bool rows) const
    {
        std::vector<CString> out;
        const int32_t count = rows ? m_definition->getRowGroupingCount() : m_definition->getColumnGroupingCount();
        for (int32_t i = 0; i < count; ++i) {
            CString key;
            const RDGridGroup* group = rows ? static_cast<const RDGridGroup*>(m_definition->getRowGrouping(i))
                                            : static_cast<const RDGridGroup*>(m_definition->getColumnGrouping(i));
            EXPECT_EQ(RDOlapGridDefinition::makeGroupKey(group, key), 0u);
            out.push_back(key);
        }
        return out;
    }
    // The keys the axis order gives: the last dimension listed first, each
    // dimension's generations in order.
    static std::vector<CString> expectedKeys(const std::vector<std::u16string>& axis)
    {
        std::vector<CString> out;
        for (auto it = axis.rbegin(); it != axis.rend(); ++it)
            for (int32_t g = 0; g < generationsOf(*it); ++g)
                out.push_back(keyOf(*it, g));
        return out;
    }
    uint32_t rebuild() { return m_definition->rebuildFromViewpoint(*report.fields); }

    RDOlapCubeInfo m_cubeInfo;
    // Another cube for a grid to move to; it outlives the report's fields.
    RDOlapCubeInfo m_otherCube;
    reporttest::TestReport report;
    SalesCube m_sales;
    FieldObjectOwner m_owner;
    RDOlapGridStyle* m_style = nullptr;
    RDOlapGridDefinition* m_definition = nullptr;
};

} // namespace olaptest
