/*
 * Builds a chart object in a report section from a converted chart's description.
 * installConvert4xChartMaker hands makeChart4x to the converter, and has to run before charts can
 * be made this way. The maker fills a value grid and a chart style, joins them in a chart
 * definition and puts that into the chart object. Ownership moves along the same path, and the
 * caller receives the object only when every step has succeeded.
 */
#include "analysis/convert4x/Convert4xChartMaker.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/Convert4xObjectMakers.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "report/sections/RDSection.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

using convert4x::Convert4xChart;
using convert4x::Convert4xGraphic;

constexpr double SmallestAxisValue = 1e-14;

// The titles item's texts that the style keeps: title, subtitle, footnote,
// then (after two that have no lasting effect) groups, data and series.
void setTitles4x(RDChartStyle& style, const Convert4xChart& chart)
{
    // A short titles list is no error: an index past its end gives an empty text.
    const auto text = [&](size_t index) { return index < chart.titles.size() ? chart.titles[index] : CString(); };
    style.setTitle(text(0));
    style.setSubTitle(text(1));
    style.setFootnote(text(2));
    style.setGroupsTitle(text(5));
    style.setDataTitle(text(6));
    style.setSeriesTitle(text(7));
}

uint32_t makeChart4x(RDSection* section, const Convert4xGraphic& graphic, const Convert4xChart& chart,
    RDReportObject*& object)
{
    // Cleared first, so each early return leaves the caller with null.
    object = nullptr;
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    std::unique_ptr<RDGroupValueGridDefinition> grid(new (std::nothrow) RDGroupValueGridDefinition(definition));
    if (!grid)
        return ReportError(Status::MemoryFull);
    grid->setPendingGroupCount(chart.layout.twoGroupLevels ? 2 : 1);
    grid->setLayout(chart.layout.dataKind);
    // A field that is null or of another kind is left out, and the grid then has no summary field.
    if (auto* field = dynamic_cast<RDFieldDefinition*>(chart.field))
        grid->addSummaryField(field);
    auto* style = new (std::nothrow) RDChartStyle(definition);
    if (!style)
        return ReportError(Status::MemoryFull);
    setTitles4x(*style, chart);
    // Marks each title as not automatic, so the texts set above stand as the chart's own.
    for (int32_t title = 0; title < RDChartStyle::TitleCount; ++title)
        style->setTitleByDefault(static_cast<RDChartStyle::Title>(title), 0);
    style->enableAutoScaleDataAxis = style->enableAutoScaleData2Axis = style->enableAutoScaleSeriesAxis = 1;
    // An axis value too small to tell from 0 leaves the axis scaled.
    if (std::fabs(chart.layout.axisValues[0]) >= SmallestAxisValue)
        style->minDataAxisValue = chart.layout.axisValues[0];
    // The limit works on the size without the sign: -0.5 is taken over, while 0 or 5e-15 is not.
    if (std::fabs(chart.layout.axisValues[1]) >= SmallestAxisValue)
        style->maxDataAxisValue = chart.layout.axisValues[1];
    uint32_t type = 0;
    uint32_t subtype = 0;
    // An old type outside the table keeps the default graph.
    if (RDChartStyle::mapLegacyGraphType(chart.layout.oldType, type, subtype) == Status::Ok) {
        style->graphType = type;
        style->graphSubtype = subtype;
    } else {
        // The failed lookup is expected here, so its error must not linger and be taken for a
        // failure of the conversion.
        ClearCurrentError();
    }
    auto* chartDefinition = new (std::nothrow) RDChartDefinition(definition, grid.release(), style);
    if (!chartDefinition) {
        delete style;
        return ReportError(Status::MemoryFull);
    }
    std::unique_ptr<RDChartObject> made(new (std::nothrow) RDChartObject(section, chartDefinition));
    if (!made) {
        // Taking a reference and giving it back lets the definition go through its own counting,
        // with no direct delete.
        chartDefinition->addReference();
        chartDefinition->release();
        return ReportError(Status::MemoryFull);
    }
    made->setBounds(graphic.bounds);
    // On failure the unique_ptr frees the chart object and the caller's pointer stays null.
    if (const uint32_t status = setConvertedVisibility(*made, graphic.suppressed))
        return status;
    object = made.release();
    return Status::Ok;
}

} // namespace

void installConvert4xChartMaker()
{
    convert4x::installChartMaker(makeChart4x);
}
