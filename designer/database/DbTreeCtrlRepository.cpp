// The explorer's repository branch: the server node of the repository
// session under the repository root, and under each repository folder its
// subfolders and report commands. Every failure of the repository client
// ends quietly; what was made before stays.
#include "designer/database/DbTreeCtrl.h"

#include "database/explorer/DbItem.h"
#include "report/repository/RepositoryServices.h"
#include "report/repository/RepositorySession.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t RepositoryConnectionImage = 22744;
constexpr const char16_t* RepositoryFolderProgId = u"Lexaran.Folder";
constexpr const char16_t* RepositoryCommandProgId = u"Lexaran.MetaData.ReportCommand";
constexpr const char16_t* RepositoryProgIdCriterion = u"SI_PROGID";
constexpr const char16_t* RepositoryCustomFunctionFolder = u"Default folder for custom functions";
constexpr const char16_t* RepositoryCommandDriver = u"lmdb_query.dll";
// A folder's result is read for at most this many objects.
constexpr int32_t MaximumRepositoryChildren = 100000;

ComPtr<IRepositorySession> repositorySession()
{
    ComPtr<IRepositorySession> session;
    // A failed call may have left something in the pointer, so it is cleared; for callers, null
    // means that there is no session.
    if (FAILED(GetRepositorySession(session.out(), 0)))
        session.reset();
    return session;
}

bool repositoryProgIdIs(IRepositoryInfoObject* object, const char16_t* progId)
{
    CString found;
    return object && SUCCEEDED(object->getProgId(found)) && found == progId;
}

DbItem* repositoryAppend(DbItem& parent, std::unique_ptr<DbItem> child)
{
    // Taken before the move, which empties child. The item belongs to parent, and the returned
    // pointer holds just as long as parent keeps it.
    DbItem* added = child.get();
    parent.addChild(std::move(child), false);
    return added;
}

} // namespace

bool DbTreeCtrl::fillRepositoryRoot(DbItem& root)
{
    const ComPtr<IRepositorySession> session = repositorySession();
    if (!session)
        return false;
    CString serverText;
    if (FAILED(session->getServerText(serverText)))
        return false;
    ComPtr<IRepositoryServer> server;
    if (FAILED(CreateRepositoryServer(server.out())) || !server)
        return false;
    CString displayName;
    if (FAILED(server->initialise(serverText)) || FAILED(server->getDisplayName(session.get(), displayName)))
        return false;
    // No node is made until the server has answered all the calls above, so a failure leaves root
    // as it was. The session given here is handed down: folder and command items take it from
    // their parent.
    auto node = std::make_unique<DbItem>(serverText, session.get());
    node->setKind(DbItem::RepositoryFolderKind);
    node->setName(displayName);
    node->setImage(RepositoryConnectionImage);
    repositoryAppend(root, std::move(node));
    return true;
}

bool DbTreeCtrl::fillRepositoryFolder(DbItem& folder)
{
    const ComPtr<IRepositorySession> session = repositorySession();
    if (!session)
        return false;
    ComPtr<IRepositoryCriteria> criteria;
    if (FAILED(CreateRepositoryCriteria(criteria.out())) || !criteria)
        return false;
    // One query asks for folders and commands together, with the two ProgIDs joined by a comma.
    const CString progIds = CString(RepositoryFolderProgId) + u"," + RepositoryCommandProgId;
    if (FAILED(criteria->putCriterion(RepositoryProgIdCriterion, progIds)))
        return false;
    ComPtr<IRepositoryInfoObjects> children;
    if (FAILED(session->queryChildren(folder.getUri(), criteria.get(), 0, 0, children.out())) || !children)
        return false;
    int32_t count = 0;
    if (FAILED(children->getCount(count)))
        return false;
    bool made = false;
    // A count of 250 reads all 250 objects, while one of 150000 stops after 100000. A zero or
    // negative count makes nothing.
    for (int32_t index = 0; index < std::min(count, MaximumRepositoryChildren); ++index) {
        ComPtr<IRepositoryInfoObject> object;
        // An object that can't be fetched ends the listing, and what was made so far counts. One
        // whose ProgID can't be read is just skipped.
        if (FAILED(children->getItem(index, object.out())) || !object)
            return made;
        CString progId;
        if (FAILED(object->getProgId(progId)))
            continue;
        // The call must stand to the left of the ||. The other way round, a true made would skip
        // the call, and nothing more would be created after the first item.
        if (progId == RepositoryFolderProgId)
            made = createRepositoryFolderItem(object.get(), folder) || made;
        else if (progId == RepositoryCommandProgId)
            made = createRepositoryCommandItem(object.get(), folder) || made;
    }
    return made;
}

DbItem* DbTreeCtrl::createRepositoryFolderItem(IRepositoryInfoObject* object, DbItem& parent)
{
    // The ProgID is tested here as well, so the method can be given any object; a null one yields
    // no item.
    if (!repositoryProgIdIs(object, RepositoryFolderProgId))
        return nullptr;
    CString uri;
    CString name;
    // A folder needs a URI, by which fillRepositoryFolder asks for its children, and a name to
    // show.
    if (FAILED(object->getUri(uri)) || FAILED(object->getName(name)) || uri.IsEmpty() || name.IsEmpty())
        return nullptr;
    if (name == RepositoryCustomFunctionFolder)
        return nullptr;
    auto item = std::make_unique<DbItem>(uri, parent.getSession());
    item->setKind(DbItem::RepositoryFolderKind);
    item->setName(name);
    item->setImage(FolderImage);
    return repositoryAppend(parent, std::move(item));
}

DbItem* DbTreeCtrl::createRepositoryCommandItem(IRepositoryInfoObject* object, DbItem& parent)
{
    if (!repositoryProgIdIs(object, RepositoryCommandProgId))
        return nullptr;
    CString uri;
    CString name;
    CString author;
    CString description;
    // A failure to read any of the four texts drops the command; texts that are merely empty are
    // accepted.
    if (FAILED(object->getUri(uri)) || FAILED(object->getName(name)) || FAILED(object->getAuthor(author))
        || FAILED(object->getDescription(description)))
        return nullptr;
    auto item = std::make_unique<DbItem>(uri, parent.getSession());
    item->addProperty(u"Repository URI", uri);
    item->addProperty(u"Repository Object Name", name);
    item->addProperty(u"Author", author);
    item->addProperty(u"Description", description);
    item->addProperty(u"Database DLL", RepositoryCommandDriver);
    // This driver name makes canAddToFavorites refuse the item, though its kind alone would
    // qualify.
    item->setDatabaseDllName(RepositoryCommandDriver);
    item->setName(name);
    // With this kind, createCommand accepts the item as the connection for a new command.
    item->setKind(DbItem::SavedConnectionKind);
    item->setImage(RepositoryConnectionImage);
    // No child is added here; the flag just says that the node has some.
    item->setHasChildren(true);
    return repositoryAppend(parent, std::move(item));
}
