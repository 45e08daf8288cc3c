// A connection's contents in the explorer tree: its stored properties, its
// "Add Command" test, the fetch options and its tables by category.
#include "designer/database/DbTreeCtrl.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/explorer/DbItem.h"
#include "database/explorer/PersistentConnection.h"
#include "designer/database/DbPropertyText.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

#include <array>
#include <memory>

namespace {

constexpr const char16_t* ContentsDatabaseDllProperty = u"Database DLL";
constexpr int32_t ContentsQualifierCategory = 8;

struct ContentsTableCategory {
    const char16_t* folder;
    int32_t itemImage;
};

// ContentsCategories 1 to 8, by table type; a qualifier is category 8.
constexpr std::array<ContentsTableCategory, 8> ContentsCategories = {{
    {u"Tables", DbTreeCtrl::TableImage},
    {u"Views", DbTreeCtrl::TableImage},
    {u"System Tables", DbTreeCtrl::TableImage},
    {u"Synonyms", DbTreeCtrl::TableImage},
    {u"Stored Procedures", DbTreeCtrl::ProcedureImage},
    {u"Alias", DbTreeCtrl::TableImage},
    {u"Rowset Tables", DbTreeCtrl::ProcedureImage},
    {u"Qualifiers", DbTreeCtrl::CategoryImage},
}};

VARIANT contentsIndexKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

ComPtr<IQEConnection> contentsConnectionBehind(const DbItem& item)
{
    ComPtr<IQEConnection> connection;
    const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(item.getInfo());
    if (!info || FAILED(info->getConnection(connection.out())))
        connection.reset();
    return connection;
}

// 1 to 7 for a table by its type, 8 for a qualifier, 0 for anything else.
int32_t contentsCategoryOf(IQEDriverInfo& info)
{
    LONG type = -1;
    if (FAILED(info.getInfoType(&type)))
        return 0;
    if (type == QEInfoQualifier)
        return ContentsQualifierCategory;
    if (type != QEInfoTable)
        return 0;
    ComPtr<IQETable> table;
    LONG kind = 0;
    if (FAILED(info.getTable(table.out())) || !table || FAILED(table->getKind(&kind)))
        return 0;
    return kind >= 1 && kind <= 7 ? static_cast<int32_t>(kind) : 0;
}

} // namespace

void DbTreeCtrl::fillItemFromConnection(DbItem& item, bool addToHistory)
{
    if (const ComPtr<IQEConnection> connection = contentsConnectionBehind(item)) {
        CString text;
        ComPtr<IQECollection> bag;
        if (SUCCEEDED(connection->getLogonProperties(bag.out())) && bag) {
            for (LONG index = 0;; ++index) {
                const VARIANT key = contentsIndexKey(index);
                ComPtr<IDispatch> entry;
                if (bag->getItem(key, entry.out()) == DISP_E_BADINDEX)
                    break;
                const auto property = ComPtr<IQEProperty>::query(entry.get(), IID_IQEProperty);
                if (!property)
                    continue;
                BSTR name = nullptr;
                const CString propertyName = SUCCEEDED(property->getName(&name)) ? TakeBstrText(name) : CString();
                LONG attributes = 0;
                // A secret's value is never kept.
                const bool secret = FAILED(property->getAttributes(&attributes)) || (attributes & QEPropertySecret);
                text += propertyName + u"=" + (secret ? CString() : DbItem::quoteValue(PropertyStoredValueText(*property)));
                text += u";";
            }
        }
        BSTR driver = nullptr;
        const CString dll = SUCCEEDED(connection->getDriverName(&driver)) ? TakeBstrText(driver) : CString();
        text += CString(ContentsDatabaseDllProperty) + u"=" + DbItem::quoteValue(dll) + u";";
        item.setPropertyString(text);
        item.setDatabaseDllName(dll);
    }
    if (!addToHistory)
        return;
    const CString& dll = item.getDatabaseDllName();
    if (dll.CompareNoCase(u"lmdb_query.dll") == 0 || dll.CompareNoCase(u"lmdb_dictionary.dll") == 0 ||
        isLensviewDriver(&item))
        return;
    PersistentConnection::addToHistory(&item);
}

