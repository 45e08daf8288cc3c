#pragma once
// The rename of field references through the parse tree, for the formula
// language's answer to FormulaServices::renameFieldReferences: the text is
// parsed, and only the field references in it are rewritten, so that a
// string literal or a comment holding the same braced name stays as
// written, and so does every other character of the text.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FLFormulaInterface;
class RDFieldDefinitionInterface;

// Rewrites, in `text` of `syntax` parsed in `environment` as the text of
// `formula` (may be null), every field reference of `kind` written in the
// old form of FieldReferenceForms (ignoring case): a formula, parameter,
// running total or SQL expression reference as a whole, the table part
// of a database field's name for kind 0. True, with the whole new text in
// `rewritten`, when something was rewritten; false for equal names, kinds
// without a form, texts without such a reference and texts that do not
// parse (left as they are; the parse error is not kept).
bool RenameFieldReferences(FLFormulaInterface* environment, RDFieldDefinitionInterface* formula,
    const CString& text, uint32_t syntax, const CString& oldName, const CString& newName, int32_t kind,
    CString& rewritten);
