#pragma once
// The report wizard's state as a JSON file, read by `lumora new --wizard`
// and written by `lumora wizard-state`. An object with the members
//   "kind" (4 standard, 6 cross-tab, 7 mailing labels), "style" (0 to 9),
//   "showDetails" (0 or 1),
//   "tables": [{"file": DATA FILE, "table": NAME, "alias": ALIAS (the table's name without it)}],
//   "links": [{"from": "ALIAS.FIELD", "to": "ALIAS.FIELD", "comparison": "=", "!=", "<", "<=", ">" or ">="
//              ("=" without it), "join": "inner", "leftOuter", "rightOuter", "fullOuter", "lookupParallel",
//              "lookupSeries" or "lookupProduct" ("inner" without it)}],
//   "fields": ["TABLE.FIELD", ...],
//   "groups": [{"field": "TABLE.FIELD", "direction": 0 to 3, "showSections": 0 or 1,
//               "summaries": [SUMMARY], "picture": PICTURE FILE, "text": TEXT}],
//   "pictures": {"reportHeader", "pageHeader", "details": PICTURE FILE} (each area's picture),
//   "texts": {"reportHeader", "pageHeader", "details": TEXT} (each area's text, paragraphs apart by "\r\n"),
//   "pageHeaderPicture": PICTURE FILE (at the page header's right edge),
//   "crossTab": {"rows": [GROUPING], "columns": [GROUPING], "summaries": [SUMMARY]} (kind 6; a SUMMARY's sort
//               and grandTotal are not used), a GROUPING being {"field", "direction" (0 to 3)},
//   "chart": {"data": "group" or "crossTab", "type" (1 bar, 2 line, 3 pie), "title", "placementGroup",
//             "inHeader" (0 or 1), "onChangeOfGroup", "secondGroup", "summaryIndex", "layout", "subdivide"},
//   "summaries": [SUMMARY] (report level, written only),
//   "label": {"width", "height", "horizontalGap", "verticalGap", "direction"} (twips),
//   "olap": {"cube": CUBE FILE (as the report names its cube), "database": DATA FILE (as the cube's
//            connection names it), both from the report's folder, "name": CUBE NAME, "rows": [DIMENSION],
//            "columns": [DIMENSION],
//            "conditions": [{"dimension", "member" | "parameter" | "fields": ["TABLE.FIELD"]}]}
//   (kind 16),
// a SUMMARY being {"field", "operation" (0 to 19), "secondField", "parameter", "sort" (0, 1, 2),
// "grandTotal" (0 or 1)}. Every member may be left out. The reader bounds
// the file's size, nesting, list lengths and texts, refuses members it does
// not know and values out of range, and keeps nothing of a file it refuses.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t MaximumWizardStateBytes = 1 << 20;
inline constexpr size_t MaximumWizardStateDepth = 6;
inline constexpr size_t MaximumWizardStateItems = 1000;
inline constexpr size_t MaximumWizardStateText = 1024;

// The words of a link's comparison and join, in the order of the engine's
// operators and link types.
inline constexpr std::array<const char*, 6> WizardStateComparisons = {"=", "!=", "<", "<=", ">", ">="};
inline constexpr std::array<const char*, 7> WizardStateJoins = {
    "inner", "leftOuter", "rightOuter", "fullOuter", "lookupParallel", "lookupSeries", "lookupProduct"};

struct WizardStateSummary {
    std::string field;
    int32_t operation = 0;
    std::string secondField;
    int32_t parameter = 0;
    int32_t sort = 2;
    int32_t grandTotal = 1;
};

struct WizardStateGroup {
    std::string field;
    int32_t direction = 0;
    int32_t showSections = 1;
    std::vector<WizardStateSummary> summaries;
    std::string picture;
    std::string text;
};

struct WizardStateGrouping {
    std::string field;
    int32_t direction = 0;
};

struct WizardStateCrossTab {
    std::vector<WizardStateGrouping> rows;
    std::vector<WizardStateGrouping> columns;
    std::vector<WizardStateSummary> summaries;
};

// The chart of a group chart's groups and summary (by their positions in
// the state) or of the cross-tab's summary at summaryIndex.
struct WizardStateChart {
    std::string data = "group";
    int32_t type = 1;
    std::string title;
    int32_t placementGroup = 0;
    int32_t inHeader = 1;
    int32_t onChangeOfGroup = 0;
    int32_t secondGroup = 0;
    int32_t summaryIndex = 0;
    int32_t layout = 0;
    int32_t subdivide = 0;
};

// The picture files, or the texts, of the report header, page header and
// details.
struct WizardStateAreas {
    std::string reportHeader;
    std::string pageHeader;
    std::string details;
};

struct WizardStateTable {
    std::string file;
    std::string table;
    // Empty: the table's name.
    std::string alias;
};

struct WizardStateLink {
    std::string from;
    std::string to;
    std::string comparison = "=";
    std::string join = "inner";
};

struct WizardStateLabel {
    int32_t width = 0;
    int32_t height = 0;
    int32_t horizontalGap = 0;
    int32_t verticalGap = 0;
    int32_t direction = 1;
};

// One dimension condition of an OLAP state: a member naming its slice, a
// parameter giving it, or report fields tying it to the groups on them.
struct WizardStateOlapCondition {
    std::string dimension;
    std::string member;
    std::string parameter;
    std::vector<std::string> fields;
};

struct WizardStateOlap {
    std::string cube;
    std::string database;
    std::string name;
    std::vector<std::string> rows;
    std::vector<std::string> columns;
    std::vector<WizardStateOlapCondition> conditions;
};

struct WizardStateFile {
    int32_t kind = 4;
    int32_t style = 0;
    int32_t showDetails = 1;
    std::vector<WizardStateTable> tables;
    std::vector<WizardStateLink> links;
    std::vector<std::string> fields;
    std::vector<WizardStateGroup> groups;
    std::vector<WizardStateSummary> summaries;
    bool hasLabel = false;
    WizardStateLabel label;
    bool hasOlap = false;
    WizardStateOlap olap;
    WizardStateAreas pictures;
    std::string pageHeaderPicture;
    WizardStateAreas texts;
    bool hasCrossTab = false;
    WizardStateCrossTab crossTab;
    bool hasChart = false;
    WizardStateChart chart;
};

// False, with the place and the fault in `error` and `state` left as it
// was, for a file that is no such state.
bool ReadWizardStateFile(const std::string& text, WizardStateFile& state, std::string& error);
// The state as JSON, two blanks an indent, members in the order above.
std::string WriteWizardStateFile(const WizardStateFile& state);
