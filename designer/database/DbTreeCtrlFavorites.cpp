// Favorites and item editing in the explorer tree: saving a connection as a
// favorite, renaming and deleting favorites and repository items, and the
// properties of an item.
#include "designer/database/DbTreeCtrl.h"

#include "database/explorer/DbItem.h"
#include "database/explorer/PersistentConnection.h"
#include "designer/database/DbPropertyText.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/strings/CSString.h"
#include "platform/user/MessageBox.h"
#include "report/repository/RepositoryComponent.h"

#include <memory>

namespace {

constexpr uint32_t FavoritesDatabaseTypeId = 22815;
constexpr uint32_t FavoritesConfirmDeleteId = 22820;
constexpr uint32_t FavoritesConfirmDeleteCaptionId = 22821;
// What the properties show in place of a secret's value.
constexpr const char16_t* FavoritesMaskedValue = u"********";

// One runner serves all tree controls of the process, since it lives in a function-local static.
// It starts empty, and while it is empty onProperties shows nothing.
DbTreeCtrl::PropertiesRunner& favoritesPropertiesRunner()
{
    static DbTreeCtrl::PropertiesRunner runner;
    return runner;
}

CString favoritesLoaded(uint32_t id)
{
    CSString text;
    return text.loadStringSafe(id) ? CString(text) : CString();
}

// Null when the item's session does not offer the repository interface; callers test for that and
// skip the repository call.
ComPtr<IRepositoryHandle> favoritesRepositoryOf(const DbItem& item)
{
    return ComPtr<IRepositoryHandle>::query(item.getSession(), IID_IRepositoryHandle);
}

} // namespace

DbTreeCtrl::PropertiesRunner DbTreeCtrl::setPropertiesRunner(PropertiesRunner runner)
{
    // The old runner is handed back so that a caller can restore it with a second call.
    PropertiesRunner previous = std::move(favoritesPropertiesRunner());
    favoritesPropertiesRunner() = std::move(runner);
    return previous;
}

bool DbTreeCtrl::canAddToFavorites() const
{
    const DbItem* target = getDbItem(m_targetItem);
    if (!target || (target->getKind() != DbItem::SavedConnectionKind && target->getKind() != DbItem::MetadataQueryKind) ||
        target->isFavorite())
        return false;
    // Driver names are compared without regard to case, so LMDB_QUERY.DLL is refused too.
    // Repository commands carry the first of these names, so this test refuses them although they
    // are of the saved connection kind.
    const CString& dll = target->getDatabaseDllName();
    return dll.CompareNoCase(u"lmdb_query.dll") != 0 && dll.CompareNoCase(u"lmdb_dictionary.dll") != 0 &&
        !isLensviewDriver(target);
}

void DbTreeCtrl::onAddToFavorites()
{
    if (DbItem* target = getDbItem(m_targetItem))
        PersistentConnection::addToFavorites(target);
}

void DbTreeCtrl::addSelectedToFavorites()
{
    for (HTREEITEM each : selectedItems()) {
        DbItem* item = getDbItem(each);
        if (item && (item->getKind() == DbItem::SavedConnectionKind || item->getKind() == DbItem::MetadataQueryKind))
            PersistentConnection::addToFavorites(item);
    }
}

void DbTreeCtrl::onRenameFavorite()
{
    // This just starts the in-place edit; the new name arrives later in onEndLabelEdit.
    if (m_targetItem)
        EditLabel(m_targetItem);
}

void DbTreeCtrl::onRenameRepositoryItem()
{
    if (m_targetItem)
        EditLabel(m_targetItem);
}

BOOL DbTreeCtrl::onEndLabelEdit(HTREEITEM item, CString text)
{
    DbItem* node = getDbItem(item);
    if (!node)
        return FALSE;
    // Both rename commands end here, so the node itself decides where the name goes: a favorite to
    // the saved favorites, anything else to the repository.
    const bool kept = node->isFavorite() ? renameFavorite(item, text) : renameRepositoryItem(*node, text);
    return kept ? TRUE : FALSE;
}

