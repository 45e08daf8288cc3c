/*
 * Works on a text given by the caller instead of on a stored formula: it parses the text, collects
 * a replacement for every field node whose kind and written form both match, and splices them in
 * one go. The formula is only handed to the parser, and the output parameter is assigned only when
 * the result is true.
 */
#include "formula/renamers/FieldReferenceRenaming.h"

#include "formula/parser/FLTovrinParser.h"
#include "formula/renamers/FormulaTextSplice.h"
#include "formula/renamers/ParseTreeWalk.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaServices.h"
#include "platform/nls/CaseFolding.h"

#include <vector>

bool RenameFieldReferences(FLFormulaInterface* environment, RDFieldDefinitionInterface* formula,
    const CString& text, uint32_t syntax, const CString& oldName, const CString& newName, int32_t kind,
    CString& rewritten)
{
    CString oldForm;
    CString newForm;
    if (oldName == newName || text.IsEmpty() || !FieldReferenceForms(kind, oldName, newName, oldForm, newForm))
        return false;
    FLFormulaParser parser(environment);
    FLNodePtr tree;
    if (!parser.init() || parser.parseText(text, syntax, formula, tree) != 0) {
        ClearCurrentError();
        return false;
    }
    const int32_t formLength = oldForm.GetLength();
    std::vector<FLTextReplacement> replacements;
    const uint32_t status = WalkParseTree(tree.get(), [&](FLParseTreeNode& node) {
        // True leads the walk on to the children; a field node answers false below, which ends its
        // branch.
        if (node.getKind() != NK_Field)
            return true;
        const RDFieldDefinitionInterface* field = node.getField();
        const bool ofKind = field && field->getFieldKind() == kind;
        // A reference names its field in full, or for a table alias begins
        // with the table's part.
        const int32_t start = static_cast<int32_t>(node.getStart());
        const int32_t spanLength = static_cast<int32_t>(node.getEnd() - node.getStart());
        // With an old form of 8 units, a database reference must span at least 9, as the field's
        // part follows the table's. Other kinds must span exactly 8, so a longer name that merely
        // begins like the old one is not touched.
        const bool whole = kind == RDFieldDefinitionInterface::DatabaseKind ? spanLength > formLength
                                                                            : spanLength == formLength;
        // The range covers only the old form, so the rest of a database reference keeps its
        // spelling.
        if (ofKind && whole && NamesEqualIgnoringCase(text.Mid(start, formLength).view(), oldForm.view()))
            replacements.push_back({node.getStart(), node.getStart() + static_cast<uint32_t>(formLength), newForm});
        return false;
    });
    if (status != 0) {
        ClearCurrentError();
        return false;
    }
    if (replacements.empty())
        return false;
    CString result = SpliceFormulaText(text, std::move(replacements));
    // The match ignores case, so a reference may already be spelled like the new form; replacing
    // it then changes nothing.
    if (result == text)
        return false;
    rewritten = result;
    return true;
}
