/*
 * Writes, finds and removes the terms that tie a field to a subreport's parameter in a selection
 * formula. Removal parses the formula, splits it into the terms joined by "and", recognises the
 * link term, and cuts its characters out of the source text, so the user's wording elsewhere is
 * not regenerated from the tree. RemoveLinkCondition just hands back the new text,
 * RemoveLinkConditions also queues a command in the caller's group and updates the formula, and
 * MakeFormulaTextCommand performs a single change at once.
 */
#include "designer/experts/SubreportLinkConditions.h"

#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "designer/experts/SelectionFormulaContext.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "formula/selection/SelectionFormulaAnalysis.h"
#include "formula/tree/FLNodeKind.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Formula syntax 0: the engine's own, which the condition is written in.
constexpr uint32_t LinkFormulaSyntax = 0;

bool linkConditionRefersTo(const FLParseTreeNode* node, const RDFieldDefinitionInterface* field)
{
    // Fields are compared by address, so another object for the same field does not match.
    return node && node->getKind() == NK_Field && node->getField() == field;
}

bool linkConditionMentions(const FLParseTreeNode* node, const RDFieldDefinitionInterface* field)
{
    if (!node)
        return false;
    // Walks both operands down to the leaves, so a parameter deep inside a larger expression is
    // found too.
    return linkConditionRefersTo(node, field) || linkConditionMentions(node->getFirst(), field)
        || linkConditionMentions(node->getSecond(), field);
}

CString linkSourceText(const FLParseTreeNode* node, const CString& text)
{
    const int length = text.GetLength();
    // Offsets are held within the text: with 10 characters, a node from 8 to 14 yields the last 2.
    const int start = std::min(static_cast<int>(node->getStart()), length);
    const int end = std::min(static_cast<int>(node->getEnd()), length);
    return text.Mid(start, std::max(0, end - start));
}

// "select field = parameter" (or "in" when `orIn`), the select field
// written exactly as the formula form.
bool isLinkCondition(const FLParseTreeNode* term, const RDFieldDefinitionInterface* parameter,
    const RDFieldDefinitionInterface* selectField, const CString& text, bool orIn)
{
    const uint32_t kind = term->getKind();
    if (kind != NK_Equal && !(orIn && kind == NK_In))
        return false;
    const FLParseTreeNode* left = term->getFirst();
    // The parameter has to be the right operand; a term written the other way round is not taken
    // for a link.
    if (!left || linkConditionRefersTo(left, parameter) || !linkConditionRefersTo(term->getSecond(), parameter))
        return false;
    // Compares source text, not nodes, so a different spelling of the same field does not match.
    return selectField && linkSourceText(left, text) == selectField->getFormulaForm();
}

bool isWordCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Where the keyword "and" stands in text[from, to), skipping comments;
// -1 when it does not.
int findAndKeyword(const CString& text, int from, int to)
{
    for (int at = from; at < to; ++at) {
        if (text[at] == u'/' && at + 1 < to && text[at + 1] == u'/') {
            // Stops on the line break, which the loop's own increment then steps over. An "and"
            // inside the comment is thus never taken for the keyword.
            while (at < to && text[at] != u'\n')
                ++at;
            continue;
        }
        if (at + 3 > to || text.Mid(at, 3).CompareNoCase(u"and") != 0)
            continue;
        // The neighbours are read from the whole text, even outside the range, so the letters in
        // "band" or "android" do not count.
        const bool before = at == 0 || !isWordCharacter(text[at - 1]);
        const bool after = at + 3 >= text.GetLength() || !isWordCharacter(text[at + 3]);
        if (before && after)
            return at;
    }
    return -1;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The text without the term at `index` and the "and" that joined it to
// its neighbour; what else lies between the terms stays.
CString spliceOutTerm(const CString& text, const FLParseTreeNodeList& terms, size_t index)
{
    const FLParseTreeNode* term = terms[index];
    const int start = static_cast<int>(term->getStart());
    const int end = std::min(static_cast<int>(term->getEnd()), text.GetLength());
    CString result;
    if (terms.size() == 1) {
        result = text.Left(start) + text.Mid(end);
    } else if (index > 0) {
        // A later term goes together with the "and" before it. In "x=1 and y=2" the second term
        // starts at 8 and the keyword is at 4; the cut backs over the blank to 3 and leaves "x=1".
        const int previousEnd = static_cast<int>(terms[index - 1]->getEnd());
        int cut = findAndKeyword(text, previousEnd, start);
        if (cut < 0)
            cut = previousEnd;
        while (cut > previousEnd && isBlank(text[cut - 1]))
            --cut;
        result = text.Left(cut) + text.Mid(end);
    } else {
        // The first term has no "and" before it, so the one after it goes. In "x=1 and y=2" the
        // keyword at 4 ends at 7, the blank is skipped, and "y=2" remains.
        const int nextStart = static_cast<int>(terms[1]->getStart());
        const int keyword = findAndKeyword(text, end, nextStart);
        int resume = keyword < 0 ? nextStart : keyword + 3;
        while (resume < nextStart && isBlank(text[resume]))
            ++resume;
        const CString between = keyword < 0 ? CString() : text.Mid(end, keyword - end);
        CString kept = between;
        kept.TrimLeft().TrimRight();
        // A comment between the term and its "and" is kept on a line of its own; without the line
        // break a "//" comment would swallow the next term.
        result = text.Left(start) + (kept.IsEmpty() ? CString() : kept + u"\r\n") + text.Mid(resume);
    }
    // Trimmed just for the test: a text of blanks becomes empty, any other keeps its outer blanks.
    CString trimmed = result;
    trimmed.TrimLeft().TrimRight();
    return trimmed.IsEmpty() ? CString() : result;
}

} // namespace

