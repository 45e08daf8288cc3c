/*
 * Links the host's automation objects to the subreport dialogs. RegisterSubreportExperts installs
 * both callbacks; the one for the sheet sorts the host's VARIANT into paths or designers, gives
 * them to the page model before the sheet runs, and collects the user's choice afterwards. Each
 * designer entry carries a closure that keeps its COM object alive and, when called, saves the
 * report through IDispatch by member name.
 */
#include "designer/experts/SubreportExperts.h"

#include "designer/experts/VInsertSubreportSheet.h"
#include "designer/experts/VSubreportLinkDialog.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VDesignerHost.h"
#include "platform/com/Bstr.h"
#include "platform/com/IDispatch.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/windows/CWnd.h"
#include "report/objects/RDSubreportObject.h"

#include <memory>

namespace {

// The member's id on `object`; false when it has none.
bool subreportHostMember(IDispatch* object, const char16_t* name, DISPID& id)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    return object && SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
}

// A property of `object` read into `value` (cleared first).
bool subreportHostProperty(IDispatch* object, const char16_t* name, VARIANT& value)
{
    // Done before anything can fail, so callers may pass the value to VariantClear whatever is
    // returned. It does not release earlier contents.
    VariantInit(&value);
    DISPID id = 0;
    DISPPARAMS none;
    return subreportHostMember(object, name, id)
        && SUCCEEDED(object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr));
}

// Asks the designer object for its designer, and that to save its report.
bool subreportHostSave(IDispatch* object, const CString& path)
{
    VARIANT designer;
    if (!subreportHostProperty(object, u"Designer", designer) || designer.vt != VT_DISPATCH) {
        (void)VariantClear(&designer);
        return false;
    }
    DISPID id = 0;
    bool saved = false;
    if (subreportHostMember(designer.pdispVal, u"SaveReport", id)) {
        VARIANT argument;
        VariantInit(&argument);
        argument.vt = VT_BSTR;
        argument.bstrVal = SysAllocString(path.GetString());
        DISPPARAMS parameters;
        parameters.rgvarg = &argument;
        parameters.cArgs = 1;
        // A null string means the allocation failed, and the call is then skipped. The designer
        // pointer is borrowed from the variant, which must stay uncleared until Invoke returns.
        saved = argument.bstrVal
            && SUCCEEDED(designer.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                nullptr));
        (void)VariantClear(&argument);
    }
    (void)VariantClear(&designer);
    // True means that the call itself succeeded; no result of SaveReport is requested.
    return saved;
}

} // namespace

void SubreportSourcesFromVariant(const VARIANT& argument, std::vector<InsertSubreportDesigner>& designers,
    std::vector<CString>& paths, bool& reports)
{
    designers.clear();
    paths.clear();
    reports = false;
    if (!(argument.vt & VT_ARRAY) || !argument.parray || SafeArrayGetDim(argument.parray) != 1)
        return;
    const VARTYPE type = static_cast<VARTYPE>(argument.vt & ~VT_ARRAY);
    LONG low = 0;
    LONG high = -1;
    if (FAILED(SafeArrayGetLBound(argument.parray, 1, &low)) || FAILED(SafeArrayGetUBound(argument.parray, 1, &high)))
        return;
    // Depends on the element type alone, so an empty array of strings still counts as reports.
    reports = type == VT_BSTR;
    // Both bounds are inclusive and the lower one need not be 0: bounds 1 and 3 give three
    // elements, 0 and -1 give none.
    for (LONG index = low; index <= high; ++index) {
        if (type == VT_BSTR) {
            BSTR path = nullptr;
            if (SUCCEEDED(SafeArrayGetElement(argument.parray, &index, &path)) && path)
                paths.emplace_back(path);
            // SafeArrayGetElement hands out a copy of the string, which has to be freed here; null
            // is allowed.
            SysFreeString(path);
        } else if (type == VT_DISPATCH) {
            IDispatch* object = nullptr;
            if (FAILED(SafeArrayGetElement(argument.parray, &index, &object)) || !object)
                continue;
            VARIANT name;
            if (subreportHostProperty(object, u"Name", name) && name.vt == VT_BSTR && name.bstrVal) {
                // This second reference belongs to the shared pointer, whose deleter releases it
                // when the last copy of the closure goes. The reference from SafeArrayGetElement
                // is given back at the end of the pass.
                object->AddRef();
                std::shared_ptr<IDispatch> held(object, [](IDispatch* kept) { kept->Release(); });
                designers.push_back({CString(name.bstrVal),
                    [held](const CString& path) { return subreportHostSave(held.get(), path); }});
            }
            (void)VariantClear(&name);
            object->Release();
        }
    }
}

int RunInsertSubreportSheet(HWND parent, RDReportDocument& document, const VARIANT& designers,
    InsertSubreportChoice& choice)
{
    // Reset first, so a cancelled sheet leaves nothing of an earlier choice behind.
    choice = InsertSubreportChoice();
    VInsertSubreportSheet sheet(parent ? CWnd::FromHandle(parent) : nullptr, document);
    std::vector<InsertSubreportDesigner> hostDesigners;
    std::vector<CString> paths;
    bool reports = false;
    SubreportSourcesFromVariant(designers, hostDesigners, paths, reports);
    if (reports)
        sheet.getPageModel().setProjectReports(std::move(paths));
    else
        sheet.getPageModel().setDesigners(std::move(hostDesigners));
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    choice.subreport = sheet.takeSubreport();
    choice.onDemand = sheet.isOnDemand();
    choice.linkCommand = sheet.takeLinkCommand();
    // OK without a subreport is reported as a cancel, so IDOK guarantees that choice.subreport is
    // set.
    return choice.subreport ? IDOK : IDCANCEL;
}

void RegisterSubreportExperts()
{
    VDesignerEditorFactory::instance().registerSubreportLinkDialog(
        [](HWND owner, RDReportDefinition& definition, RDSubreportObject& subreport, CSCommand*& command) {
            return RunSubreportLinkDialog(owner ? CWnd::FromHandle(owner) : nullptr, definition, &subreport,
                command);
        });
    VDesignerHost::instance().registerInsertSubreportSheet(RunInsertSubreportSheet);
}
