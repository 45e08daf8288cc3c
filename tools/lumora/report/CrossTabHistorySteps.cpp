/*
 * Runs the crosstab steps of a history script: a pivot, or one of the named styles.
 * RunCrossTabStep checks the words, finds the cross-tab by name or takes the first in the report,
 * and has it fill a CrossTabDescription. That description is transposed or restyled and handed to
 * an undoable command, so the cross-tab itself is not edited directly here. Refusals explain
 * themselves in `problem`; other failures return a status.
 */
#include "tools/lumora/report/CrossTabHistorySteps.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <memory>
#include <new>

namespace {

using Words = std::vector<std::string>;

constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t LightGrey = 0xD3D3D3;
// All 32 bits are set, which keeps it distinct from White, whose top byte is zero.
constexpr uint32_t NoBackground = 0xFFFFFFFF;
constexpr int32_t AlignLeft = RDReportObjectFormatInterface::LeftAlignment;
constexpr int32_t AlignRight = 3;

// What one style gives the objects of a kind.
struct CrossTabStepLook {
    int32_t lineStyle;
    uint32_t background;
};

// Row and column labels share one look and cells have their own, so "shaded" can put grey labels
// beside white cells.
struct CrossTabStepStyle {
    const char* name;
    CrossTabStepLook labels;
    CrossTabStepLook cells;
};

// This table both decides which style names are accepted and supplies the list shown in the
// refusal, so a new row takes effect in both places.
const CrossTabStepStyle CrossTabStepStyles[] = {
    {"boxed", {1, White}, {1, White}},
    {"shaded", {0, LightGrey}, {0, White}},
    {"plain", {0, NoBackground}, {0, NoBackground}},
};

void giveLook(ObjectInGridFmtOptions& options, const CrossTabStepLook& look, int32_t alignment)
{
    options.colour = Black;
    options.horizontalAlignment = alignment;
    BorderAttributes& border = options.border;
    // The four sides take the same line style, so a look cannot draw just some of the edges.
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = look.lineStyle;
    border.borderColor = Black;
    border.backColor = look.background;
}

// Every target of `description` enabled with the style's entries: three
// levels of rows and columns, nine of cells.
uint32_t applyStyle(CrossTabDescription& description, const CrossTabStepStyle& style)
{
    for (auto* list : {&description.rowStyles, &description.columnStyles}) {
        // The description arrives filled from the cross-tab, so its old entries are cleared first;
        // otherwise the new ones would be added behind them.
        list->clear();
        for (int level = 0; level < 3; ++level) {
            std::unique_ptr<TextAndFieldLabelInGridFmt> entry(new (std::nothrow) TextAndFieldLabelInGridFmt);
            if (!entry)
                return ReportError(Status::MemoryFull);
            // An entry has a text part and a field part, and both get the same look so that a
            // label is uniform whichever part shows it.
            giveLook(entry->textPart, style.labels, AlignLeft);
            giveLook(entry->fieldPart, style.labels, AlignLeft);
            list->push_back(std::move(entry));
        }
    }
    description.cellStyles.clear();
    for (int n = 0; n < 9; ++n) {
        std::unique_ptr<ObjectInGridFmtOptions> entry(new (std::nothrow) ObjectInGridFmtOptions);
        if (!entry)
            return ReportError(Status::MemoryFull);
        // Cells are aligned right and labels left, whichever style is chosen.
        giveLook(*entry, style.cells, AlignRight);
        description.cellStyles.push_back(std::move(entry));
    }
    // Set last, once the three lists are complete. An earlier memory failure leaves the
    // description half filled, and the caller then returns without using it.
    description.rowStylesEnabled = description.columnStylesEnabled = description.cellStylesEnabled = 1;
    return 0;
}

RDCrossTabObject* firstCrossTab(RDReportDocument& document)
{
    // "First" means the lowest section in the report's section list, then the lowest object index
    // inside that section; null when no object is a cross-tab.
    const RDSectionList& sections = document.getReportDefinition()->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        for (int32_t o = 0; o < section->getObjectCount(); ++o) {
            if (auto* crossTab = dynamic_cast<RDCrossTabObject*>(section->getObject(o)))
                return crossTab;
        }
    }
    return nullptr;
}

// The cross-tab of that name; none (and why in `problem`) when there is none.
RDCrossTabObject* namedCrossTab(RDReportDocument& document, const std::string& name, std::string& problem)
{
    RDReportObject* object = FindHistoryObject(document, name);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(object);
    // The uncast pointer is tested first, so a missing object and an object of another kind get
    // different messages.
    if (!object)
        (void)RefuseHistoryStep(problem, "the report has no object " + name);
    else if (!crossTab)
        (void)RefuseHistoryStep(problem, "the object " + name + " is no cross-tab");
    return crossTab;
}

uint32_t refuseWords(std::string& problem)
{
    std::string styles;
    // Joins the table's names with commas, giving "boxed, shaded, plain".
    for (const CrossTabStepStyle& style : CrossTabStepStyles)
        styles += (styles.empty() ? "" : ", ") + std::string(style.name);
    return RefuseHistoryStep(problem,
        std::string("crosstab takes ") + CrossTabStepOperands + " (styles " + styles + ")");
}

} // namespace

uint32_t RunCrossTabStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const bool pivot = !words.empty() && words[0] == "pivot";
    const bool styled = !words.empty() && words[0] == "style";
    // A pivot takes one or two words and a style two or three, because the cross-tab's name is
    // optional in both; an empty step is neither and is refused.
    if ((!pivot && !styled) || (pivot && words.size() > 2) || (styled && (words.size() < 2 || words.size() > 3)))
        return refuseWords(problem);
    const CrossTabStepStyle* style = nullptr;
    if (styled) {
        for (const CrossTabStepStyle& known : CrossTabStepStyles) {
            // The style is the last word in both forms, "style boxed" and "style NAME boxed", so
            // it is found without knowing whether a name was given.
            if (words.back() == known.name)
                style = &known;
        }
        if (!style)
            return refuseWords(problem);
    }
    // A name is present when the step has its full length, two words for a pivot and three for a
    // style, and it is then words[1] in both.
    const bool named = words.size() == (pivot ? 2u : 3u);
    RDCrossTabObject* crossTab = named ? namedCrossTab(document, words[1], problem) : firstCrossTab(document);
    // namedCrossTab has already written its reason to `problem`, so a named miss returns just the
    // status; firstCrossTab writes none, so the message is given here.
    if (!crossTab)
        return named ? Status::NotSupported : RefuseHistoryStep(problem, "the report has no cross-tab");
    CrossTabDescription description;
    if (uint32_t status = crossTab->fillDescription(description))
        return status;
    if (pivot) {
        // Transposing touches only the local description; the document changes when the command
        // built from it is executed.
        description.transpose();
    } else if (uint32_t status = applyStyle(description, *style)) {
        return status;
    }
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDChangeCrossTabMultipleCommand(&document, crossTab, description), outcome);
}
