#pragma once
// "Edit Chart": a chart's engine graph replaced by an edited copy that one
// of the chart engine's dialogs changed (type, options, grid and scale,
// viewing angle, titles), the copy's settings taken over into the chart
// style. The command holds the old and the new graph holder for its whole
// life. The automatic subtitle stays on only when the edited graph carries
// the subtitle the previous graph carried.
#include "commands/framework/RDChangeObjectCommand.h"
#include "platform/mfc/core/CString.h"

class ChartGraphHolder;
class RDChartObject;

class RDChangeChartTemplateCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeChartTemplateCommand)
public:
    static constexpr int32_t NameId = 16901;

    // Takes a count on `newHolder` (made with none).
    RDChangeChartTemplateCommand(RDReportDocument* document, RDChartObject* chart, ChartGraphHolder* newHolder);
    ~RDChangeChartTemplateCommand() override;
    RDChangeChartTemplateCommand(const RDChangeChartTemplateCommand&) = delete;
    RDChangeChartTemplateCommand& operator=(const RDChangeChartTemplateCommand&) = delete;

    // The old holder, both subtitles and the automatic-subtitle flags;
    // 14596 without a chart, a new holder or a chart interface.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    BOOL isNotUndoable() const override { return FALSE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    uint16_t getNewAutomaticSubtitle() const { return m_newAutomaticSubtitle; }

private:
    RDChartObject* getChart() const;
    // The chart shows the holder's graph with the subtitle and flag given.
    [[nodiscard]] uint32_t install(ChartGraphHolder* holder, const CString& subtitle, uint16_t automatic);

    ChartGraphHolder* m_oldHolder = nullptr;
    ChartGraphHolder* m_newHolder;
    CString m_oldSubtitle;
    CString m_newSubtitle;
    uint16_t m_oldAutomaticSubtitle = 0;
    uint16_t m_newAutomaticSubtitle = 0;
};
