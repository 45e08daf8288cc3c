#pragma once
// "Insert Chart": a new chart of a value-grid definition and a chart style,
// placed by the analysis objects' rule, laid out once by the chart engine
// with its default elements placed.
#include "commands/analysis/RDInsertAnalysisObjectCommand.h"

class RDChartStyle;

class RDInsertChartObjectCommand : public RDInsertAnalysisObjectCommand {
    DECLARE_DYNAMIC(RDInsertChartObjectCommand)
public:
    static constexpr int32_t NameId = 17377;
    // The first layout of a new chart: the drawing steps and the default
    // elements placed.
    static constexpr uint32_t NewChartLayout = 14;
    // Where a new chart goes in its section: 60 from the left and 40 from
    // the top, 7200 by 4320 twips.
    static constexpr RECT NewChartRectangle{60, 40, 7260, 4360};

    // The command holds a reference on `style` for its life.
    RDInsertChartObjectCommand(RDReportDocument* document, RDValueGridDefinitionBase* definition, RDChartStyle* style,
        RDSection* section, const RECT& rectangle, uint16_t keepSection);
    ~RDInsertChartObjectCommand() override;

    // The style applied to its graph, then the base's setup; 14596 without
    // a chart interface.
    [[nodiscard]] uint32_t setup() override;
    // The base's perform, then the new chart laid out.
    [[nodiscard]] uint32_t perform() override;
    // A chart definition of the value grid and the style, and a chart on it.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

private:
    RDChartStyle* m_style;
};