bool DbTreeCtrl::canExecuteCommand(DbItem& item)
{
    if (item.getKind() != DbItem::SavedConnectionKind)
        return false;
    const ComPtr<IQEConnection> connection = contentsConnectionBehind(item);
    ComPtr<IQECollection> bag;
    if (!connection || FAILED(connection->getLogonProperties(bag.out())) || !bag)
        return false;
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(u"Can Execute Command");
    ComPtr<IDispatch> entry;
    const HRESULT found = bag->getItem(key, entry.out());
    VariantClear(&key);
    const auto property = ComPtr<IQEProperty>::query(entry.get(), IID_IQEProperty);
    if (FAILED(found) || !property)
        return false;
    VARIANT value;
    VariantInit(&value);
    VARIANT flag;
    VariantInit(&flag);
    const bool can = SUCCEEDED(property->getValue(&value)) &&
        SUCCEEDED(VariantChangeType(&flag, &value, 0, VT_BOOL)) && flag.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    VariantClear(&flag);
    return can;
}

void DbTreeCtrl::prepareTableListing()
{
    const ComPtr<IQEConnectionManager>& manager = GetExplorerItemCache().manager;
    ComPtr<IQEFetchOptions> options;
    const DBManagerOptions* database = DBManagerOptions::getInstance();
    if (!manager || !database || FAILED(manager->getFetchOptions(options.out())) || !options)
        return;
    const TableFetchOptions& fetch = database->tableFetchOptions;
    LONG includes = 0;
    if (fetch.includeBaseTable)
        includes |= QEFetchBaseTables;
    if (fetch.includeView)
        includes |= QEFetchViews;
    if (fetch.includeSystemTable)
        includes |= QEFetchSystemTables;
    if (fetch.includeSynonym)
        includes |= QEFetchSynonyms;
    if (fetch.includeStoredProcedure)
        includes |= QEFetchStoredProcedures;
    options->setIncludes(includes);
    options->setSynonymsAndAliases(fetch.includeSynonym || fetch.includeAlias ? VARIANT_TRUE : VARIANT_FALSE);
    options->setMaximumTables(fetch.nTablesMax);
    options->setTableNamePattern(fetch.tableNameLike);
    options->setOwnerNamePattern(fetch.ownerNameLike);
}

void DbTreeCtrl::listTables(DbItem& item, IQECollection* children)
{
    LONG count = 0;
    if (!children || FAILED(children->getCount(&count)))
        return;
    std::vector<ComPtr<IQEDriverInfo>> objects;
    std::vector<int32_t> categories;
    for (LONG i = 0; i < count; ++i) {
        const VARIANT key = contentsIndexKey(i);
        ComPtr<IDispatch> entry;
        if (FAILED(children->getItem(key, entry.out())))
            continue;
        auto info = ComPtr<IQEDriverInfo>::query(entry.get(), IID_IQEDriverInfo);
        if (!info)
            continue;
        categories.push_back(contentsCategoryOf(*info));
        objects.push_back(std::move(info));
    }
    bool oneCategory = true;
    for (int32_t category : categories)
        oneCategory = oneCategory && category == categories.front();
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    const bool sorted = options && options->sortTableNames;
    const bool byDescription = options && options->displayDBFieldBy == 1;

    std::array<std::unique_ptr<DbItem>, ContentsCategories.size()> folders;
    for (size_t i = 0; i < objects.size(); ++i) {
        const int32_t category = categories[i];
        if (category == 0)
            continue;
        const ContentsTableCategory& row = ContentsCategories[static_cast<size_t>(category - 1)];
        auto child = std::make_unique<DbItem>(objects[i].get());
        child->setImage(row.itemImage);
        // A table the report already has shows so as it is listed.
        child->setOpen(isReportTable(*child));
        if (oneCategory) {
            item.addChild(std::move(child), sorted, byDescription);
            continue;
        }
        std::unique_ptr<DbItem>& folder = folders[static_cast<size_t>(category - 1)];
        if (!folder) {
            folder = std::make_unique<DbItem>(category == ContentsQualifierCategory ? DbItem::QualifierKind
                                                                           : DbItem::CategoryKind);
            folder->setName(row.folder);
            folder->setImage(CategoryImage);
        }
        folder->addChild(std::move(child), sorted, byDescription);
    }
    for (std::unique_ptr<DbItem>& folder : folders)
        if (folder)
            item.addChild(std::move(folder), false);
}