bool DbTreeCtrl::renameFavorite(HTREEITEM item, const CString& text)
{
    DbItem* node = getDbItem(item);
    if (!node || text.IsEmpty())
        return false;
    // A copy, taken before setName, because it is needed twice: to tell the store which favorite
    // is meant, and to put the node back when the store refuses the new name.
    const CString oldName = node->getName();
    node->setName(text);
    if (!PersistentConnection::renameFavorite(node, oldName)) {
        node->setName(oldName);
        return false;
    }
    return true;
}

bool DbTreeCtrl::renameRepositoryItem(DbItem& item, const CString& text)
{
    if (text.IsEmpty())
        return false;
    item.setName(text);
    if (const ComPtr<IRepositoryHandle> repository = favoritesRepositoryOf(item))
        repository->renameObject(item.getUri(), text);
    return true;
}

void DbTreeCtrl::onDeleteFavorite()
{
    if (m_targetItem)
        deleteFavorite();
}

void DbTreeCtrl::deleteFavorite()
{
    DbItem* target = getDbItem(m_targetItem);
    if (!target)
        return;
    PersistentConnection::removeFavorite(target);
    removeTargetItem();
}

void DbTreeCtrl::onDeleteRepositoryItem()
{
    DbItem* target = getDbItem(m_targetItem);
    if (!target)
        return;
    CString question = favoritesLoaded(FavoritesConfirmDeleteId);
    // The name goes in as plain text, not through a format call, so a percent sign in it stays as
    // it is. A question "Delete %1s?" for Orders would read "Delete Orders?".
    question.Replace(u"%1s", target->getName());
    const CString caption = favoritesLoaded(FavoritesConfirmDeleteCaptionId);
    // The second button, No, is the default, so a stray Enter deletes nothing.
    if (MessageBoxW(m_hWnd, question.GetString(), caption.GetString(),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // A failed delete on the server still takes the node away.
    if (const ComPtr<IRepositoryHandle> repository = favoritesRepositoryOf(*target))
        repository->deleteObject(target->getUri());
    removeTargetItem();
}

void DbTreeCtrl::onProperties()
{
    const DbItem* target = getDbItem(m_targetItem);
    if (!target)
        return;
    // A scratch item that carries the rows to the runner. It is destroyed when this method
    // returns, so a runner must not keep the reference.
    auto shown = std::make_unique<DbItem>(DbItem::TemporaryKind);
    const ComPtr<IQEConnection> connection = connectionOf(*target);
    ComPtr<IQECollection> bag;
    if (connection && SUCCEEDED(connection->getLogonProperties(bag.out())) && bag) {
        BSTR type = nullptr;
        shown->setProperty(favoritesLoaded(FavoritesDatabaseTypeId),
            SUCCEEDED(connection->getServerType(&type)) ? TakeBstrText(type) : CString());
        // The collection is not asked for its size: the index runs up until getItem answers
        // DISP_E_BADINDEX. With three properties, 0 to 2 are read and index 3 ends the loop.
        for (LONG index = 0;; ++index) {
            VARIANT key;
            VariantInit(&key);
            key.vt = VT_I4;
            key.lVal = index;
            ComPtr<IDispatch> entry;
            if (bag->getItem(key, entry.out()) == DISP_E_BADINDEX)
                break;
            const auto property = ComPtr<IQEProperty>::query(entry.get(), IID_IQEProperty);
            if (!property)
                continue;
            BSTR text = nullptr;
            // The description is the preferred label; the property's name stands in when the
            // description is empty or can't be read.
            CString name = SUCCEEDED(property->getDescription(&text)) ? TakeBstrText(text) : CString();
            if (name.IsEmpty())
                name = SUCCEEDED(property->getName(&text)) ? TakeBstrText(text) : CString();
            // The starting 0 would read as "not secret". The test below therefore looks at the
            // call's result first and masks the value when the attributes can't be read.
            LONG attributes = 0;
            // A secret's text never leaves the connection.
            const bool secret = FAILED(property->getAttributes(&attributes)) || (attributes & QEPropertySecret);
            shown->setProperty(name, secret ? CString(FavoritesMaskedValue) : PropertyValueText(*property));
        }
    } else {
        // Reached with no connection or when its logon properties can't be had; the text the item
        // builds itself is shown then.
        shown->setPropertyString(target->buildFullProperties(true));
    }
    if (const PropertiesRunner& runner = favoritesPropertiesRunner())
        runner(this, *shown);
}
