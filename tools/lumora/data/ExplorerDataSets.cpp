/*
 * Hands named data sets over in the form of a two-column array and builds the explorer folders
 * that show them. The constructor of ExplorerDataSets sets the array as the shared handed-over
 * list, and its destructor clears that list. AddHandedOverDataSets only asks whether a list is
 * there and leaves the filling to the tree, so the ExplorerDataSets object has to be alive while
 * the folders are built.
 */
#include "tools/lumora/data/ExplorerDataSets.h"

#include "database/devenv/HandedOverDataSets.h"
#include "database/explorer/DbItem.h"
#include "designer/database/DbTreeCtrl.h"
#include "platform/com/ComObject.h"
#include "platform/com/IDispatch.h"
#include "platform/com/SafeArray.h"

#include <memory>

namespace {

// A data set as the explorer meets it here: an object it only keeps.
class StandInDataSet final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    // The object offers no type information, and the methods below refuse every name and every
    // call.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    // Private, so that outside code cannot delete the object or put it on the stack; it is meant
    // to end through its reference count.
    ~StandInDataSet() override = default;
};

void dataSetPutCell(SAFEARRAY* array, LONG row, LONG column, VARIANT& cell)
{
    const LONG at[2] = {row, column};
    (void)SafeArrayPutElement(array, at, &cell);
    // SafeArrayPutElement stores a copy, with its own string or its own reference to the object.
    // The caller's cell is therefore released here and is empty again for the next value.
    VariantClear(&cell);
}

std::unique_ptr<DbItem> dataSetFolder(const char16_t* name, int32_t kind)
{
    auto folder = std::make_unique<DbItem>(kind);
    folder->setName(name);
    folder->setImage(DbTreeCtrl::FolderImage);
    return folder;
}

DbItem& dataSetProjectFolder(DbItem& parent, const char16_t* name)
{
    std::unique_ptr<DbItem> folder = dataSetFolder(name, DbItem::FolderKind);
    DbItem& added = *folder;
    parent.addChild(std::move(folder), false);
    return added;
}

} // namespace

ExplorerDataSets::ExplorerDataSets(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    // One row for each data set, with its name in column 0 and its object in column 1, both
    // counted from 0. Three names make an array of 3 by 2.
    const SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(names.size()), 0}, {2, 0}};
    VARIANT list;
    VariantInit(&list);
    list.vt = VT_ARRAY | VT_VARIANT;
    list.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (!list.parray)
        return;
    for (size_t row = 0; row < names.size(); ++row) {
        VARIANT cell;
        VariantInit(&cell);
        cell.vt = VT_BSTR;
        cell.bstrVal = SysAllocString(CString::FromUtf8(names[row]).GetString());
        dataSetPutCell(list.parray, static_cast<LONG>(row), 0, cell);
        cell.vt = VT_DISPATCH;
        cell.pdispVal = new StandInDataSet();
        dataSetPutCell(list.parray, static_cast<LONG>(row), 1, cell);
    }
    (void)SetHandedOverDataSets(&list);
    VariantClear(&list);
}

ExplorerDataSets::~ExplorerDataSets()
{
    (void)SetHandedOverDataSets(nullptr);
}

void AddHandedOverDataSets(DbTreeCtrl& tree, DbItem& root)
{
    VARIANT handedOver;
    if (FAILED(CopyHandedOverDataSets(&handedOver)))
        return;
    const bool given = handedOver.vt != VT_EMPTY;
    // The copy served only to see whether a list exists, and is released before either way out.
    VariantClear(&handedOver);
    if (!given)
        return;
    // "Project Data" leads the top folders, as the tree builds them.
    std::unique_ptr<DbItem> made = dataSetFolder(u"Project Data", DbItem::ProjectDataKind);
    DbItem& project = *made;
    // `made` is null after this, so the folder is reached through `project`, taken before the
    // move.
    root.insertFirstChild(std::move(made));
    project.setExpanded(true);
    DbItem& dataSets = dataSetProjectFolder(project, u"ADO.NET DataSets");
    tree.fillDotNetSources(dataSets, 1);
    if (dataSets.getChildCount() == 0)
        tree.addPlaceholder(dataSets);
    dataSets.setExpanded(true);
    tree.addPlaceholder(dataSetProjectFolder(project, u".NET Objects"));
}
