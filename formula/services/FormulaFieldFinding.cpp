// A field expression to its field, and the braced names of a text to
// theirs, through the field finder.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/finders/FLFieldFinder.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

// The caller's hold is emptied first, so nothing of an earlier search stays in it when this one
// fails. The text goes to the finder as it stands, and the syntax argument is not used.
uint32_t FormulaLanguageServices::findField(FLFormulaInterface* environment, const RDFieldManagerInterface* manager,
    const CString& text, uint32_t, FormulaFieldHold& field)
{
    field = FormulaFieldHold();
    FieldManagerFormulaInterface fields(manager);
    FLFormulaFieldFinder finder(environment ? environment : &fields);
    RDFieldDefinition* found = nullptr;
    const uint32_t status = finder.findFields(text, found);
    // The finder's hold becomes the caller's.
    field = FormulaFieldHold(found);
    // Released only after the caller's hold has been made, so that the field is held throughout.
    if (found)
        found->releaseHold();
    return status;
}

// The list is cleared at the start and again when memory runs out, so a failing call leaves it
// empty.
uint32_t FormulaLanguageServices::findFields(FLFormulaInterface* environment, const RDFieldManagerInterface* manager,
    const CString& text, uint32_t syntax, std::vector<FormulaFieldHold>& fields)
{
    fields.clear();
    std::vector<FormulaFieldName> names;
    try {
        if (const uint32_t status = ScanFormulaFieldNames(text, syntax, names).status)
            return ReportError(status);
        FieldManagerFormulaInterface own(manager);
        FLFormulaFieldFinder finder(environment ? environment : &own);
        for (const FormulaFieldName& name : names) {
            RDFieldDefinition* found = nullptr;
            // The scanned name comes without its braces; they are put back because the finder
            // takes a field expression.
            const uint32_t status = finder.findFields(CString(u"{") + name.name + u"}", found);
            // The finder's hold becomes the list's.
            FormulaFieldHold held(found);
            if (found)
                found->releaseHold();
            // Lack of memory must be told apart from an unknown name, which is merely skipped
            // below; otherwise a shortened list would pass for a complete one.
            if (status == Status::MemoryFull) {
                fields.clear();
                return status;
            }
            if (status || !found) {
                // The skipped name must not leave its error behind as the current one, since the
                // call can still succeed.
                ClearCurrentError();
                continue;
            }
            // Fields are compared by identity, not by name: a text naming {T.a}, {T.b} and {T.a}
            // again gives two holds.
            const auto same = [&held](const FormulaFieldHold& other) { return other.get() == held.get(); };
            if (std::none_of(fields.begin(), fields.end(), same))
                fields.push_back(held);
        }
    } catch (const std::bad_alloc&) {
        fields.clear();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