CString LinkConditionText(const RDFieldDefinitionInterface& selectField, const RDFieldDefinitionInterface& parameter)
{
    // Field left, parameter right, field in its formula form: isLinkCondition looks for this same
    // shape, so the two must change together.
    return selectField.getFormulaForm() + u" = " + parameter.getFormulaForm();
}

// Takes out the first "=" link term and leaves "in" terms alone. `text` is set only when the
// result is true.
bool RemoveLinkCondition(RDFieldDefinitionInterface* formula, const RDFieldDefinitionInterface* parameter,
    const RDFieldDefinitionInterface* selectField, CString& text)
{
    if (!formula || formula->getFormulaText().IsEmpty())
        return false;
    FLNodePtr tree;
    if (ParseSelectionFormula(formula, tree) != 0 || !tree) {
        // A formula that does not parse counts as having no link, so its error must not stay
        // behind.
        ClearCurrentError();
        return false;
    }
    const CString source = formula->getFormulaText();
    // The terms point into the tree, which has to live as long as they are used.
    FLParseTreeNodeList terms;
    collectAndOperands(tree.get(), terms);
    for (size_t index = 0; index < terms.size(); ++index) {
        if (isLinkCondition(terms[index], parameter, selectField, source, false)) {
            text = spliceOutTerm(source, terms, index);
            return true;
        }
    }
    return false;
}

// The result tells whether the parameter is free, that is, whether no remaining term mentions it;
// running out of memory also gives false.
bool RemoveLinkConditions(RDReportDocument* subreport, RDFieldDefinitionInterface* formula,
    const RDFieldDefinitionInterface* parameter, const RDFieldDefinitionInterface* selectField,
    RDMultipleCommandCommand& group)
{
    if (!formula || formula->getFormulaText().IsEmpty())
        return true;
    FLNodePtr tree;
    if (ParseSelectionFormula(formula, tree) != 0 || !tree) {
        ClearCurrentError();
        return true;
    }
    const CString source = formula->getFormulaText();
    FLParseTreeNodeList terms;
    collectAndOperands(tree.get(), terms);
    bool free = true;
    int removed = -1;
    for (size_t index = 0; index < terms.size(); ++index) {
        // One term is removed at most. With "F = P and F in P" the first goes, and the second
        // counts as a mention, so the parameter is not free.
        if (removed < 0 && isLinkCondition(terms[index], parameter, selectField, source, true))
            removed = static_cast<int>(index);
        else if (linkConditionMentions(terms[index], parameter))
            free = false;
    }
    if (removed < 0)
        return free;
    const CString text = spliceOutTerm(source, terms, static_cast<size_t>(removed));
    auto* command = new (std::nothrow) RDChangeFormulaTextCommand(subreport, formula, text, LinkFormulaSyntax);
    if (!command || !group.addCommand(command)) {
        ShowError(ReportError(Status::MemoryFull));
        return false;
    }
    // Set right away, so a further call on this formula parses the shortened text and its offsets
    // fit.
    formula->setFormulaText(text, LinkFormulaSyntax);
    return free;
}

// The command comes back already performed and belongs to the caller. Null means that it failed
// and the error has been shown.
CSCommand* MakeFormulaTextCommand(RDReportDocument* subreport, RDFieldDefinitionInterface* formula,
    const CString& text)
{
    std::unique_ptr<RDChangeFormulaTextCommand> command(
        new (std::nothrow) RDChangeFormulaTextCommand(subreport, formula, text, LinkFormulaSyntax));
    if (!command) {
        ShowError(ReportError(Status::MemoryFull));
        return nullptr;
    }
    uint32_t status = command->setup();
    // perform runs only after a setup that returned 0; either failure ends in the same report, and
    // the unique_ptr deletes the command.
    if (status == 0)
        status = command->perform();
    if (status) {
        ShowError(status);
        return nullptr;
    }
    return command.release();
}
