#pragma once
// Builds a report from a finished wizard run: sections, detail field
// objects with their headings, groups, summaries, the chart, the cross-tab
// and the label layout, mostly through undoable commands run at once on the
// target document; taking a report up again, it first takes away what the
// earlier build placed and the new run no longer wants.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class LogicalFont;
class RDAreaPair;
class RDFieldDefinition;
class RDGroupAreaPair;
class RDGroupValueGridDefinition;
class RDGroupOptions;
class RDMultipleCommandSetupPerformTogetherCommand;
class RDOlapGridQualifyDimCondition;
class RDOlapGridQualifyDimConditionList;
class RDOlapGridObject;
class RDOlapValueGridDefinition;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;
class CString;
class WizardAreaContent;
class CSCommand;
struct ReportWizardInfo;
struct SummaryWizardInfo;
struct IOlapView;
namespace OlePresentation {
struct Picture;
}

class ReportWizardBuilder {
public:
    // The chart a build places: 60 from the left and 40 from the top of its
    // section, as the chart expert places one.
    static constexpr int32_t ChartLeft = 60;
    static constexpr int32_t ChartTop = 40;
    // A cross-tab under a chart starts this far down the report header.
    static constexpr int32_t CrossTabBelowChart = 4887;
    // The gap between neighbouring objects.
    static constexpr int32_t ObjectGap = 240;
    // Change hint of a finished build.
    static constexpr int32_t ReportBuiltHint = 1039;

    ReportWizardBuilder(RDReportDocument& document, RDReportDefinition& definition);
    ~ReportWizardBuilder();
    ReportWizardBuilder(const ReportWizardBuilder&) = delete;
    ReportWizardBuilder& operator=(const ReportWizardBuilder&) = delete;

    // 0, 14594 when a command or object cannot be made, 14596 for an OLAP
    // report without its OLAP data, or the first failing command's status.
    [[nodiscard]] uint32_t build(ReportWizardInfo& info);
    // Kind 16 (ReportWizardOlapBuild.cpp): an OLAP grid in each group area
    // pair whose group's field a dimension condition lists among its member
    // fields, else one in the report header, each on a new view of the
    // cube; then the parameter-bound dimensions joined to the record
    // selection. 14596 without the OLAP report's cube, 31789 when a grid of
    // the report does not refresh, 31776 or 31779 from the cube.
    [[nodiscard]] uint32_t buildOlapReport(ReportWizardInfo& info);
    // "DIMENSION = PARAMETER" for every parameter-bound condition of every
    // OLAP grid, joined to the record selection with " and\r\n", each once;
    // 14596 for a parameter the report lacks.
    [[nodiscard]] uint32_t insertOlapParameterConditions();

    [[nodiscard]] uint32_t insertDetailFields(ReportWizardInfo& info);
    [[nodiscard]] uint32_t insertLabelFields(ReportWizardInfo& info);
    [[nodiscard]] uint32_t insertGroups(ReportWizardInfo& info, RDMultipleCommandSetupPerformTogetherCommand& composite);
    [[nodiscard]] uint32_t insertReportSummaries(ReportWizardInfo& info,
        RDMultipleCommandSetupPerformTogetherCommand& composite);
    [[nodiscard]] uint32_t insertCrossTab(ReportWizardInfo& info);
    [[nodiscard]] uint32_t insertChart(ReportWizardInfo& info);
    // A group chart made by the run charts the groups it changes on and the chosen summary.
    [[nodiscard]] uint32_t chartGroupsAndSummary(ReportWizardInfo& info, RDGroupValueGridDefinition& data);
    // The report header's, page header's, each group header's and the
    // details' text (ReportWizardAreaTexts.cpp): a new text object over the
    // area's last section, or the earlier build's object given the text
    // when it shows another.
    [[nodiscard]] uint32_t insertAreaTexts(ReportWizardInfo& info);
    // Each area content's picture at (0, 0) of its area's first section
    // (ReportWizardAreaPictures.cpp); kind 13 lays it under a section of its
    // own at the top of an area of fewer than two sections.
    [[nodiscard]] uint32_t insertAreaPictures(ReportWizardInfo& info);
    // The page-header picture at the right edge of the page header's last
    // section (the report header's without a page area pair).
    [[nodiscard]] uint32_t insertPageHeaderPicture(ReportWizardInfo& info);
    [[nodiscard]] uint32_t insertGroupSorts(ReportWizardInfo& info);
    [[nodiscard]] uint32_t matchAreaVisibility(ReportWizardInfo& info);
    [[nodiscard]] uint32_t unsuppressNonDetailSections(ReportWizardInfo& info);
    // Kind 13 taken up again: the fields both runs show keep their objects
    // and leave the chosen and the earlier fields.
    void keepFieldsShownBefore(ReportWizardInfo& info);
    [[nodiscard]] uint32_t removePreviousObjects(ReportWizardInfo& info);
    [[nodiscard]] uint32_t removePreviousReportSummaries(ReportWizardInfo& info);
    [[nodiscard]] uint32_t removePreviousGroups(ReportWizardInfo& info);
    [[nodiscard]] uint32_t reorderGroups(ReportWizardInfo& info);

