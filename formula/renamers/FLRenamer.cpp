/*
 * Carries the work that the concrete renamers share. addFormula builds the list, rename sorts it
 * and makes each formula current in turn, and a derived renameOne then calls parseCurrent and
 * passes the tree with its own finder to spliceFound, which stores the new text. initParser has to
 * succeed first: without a parser parseCurrent gives no tree. Parse and walk errors are cleared on
 * the spot, so one formula that fails does not keep the others from being rewritten.
 */
#include "formula/renamers/FLRenamer.h"

#include "formula/names/FormulaNameTables.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/renamers/ParseTreeWalk.h"
#include "formula/tree/ParseTreeLists.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <utility>

FLRenamer::FLRenamer(const CString& oldName, const CString& replacement, FLFormulaInterface* environment)
    : m_oldName(oldName), m_replacement(replacement), m_environment(environment)
{
}

FLRenamer::~FLRenamer()
{
    for (RDFieldDefinitionInterface* formula : m_formulas)
        formula->releaseHold();
}

bool FLRenamer::initParser()
{
    m_parser.reset(new (std::nothrow) FLFormulaParser(m_environment));
    return m_parser && m_parser->init();
}

uint32_t FLRenamer::addFormula(RDFieldDefinitionInterface* formula)
{
    // Null and duplicates count as success. A duplicate takes no second hold, which matches the
    // destructor's one release per list entry.
    if (!formula || std::find(m_formulas.begin(), m_formulas.end(), formula) != m_formulas.end())
        return 0;
    try {
        // Room is made before the hold is taken, so the push_back below cannot throw and leave a
        // hold that no list entry would release.
        m_formulas.reserve(m_formulas.size() + 1);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (!formula->isCompiled() && formula->compile() != 0)
        ClearCurrentError();
    formula->addHold();
    m_formulas.push_back(formula);
    return 0;
}

CString FLRenamer::quoteString(const CString& text)
{
    CString quoted(u"\"");
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        // The extra quote goes in ahead of the original one: say "hi" becomes "say ""hi""".
        if (text.GetAt(i) == u'"')
            quoted += u'"';
        quoted += text.GetAt(i);
    }
    quoted += u'"';
    return quoted;
}

void FLRenamer::orderFormulas()
{
    // A depth-first walk over the references, without recursion: a formula
    // joins the work list after every listed formula it refers to, and the
    // reversed work list is the new order.
    std::unordered_map<const RDFieldDefinitionInterface*, bool> taken;
    // Only listed formulas get an entry; references to anything else are passed over in the walk.
    for (RDFieldDefinitionInterface* formula : m_formulas)
        taken[formula] = false;
    std::vector<RDFieldDefinitionInterface*> work;
    work.reserve(m_formulas.size());
    std::vector<std::pair<RDFieldDefinitionInterface*, int32_t>> path;
    for (RDFieldDefinitionInterface* first : m_formulas) {
        if (taken[first])
            continue;
        taken[first] = true;
        path.push_back({first, 0});
        while (!path.empty()) {
            // Bound by reference, so that next++ is kept in the path entry. The push_back below
            // may move the entries, so neither name may be used after it.
            auto& [formula, next] = path.back();
            if (next < formula->getNReferencedFields()) {
                RDFieldDefinitionInterface* referenced = formula->getReferencedField(next++);
                auto entry = taken.find(referenced);
                if (entry != taken.end() && !entry->second) {
                    // Marked on entering and not on leaving, so formulas that refer to each other
                    // in a circle still end the walk.
                    entry->second = true;
                    path.push_back({referenced, 0});
                }
                continue;
            }
            work.push_back(formula);
            path.pop_back();
        }
    }
    // If A refers to B, B joins the work list first, and reversing gives A, B. The list is
    // replaced only at the end, so an earlier allocation failure leaves it, and the holds it
    // stands for, complete.
    m_formulas.assign(work.rbegin(), work.rend());
}

void FLRenamer::rename()
{
    try {
        orderFormulas();
    } catch (const std::bad_alloc&) {
        // Unordered, a formula may lose its compiled form before its turn
        // and be left as it is; the others are still rewritten.
    }
    for (RDFieldDefinitionInterface* formula : m_formulas) {
        m_current = formula;
        renameOne();
    }
    m_current = nullptr;
}

FLNodePtr FLRenamer::parseCurrent()
{
    FLNodePtr tree;
    if (!m_parser || !m_current || m_parser->parse(m_current, tree) != 0) {
        ClearCurrentError();
        tree.reset();
    }
    return tree;
}

void FLRenamer::spliceFound(const FLNodePtr& tree, const RangeFinder& find)
{
    std::vector<FLTextReplacement> ranges;
    // The visitor always goes on to the children, so a matching call nested in another call's
    // argument is found as well.
    const uint32_t status = WalkParseTree(tree.get(), [&](FLParseTreeNode& node) {
        find(node, ranges);
        return true;
    });
    if (status != 0) {
        ClearCurrentError();
        return;
    }
    if (ranges.empty())
        return;
    const CString& text = m_current->getFormulaText();
    CString output = SpliceFormulaText(text, ranges);
    // Storing an unchanged text is avoided because it could cost the formulas that refer to this
    // one their compiled form.
    if (output != text)
        m_current->setFormulaText(output, m_current->getSyntax());
}

FLTextReplacement FLRenamer::replacing(const FLParseTreeNode& node) const
{
    return {node.getStart(), node.getEnd(), m_replacement};
}

const FLParseTreeNode* FLRenamer::nameArgument(const FLParseTreeNode& call, uint32_t firstId, uint32_t lastId) const
{
    // A call node has the function's name as its first child and the argument list as its second.
    const FLParseTreeNode* name = call.getFirst();
    if (call.getKind() != NK_Call || !name || name->getKind() != NK_FunctionName || name->getFunctionId() < firstId ||
        name->getFunctionId() > lastId)
        return nullptr;
    const FLParseTreeNode* argument = ListItemAt(call.getSecond(), 0);
    // Only a literal can match; a name that the formula computes or takes from a variable is left
    // alone.
    if (!argument || argument->getKind() != NK_StringConst ||
        !FormulaNamesEqual(argument->getText().GetString(), m_oldName.GetString()))
        return nullptr;
    return argument;
}
