// The function tree's part for the functions of the user function
// libraries: one folder per library under "Additional Functions", one leaf
// per function, in the order the user function manager gives them.
#include "designer/formula/VFuncItemSource.h"

#include "formula/userfunctions/FLUserFunctionManager.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/formulas/RDReportFormulaInterface.h"

namespace {

// The file a library is loaded from.
constexpr const char16_t* funcItemSourceLibrarySuffix = u".so";
// Library files are named with this prefix, which their folders leave out.
constexpr int funcItemSourceLibraryPrefixLength = 3;

bool funcItemSourceIsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// A call template is the return type, the name and the argument types in
// parentheses ("String Array SizedStrings (Number, Number, Number)"); its
// call is what follows the return type: the name, then the argument list.
struct FuncItemSourceCall {
    CString name;
    CString caption;
    int32_t argumentCount = 0;
};

bool funcItemSourceCallOf(const CString& callTemplate, FuncItemSourceCall& call)
{
    const int open = callTemplate.Find(u'(');
    if (open <= 0)
        return false;
    int end = open;
    while (end > 0 && funcItemSourceIsBlank(callTemplate[end - 1]))
        --end;
    int start = end;
    while (start > 0 && !funcItemSourceIsBlank(callTemplate[start - 1]))
        --start;
    if (start == end)
        return false;
    call.name = callTemplate.Mid(start, end - start);
    call.caption = callTemplate.Mid(start);
    call.caption.TrimRight();
    const int close = callTemplate.Find(u')', open);
    CString arguments = callTemplate.Mid(open + 1, (close < 0 ? callTemplate.GetLength() : close) - open - 1);
    arguments.TrimLeft();
    arguments.TrimRight();
    call.argumentCount = 0;
    if (!arguments.IsEmpty()) {
        call.argumentCount = 1;
        for (int i = 0; i < arguments.GetLength(); ++i)
            call.argumentCount += arguments[i] == u',' ? 1 : 0;
    }
    return true;
}

// The call inserted with the caret at the first argument and room for the
// others; a function without arguments is inserted with the caret after it.
CString funcItemSourceInsertedCall(const FuncItemSourceCall& call)
{
    if (call.argumentCount == 0)
        return call.name + u" ()!";
    CString text = call.name + u" (!";
    for (int32_t i = 1; i < call.argumentCount; ++i)
        text += u", ";
    return text + u")";
}

CString funcItemSourceLibraryCaption(const CString& library)
{
    const CString shown = library.GetLength() > funcItemSourceLibraryPrefixLength
                              ? library.Mid(funcItemSourceLibraryPrefixLength)
                              : library;
    return shown + u" (" + library + funcItemSourceLibrarySuffix + u")";
}

FLUserFunctionManager* funcItemSourceUserFunctions(RDFieldManagerInterface* fields)
{
    RDReportDefinition* definition = fields ? fields->getReportDefinition() : nullptr;
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    RDReportFormulaInterface* formulas = document ? document->getFormulaInterface() : nullptr;
    return formulas ? formulas->getUserFunctionManager() : nullptr;
}

} // namespace

uint32_t VFuncItemSource::addUserFunctionPart()
{
    FLUserFunctionManager* manager = funcItemSourceUserFunctions(m_fieldManager);
    const uint16_t count = manager ? manager->getNUserFunctions() : 0;
    if (count == 0)
        return 0;
    CSString caption;
    (void)caption.formatResource(UserFunctionsCaption);
    if (const uint32_t status = addItem(1, CString(caption.GetString()), CString(), false, IconImage, 0, CString()))
        return status;
    CString previousLibrary;
    bool first = true;
    for (uint16_t index = 0; index < count; ++index) {
        FuncItemSourceCall call;
        if (!funcItemSourceCallOf(manager->getUserFunctionTemplate(index), call))
            continue;
        const CString library = manager->getUserFunctionModuleName(index);
        if (first || library != previousLibrary) {
            if (const uint32_t status =
                    addItem(2, funcItemSourceLibraryCaption(library), CString(), false, IconImage, 0, CString()))
                return status;
            previousLibrary = library;
            first = false;
        }
        if (const uint32_t status = addItem(3, call.caption, funcItemSourceInsertedCall(call), true, -1, 0, CString()))
            return status;
        appendUserName(call.name);
    }
    return 0;
}