    // With two or more tables of several connections or drivers, or a
    // stored procedure or command among them, a message box ("Database
    // Warning") says what to take care of; the build goes on. True when it
    // was shown.
    bool warnAboutDataSources();

    // The label grid: one line of one field while the fields fit one per
    // line, else as many lines as the label holds, the fields spread over
    // them and the width shared out with the gaps.
    static void computeLabelFieldLayout(int32_t labelHeight, int32_t labelWidth, int32_t fieldCount,
        int32_t fontHeight, int32_t& lines, int32_t& fieldsPerLine, int32_t& fieldWidth);

private:
    [[nodiscard]] uint32_t run(CSCommand* command);
    // Clears `gone`, taking them out of the snapshot's list `recorded`.
    [[nodiscard]] uint32_t clearPrevious(std::vector<RDReportObject*>& recorded,
        const std::vector<RDReportObject*>& gone);
    // The size of a new field object of `field` sized for `length`
    // characters.
    int32_t objectWidth(const RDFieldDefinition* field, int32_t length);
    int32_t textWidth(const CString& text, LogicalFont* font);
    RDGroupAreaPair* findGroupPair(const RDGroupOptions& options) const;
    [[nodiscard]] uint32_t insertAreaText(RDAreaPair* pair, WizardAreaContent& content);
    [[nodiscard]] uint32_t insertAreaPicture(int32_t kind, RDAreaPair* pair, const WizardAreaContent& content);
    // A static picture item of `picture` at its own size, at y 0 and x 0, or
    // ending at `rightEdge` when that is not negative.
    [[nodiscard]] uint32_t insertPicture(const OlePresentation::Picture& picture, RDSection& section,
        int32_t rightEdge);
    // A grid in the pair's last header section (its sections merged first
    // unless the chart stands in it), sliced by the named-member conditions
    // and by `tied`: taken up again, an earlier build's grid moved there and
    // given the view; else a new one 240 below the section's lowest object.
    // `pairNumber` is 0 for the report area pair, n for group n's.
    [[nodiscard]] uint32_t placeOlapGrid(ReportWizardInfo& info, RDAreaPair& pair, int32_t pairNumber,
        IOlapView* view, const RDOlapGridQualifyDimConditionList& working, const RDOlapGridQualifyDimCondition* tied);
    [[nodiscard]] uint32_t mergeOlapHeader(const ReportWizardInfo& info, RDAreaPair& pair, int32_t pairNumber);
    // Taken up again: the OLAP report's earlier grid, else another of its
    // cube, that the previous state lists and the report still holds, taken
    // out of the list; none when the list has no such grid.
    RDOlapGridObject* takeEarlierOlapGrid(ReportWizardInfo& info);
    // An OLAP chart charts the grid it charted when the report still holds
    // it, else the OLAP report's grid; false when the report has no grid.
    bool pointAtOlapGrid(const ReportWizardInfo& info, RDOlapValueGridDefinition& data) const;
    bool holdsOlapGrid(const RDReportObject* object) const;
    int32_t groupNumberOf(const RDAreaPair& pair) const;

    RDReportDocument& m_document;
    RDReportDefinition& m_definition;
    std::unique_ptr<RDMultipleCommandSetupPerformTogetherCommand> m_removal;
    std::unique_ptr<RDMultipleCommandSetupPerformTogetherCommand> m_insert;
    // The x of the detail object that shows each field.
    std::unordered_map<const RDFieldDefinition*, int32_t> m_columns;
    // The fields whose objects of the earlier build stay.
    std::vector<const RDFieldDefinition*> m_keptFields;
};

// Builds the report of the info's document from the info; a failing build's
// status is shown as an error message (and given in `status`) and answers
// none, else the document.
RDReportDocument* createFromWizardInfo(ReportWizardInfo& info, uint32_t* status = nullptr);
