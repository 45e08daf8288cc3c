#pragma once
// The record of one report wizard run: the caller creates it, the wizard's
// pages fill it and the report builder reads it. It holds the kind of
// report, the fields to show, the groups with their summaries, the
// report-level summaries, the chart, the cross-tab, the label layout and
// the page margins; and, when a report an earlier build made is taken up
// again, a snapshot of that build so that the builder can take away what is
// no longer wanted.
#include "analysis/crosstab/CrossTabDescription.h"
#include "automation/designer/ChartWizardInfo.h"
#include "automation/designer/GroupWizardInfo.h"
#include "automation/designer/OlapReportWizardInfo.h"
#include "automation/designer/ReportWizardState.h"
#include "automation/designer/WizardAreaContent.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class RDFieldDefinitionInterface;
class RDGroupValueGridDefinition;
class RDReportObject;
class RDReportDocument;
struct IDispatch;

struct ReportWizardInfo {
    // Wizard kinds: standard, cross-tab, mailing labels; the OLAP report
    // the database access layer builds.
    static constexpr int32_t StandardKind = 4;
    static constexpr int32_t CrossTabKind = 6;
    static constexpr int32_t MailingLabelKind = 7;
    static constexpr int32_t OlapKind = 16;
    // A margin not set yet.
    static constexpr int32_t MarginNotSet = static_cast<int32_t>(0x80000000u);
    // What canUse pretends changed.
    static constexpr int32_t FieldsChange = 0;
    static constexpr int32_t ChartReadyChange = 2;
    static constexpr int32_t LabelSizeChange = 3;
    static constexpr int32_t CrossTabSummariesChange = 4;

    ReportWizardInfo();
    ~ReportWizardInfo();
    ReportWizardInfo(const ReportWizardInfo&) = delete;
    ReportWizardInfo& operator=(const ReportWizardInfo&) = delete;

    // ---- queries of the pages and the driver ----
    // Kind 4: the first group, or else the second, has a summary of a
    // numeric field or a (distinct) count; deeper groups do not count.
    bool isChartPossible() const;
    // Kind 6: a row or column group and a numeric summarized field.
    bool isCrossTabChartPossible() const;
    bool hasGroupSummaries() const;
    // The report header's, page header's, details' or a group's content has a picture.
    bool hasAreaPicture() const;
    static bool hasSortedSummary(const GroupWizardInfo& group);
    // Whether the state is complete enough to build once `change` is taken
    // to be `value`; fields present rides in the upper half.
    int32_t canUse(int32_t change, int32_t value) const;

    // ---- operations ----
    // The report-level summaries: one copy of every group summary marked
    // for the grand total, equal ones once.
    void collectGroupSummaries();
    // Drops, last to first, everything that uses a field of `table`
    // (compared without case); 0, changing nothing, when taking a report up
    // again or when a subreport is recorded.
    int16_t removeTable(const CString& table);
    // Sum for numbers and currency, count for the kinds 12 and 13, maximum
    // otherwise.
    static int32_t defaultOperationForField(const RDFieldDefinitionInterface* field);
    // The field, the field a summary stands for, or any field a formula
    // refers to, is of `table`.
    static bool fieldUsesTable(const RDFieldDefinitionInterface* field, const CString& table);

    // ---- reading a report back ----
    // Fills this info from `report` (the caller has set the kind) and takes
    // the snapshot of it: 1, or 0 when the snapshot cannot be made (what
    // was read stays).
    int16_t readFromReport(RDReportDocument* report);
    // A new snapshot of this info with the objects the earlier build
    // placed; 1, or 0 when it cannot be made.
    int16_t makeSnapshot(std::vector<RDReportObject*> fieldObjects, std::vector<RDReportObject*> summaryObjects,
        RDReportObject* crossTabObject, RDReportDocument* subreport);

    // The steps of readFromReport (ReportWizardReadBack.cpp). The first
    // cross-tab's description and the group holding it, its object given
    // back; 0 when the description cannot be had.
    int16_t readCrossTab(const RDReportDefinition& definition, RDReportObject*& crossTabObject);
    // The first chart (the last for kind 16), whatever its data (groups,
    // cross-tab, OLAP grid or its own details): a copy of its data, its
    // style, its place and, for a group chart, the groups it changes on and
    // the summary it shows; chartExists set. 0 when the copy cannot be made.
    int16_t readChart(RDReportDefinition& definition);
    void readChartChoice(const RDGroupValueGridDefinition& data);
    // Kind 13: each header's first text object (not a field heading) as
    // the text of its area's content, the object recorded with it.
    void readAreaTexts(const RDReportDefinition& definition);
    // Kind 12: the largest picture of each area pair's header and footer as
    // the picture of its area's content; the objects are added to `objects`,
    // which a new build takes away.
    void readAreaPictures(const RDReportDefinition& definition, std::vector<RDReportObject*>& objects);
    // Kind 13: the page header's largest picture as the page-header picture.
    void readPageHeaderPicture(const RDReportDefinition& definition, std::vector<RDReportObject*>& objects);
    // The first subreport's document and whether it is on demand; none
    // without subreports.
    RDReportDocument* readSubreport(const RDReportDefinition& definition);

    int32_t kind = 0;
    // 1 when the wizard closed with anything but Cancel.
    int16_t accepted = 0;
    std::unique_ptr<ReportWizardState> previousState;
    RDReportDocument* document = nullptr;
    CString name;
    RDReportDocument* subreportDocument = nullptr;
    int16_t subreportSetting = 0;
    CrossTabDescription crossTab;
    // 1-based group whose area holds the report's cross-tab; 0 the report.
    int32_t crossTabGroup = 0;
    // Left, right, top, bottom in twips.
    std::array<int32_t, 4> margins{MarginNotSet, MarginNotSet, MarginNotSet, MarginNotSet};
    RDMultiColumnInfo labelLayout;
    // The fields to show, in report order.
    std::vector<RDFieldDefinition*> fields;
    // Outermost first.
    GroupWizardInfoList groups;
    // Filled from the groups just before building.
    std::vector<SummaryWizardInfo> summaries;
    // 0 to 9.
    int32_t style = 0;
    ChartWizardInfo chart;
    // The report has the wizard's chart already: it is changed, not added.
    int16_t chartExists = 0;
    int16_t showDetails = 1;
    int32_t callerValue = 0;
    int16_t callerDocumentFlag = 0;
    // The host's data object the report is made from.
    IDispatch* dataObject = nullptr;
    // The texts of the report header, the page header, the details and
    // each group's header (by group, outermost first).
    WizardAreaContent reportHeaderContent;
    WizardAreaContent pageHeaderContent;
    WizardAreaContent detailContent;
    std::vector<WizardAreaContent> groupContents;
    // The picture at the right edge of the page header.
    std::unique_ptr<OlePresentation::Picture> pageHeaderPicture;
    // Kind 16: the OLAP report flow's cube, conditions and grid layout.
    std::unique_ptr<OlapReportWizardInfo> olapReport;
};
