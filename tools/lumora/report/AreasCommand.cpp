/*
 * Lists a report's areas as tab-separated lines, reading them through the automation interfaces.
 * The areas command passes writeAreas to PrintReportListing; writeAreas walks the collection and
 * writeArea adds one line for each area to the shared output string. Two tables drive a line: one
 * gives an area kind its names and the inputs for its default options, the other pairs an option's
 * getter with its formula index and default. The `what` pointer is set ahead of the calls so that
 * a returned HRESULT can be matched to the member that failed.
 */
#include "tools/lumora/report/AreasCommand.h"

#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSectionOptions.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/ReportListing.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/IAreas.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISections.h"

#include <string>

namespace {

// How each kind of area is shown, with the pair kind and header flag that
// give a new area of the kind its options.
struct AreaKindText {
    LMAreaKind kind;
    // The short name, the group number following it for group areas.
    const char* shortName;
    const char* text;
    // A header and its footer share the pair kind, and the header flag tells them apart: page
    // header is PageKind with 1, page footer PageKind with 0.
    uint32_t pairKind;
    int16_t header;
};

// A kind that has no row here is still listed, with "?" as its short name and "unknown" as its
// text.
constexpr AreaKindText kAreaKinds[] = {
    {lmReportHeader, "RH", "report header", RDAreaPairCode::ReportKind, 1},
    {lmPageHeader, "PH", "page header", RDAreaPairCode::PageKind, 1},
    {lmGroupHeader, "GH", "group header", RDAreaPairCode::GroupKind, 1},
    {lmDetail, "D", "detail", RDAreaPairCode::DetailKind, 1},
    {lmGroupFooter, "GF", "group footer", RDAreaPairCode::GroupKind, 0},
    {lmPageFooter, "PF", "page footer", RDAreaPairCode::PageKind, 0},
    {lmReportFooter, "RF", "report footer", RDAreaPairCode::ReportKind, 0},
};

// An option as IArea shows it: its getter, its condition formula's index
// and its value in new area options.
struct AreaOptionText {
    const char* name;
    // A pointer to the getter lets one loop in writeArea read all the options; a new option needs
    // just a new row in the table.
    HRESULT (IArea::*get)(VARIANT_BOOL*);
    // Passed to get_ConditionFormula as it stands. The numbers follow neither the table's order
    // nor a run without gaps, so a row's position cannot replace them.
    LONG formulaIndex;
    // Answers in the sense of the IArea property, which can be the reverse of the stored flag:
    // visible == 0 means Suppress is yes, and showArea == 0 means HideForDrillDown is yes.
    bool (*byDefault)(const RDSectionOptionsInstance& options);
};

// The row order is the order in which options appear on a line.
const AreaOptionText kAreaOptions[] = {
    {"Suppress", &IArea::get_Suppress, 0, [](const RDSectionOptionsInstance& o) { return o.visible == 0; }},
    {"HideForDrillDown", &IArea::get_HideForDrillDown, 9,
        [](const RDSectionOptionsInstance& o) { return o.showArea == 0; }},
    {"KeepTogether", &IArea::get_KeepTogether, 4,
        [](const RDSectionOptionsInstance& o) { return o.keepTogether != 0; }},
    {"NewPageBefore", &IArea::get_NewPageBefore, 3,
        [](const RDSectionOptionsInstance& o) { return o.newPageBefore != 0; }},
    {"NewPageAfter", &IArea::get_NewPageAfter, 2,
        [](const RDSectionOptionsInstance& o) { return o.newPageAfter != 0; }},
    {"PrintAtBottomOfPage", &IArea::get_PrintAtBottomOfPage, 1,
        [](const RDSectionOptionsInstance& o) { return o.printAtBottomOfPage != 0; }},
    {"ResetPageNumberAfter", &IArea::get_ResetPageNumberAfter, 6,
        [](const RDSectionOptionsInstance& o) { return o.resetPageNumberAfter != 0; }},
};

std::u16string areaText(BSTR text)
{
    // A null BSTR is a valid empty string, so it becomes empty text. The length comes from
    // SysStringLen, which keeps embedded nulls, and the result is a copy that outlives the BSTR.
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// One area's line; a failing member's HRESULT, with `what` naming it.
HRESULT writeArea(IArea& area, std::string& out, const char*& what)
{
    LMAreaKind kind{};
    what = "Kind";
    if (HRESULT result = area.get_Kind(&kind); FAILED(result))
        return result;
    const AreaKindText* shown = nullptr;
    for (const AreaKindText& entry : kAreaKinds)
        shown = entry.kind == kind ? &entry : shown;
    std::string shortName = shown ? shown->shortName : "?";
    if (kind == lmGroupHeader || kind == lmGroupFooter) {
        SHORT group = 0;
        what = "GroupNumber";
        if (HRESULT result = area.get_GroupNumber(&group); FAILED(result))
            return result;
        // Group areas are told apart by number: the header of group 2 shows as GH2 and its footer
        // as GF2.
        shortName += std::to_string(group);
    }
    ISections* sections = nullptr;
    what = "Sections";
    if (HRESULT result = area.get_Sections(&sections); FAILED(result))
        return result;
    LONG count = 0;
    const HRESULT counted = sections->get_Count(&count);
    // Released before the count's result is checked, so the failing path drops the reference as
    // well.
    sections->Release();
    if (FAILED(counted))
        return counted;
    out += shortName + '\t' + (shown ? shown->text : "unknown") + '\t' + std::to_string(count)
        + (count == 1 ? " section" : " sections");
    // The options of a new area of this kind, the yardstick for the loop below; an unknown kind is
    // measured against pair kind 0 as a footer.
    const RDSectionOptionsInstance defaults(shown ? shown->pairKind : 0, shown ? shown->header : 0, 0);
    for (const AreaOptionText& option : kAreaOptions) {
        VARIANT_BOOL value = VARIANT_FALSE;
        what = option.name;
        if (HRESULT result = (area.*option.get)(&value); FAILED(result))
            return result;
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = option.formulaIndex;
        BSTR formula = nullptr;
        what = "ConditionFormula";
        if (HRESULT result = area.get_ConditionFormula(index, &formula); FAILED(result))
            return result;
        const std::u16string condition = areaText(formula);
        // The caller owns the returned BSTR. It is freed as soon as its text is copied, ahead of
        // the code that uses the copy.
        SysFreeString(formula);
        // VARIANT_TRUE is -1, so the value is reduced to a bool before the comparison. Where a new
        // area has Suppress off, a value of -1 adds "Suppress=yes" and 0 adds nothing. The formula
        // is tested separately, so one option can add two entries or a formula entry alone.
        if ((value != 0) != option.byDefault(defaults))
            out += std::string("\t") + option.name + (value != 0 ? "=yes" : "=no");
        if (!condition.empty())
            out += std::string("\t") + option.name + " if " + TerminalSafe(condition, Backslash::Doubled);
    }
    if (kind == lmDetail) {
        // Only the detail area is asked for its copies; 3 adds "CopiesToPrint=3", and the usual 1
        // adds nothing.
        SHORT copies = 1;
        what = "CopiesToPrint";
        if (HRESULT result = area.get_CopiesToPrint(&copies); FAILED(result))
            return result;
        if (copies != 1)
            out += "\tCopiesToPrint=" + std::to_string(copies);
    }
    out += '\n';
    return S_OK;
}

// Each area's line, in the report's order.
HRESULT writeAreas(IReport& report, std::string& out, const char*& what)
{
    ComPtr<IAreas> areas;
    what = "Areas";
    HRESULT result = report.get_Areas(areas.out());
    LONG count = 0;
    if (SUCCEEDED(result)) {
        what = "Count";
        result = areas->get_Count(&count);
    }
    // Items are numbered from 1. The first failure ends the loop with `what` still naming the
    // member that failed, and a count of 0 writes no lines and succeeds.
    for (LONG i = 1; SUCCEEDED(result) && i <= count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        IArea* area = nullptr;
        what = "Item";
        result = areas->get_Item(index, &area);
        if (SUCCEEDED(result)) {
            result = writeArea(*area, out, what);
            area->Release();
        }
    }
    return result;
}

int runAreas(const CommandArguments& arguments)
{
    return PrintReportListing(arguments.operand(0), writeAreas);
}

} // namespace

const std::vector<HostCommand>& AreasCommands()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<HostCommand> commands = {
        {"areas", "REPORT", {},
            "Print the report's areas as an automation host reaches them, in layout order, one line an area: its "
            "short name (RH, PH, GH1..., D, ...GF1, RF, PF), its kind and its number of sections, then each option "
            "whose value differs from a new area's of that kind as NAME=yes or NAME=no, each option with a "
            "condition formula as NAME if TEXT, and the detail area's copies when not 1, separated by tabs.",
            runAreas},
    };
    return commands;
}
