// The explorer's repository branch over a repository client of the test:
// the server node of the session, a folder's subfolders and report commands
// (the criterion asked, the custom-function folder never listed, the
// command's stored properties in order), and every node empty without a
// repository.
#include "designer/database/DbTreeCtrl.h"

#include "database/explorer/DbItem.h"
#include "platform/com/ComObject.h"
#include "report/repository/RepositoryComponent.h"
#include "report/repository/RepositoryServices.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// An object found in the test's repository; a text given as null cannot be
// read.
struct BrowsedObject {
    const char16_t* progId;
    const char16_t* uri;
    const char16_t* name;
    // Rows that do not care about author and description leave them out and get these readable
    // defaults.
    const char16_t* author = u"Ann";
    const char16_t* description = u"Monthly";
};

// Null and empty differ on purpose: null fails and leaves `value` untouched, while u"" succeeds
// with an empty text. An object can so have an empty description or one that cannot be read.
HRESULT browsedRead(const char16_t* text, CString& value)
{
    if (!text)
        return E_FAIL;
    value = text;
    return S_OK;
}

// One found object, handed out through the COM interface. It copies the row it is given, but the
// row holds bare pointers, so the texts must outlive it; the tests pass literals.
class BrowsedInfoObject final : public ComObject<ComInterface<IRepositoryInfoObject, IID_IRepositoryInfoObject>> {
public:
    explicit BrowsedInfoObject(BrowsedObject object) : m_object(object) {}
    HRESULT getProgId(CString& value) override { return browsedRead(m_object.progId, value); }
    HRESULT getUri(CString& value) override { return browsedRead(m_object.uri, value); }
    HRESULT getName(CString& value) override { return browsedRead(m_object.name, value); }
    HRESULT getAuthor(CString& value) override { return browsedRead(m_object.author, value); }
    HRESULT getDescription(CString& value) override { return browsedRead(m_object.description, value); }

private:
    // Private, so the object cannot live on the stack or be deleted from outside; releasing the
    // last reference ends it.
    ~BrowsedInfoObject() override = default;
    BrowsedObject m_object;
};

// The answer to one query. It keeps its own copy of the rows, so later changes to the session's
// map do not reach a result already handed out.
class BrowsedResult final : public ComObject<ComInterface<IRepositoryInfoObjects, IID_IRepositoryInfoObjects>> {
public:
    explicit BrowsedResult(const std::vector<BrowsedObject>& objects) : m_objects(objects) {}
    HRESULT getCount(int32_t& count) override
    {
        count = static_cast<int32_t>(m_objects.size());
        return S_OK;
    }
    // Makes a new object on each call and leaves its reference to the caller. An index outside the
    // list throws from at() and does not return a failure code.
    HRESULT getItem(int32_t index, IRepositoryInfoObject** object) override
    {
        *object = new BrowsedInfoObject(m_objects.at(static_cast<size_t>(index)));
        return S_OK;
    }

private:
    ~BrowsedResult() override = default;
    std::vector<BrowsedObject> m_objects;
};

// Stores the criteria in the order they are put, so the session can keep them for the test to
// compare.
class BrowsedCriteria final : public ComObject<ComInterface<IRepositoryCriteria, IID_IRepositoryCriteria>> {
public:
    HRESULT putCriterion(const CString& name, const CString& value) override
    {
        criteria.emplace_back(name, value);
        return S_OK;
    }
    std::vector<std::pair<CString, CString>> criteria;

private:
    ~BrowsedCriteria() override = default;
};

// Answers queries from `folders`, which a test fills with the rows to be found under each address,
// and notes what was asked.
class BrowsedSession final : public ComObject<ComInterface<IRepositorySession, IID_IRepositorySession>> {
public:
    HRESULT getServerText(CString& text) override
    {
        text = u"repository://archive";
        return S_OK;
    }
    HRESULT queryChildren(const CString& uri, IRepositoryCriteria* criteria, int32_t first, int32_t second,
        IRepositoryInfoObjects** result) override
    {
        // Noted before the lookup, so a query that is refused below is in the list as well.
        queried.push_back(uri);
        // The cast holds only for criteria made by BrowsedRepository::createCriteria, and the
        // pointer must not be null. The content is copied, so it can be checked after the criteria
        // object is released.
        lastCriteria = static_cast<BrowsedCriteria*>(criteria)->criteria;
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
        // An address the test did not fill counts as a refused query: it fails and leaves `result`
        // unset.
        const auto found = folders.find(std::u16string(uri.GetString()));
        if (found == folders.end())
            return E_FAIL;
        *result = new BrowsedResult(found->second);
        return S_OK;
    }
    std::map<std::u16string, std::vector<BrowsedObject>> folders;
    std::vector<CString> queried;
    std::vector<std::pair<CString, CString>> lastCriteria;

private:
    ~BrowsedSession() override = default;
};

class BrowsedServer final : public ComObject<ComInterface<IRepositoryServer, IID_IRepositoryServer>> {
public:
    HRESULT initialise(const CString& serverText) override
    {
        initialisedWith = serverText;
        return S_OK;
    }
    HRESULT getDisplayName(IRepositorySession* session, CString& name) override
    {
        askedSession = session;
        name = u"Archive on " + initialisedWith;
        return S_OK;
    }
    CString initialisedWith;
    // Kept only to compare addresses; it holds no reference.
    IRepositorySession* askedSession = nullptr;

private:
    ~BrowsedServer() override = default;
};

// Installed while it lives; with `browses` false it holds no session.
class BrowsedRepository final : public RepositoryComponent {
public:
    // Installs itself while its members are being initialised and remembers the component it
    // replaces. The destructor puts that one back, so nested instances must end in reverse order,
    // as local variables do.
    explicit BrowsedRepository(bool browses = true) : m_browses(browses), m_replaced(SetRepositoryComponent(this)) {}
    ~BrowsedRepository() override { (void)SetRepositoryComponent(m_replaced); }
    BrowsedRepository(const BrowsedRepository&) = delete;
    BrowsedRepository& operator=(const BrowsedRepository&) = delete;

    // Part of the interface, but not offered here: the out pointer is cleared and the call fails.
    HRESULT getHandle(IUnknown*, IRepositoryHandle** handle) override
    {
        *handle = nullptr;
        return E_NOTIMPL;
    }
    HRESULT createAddressResolver(IRepositoryAddressResolver** resolver) override
    {
        *resolver = nullptr;
        return E_NOTIMPL;
    }
    // Without browsing, the base class answers, which is how a component without a session is
    // played.
    HRESULT getSession(IRepositorySession** out) override
    {
        if (!m_browses)
            return RepositoryComponent::getSession(out);
        *out = session.handOut();
        return S_OK;
    }
    HRESULT createServer(IRepositoryServer** out) override
    {
        *out = server.handOut();
        return S_OK;
    }
    HRESULT createCriteria(IRepositoryCriteria** out) override
    {
        *out = new BrowsedCriteria();
        return S_OK;
    }

    // The component keeps its own reference to the session and the server, so a test can fill them
    // beforehand and inspect them after the tree has used them.
    ComPtr<BrowsedSession> session = ComPtr<BrowsedSession>::adopt(new BrowsedSession());
    ComPtr<BrowsedServer> server = ComPtr<BrowsedServer>::adopt(new BrowsedServer());

private:
    bool m_browses;
    // Declared after the session and the server and so initialised after them: both exist by the
    // time the component is installed.
    RepositoryComponent* m_replaced;
};

constexpr const char16_t* BrowsedFolderId = u"Lexaran.Folder";
constexpr const char16_t* BrowsedCommandId = u"Lexaran.MetaData.ReportCommand";

std::vector<CString> browsedNames(const DbItem& parent)
{
    std::vector<CString> names;
    for (int32_t i = 0; i < parent.getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (parent.getChildAt(i, child))
            names.push_back(child->getName());
    }
    return names;
}

// Gives null when there is no such child, so a test can check the result before using it.
DbItem* browsedChild(const DbItem& parent, int32_t index)
{
    DbItem* child = nullptr;
    return parent.getChildAt(index, child) ? child : nullptr;
}

// Works on the items alone: the repository methods are called directly on a tree that these tests
// never fill or show, with a root made by hand.
class DbTreeCtrlRepositoryTest : public ::testing::Test {
protected:
    // The root as the tree makes it, and its server node filled.
    DbItem& serverNode()
    {
        // A BrowsedRepository has to be installed before this is called. If no node was made, the
        // root is returned so that the reference stays valid; the failed expectation has reported
        // it by then.
        EXPECT_TRUE(tree.fillRepositoryRoot(root));
        DbItem* node = browsedChild(root, 0);
        EXPECT_NE(node, nullptr);
        return node ? *node : root;
    }

    // Declared first, so it is set up before the tree and the root and outlives them both.
    TestModule module;
    DbTreeCtrl tree{nullptr, DbTreeCtrl::DatabaseExpertMode, nullptr};
    DbItem root{DbItem::RepositoryRootKind};
};

TEST_F(DbTreeCtrlRepositoryTest, TheRootListsTheSessionsServerNode)
{
    BrowsedRepository repository;
    DbItem& node = serverNode();
    EXPECT_EQ(root.getChildCount(), 1);
    EXPECT_EQ(node.getKind(), DbItem::RepositoryFolderKind);
    EXPECT_EQ(node.getName(), u"Archive on repository://archive");
    EXPECT_EQ(node.getImage(), 22744);
    EXPECT_EQ(node.getUri(), u"repository://archive");
    EXPECT_EQ(node.getSession(), static_cast<IUnknown*>(repository.session.get()));
    EXPECT_EQ(repository.server->initialisedWith, u"repository://archive");
    // The name was asked for with the very session the node carries.
    EXPECT_EQ(repository.server->askedSession, repository.session.get());
}

TEST_F(DbTreeCtrlRepositoryTest, AFolderListsSubfoldersAndCommandsInOrderWithoutTheCustomFunctionFolder)
{
    BrowsedRepository repository;
    // Nine rows, of which three stay. A report is of neither kind, the custom-function folder is
    // left out by its name, and rows without an address, without a name or with an unreadable
    // description are dropped. "lexaran.folder" shows that the kind is matched with regard to
    // case. The empty author and description of "Orders" do no harm.
    repository.session->folders[u"repository://archive"] = {
        {BrowsedFolderId, u"uri:sales", u"Sales"},
        {u"Lexaran.Report", u"uri:report", u"A report"},
        {BrowsedFolderId, u"uri:functions", u"Default folder for custom functions"},
        {BrowsedCommandId, u"uri:orders", u"Orders", u"", u""},
        {BrowsedFolderId, u"", u"No address"},
        {BrowsedFolderId, u"uri:unnamed", u""},
        {BrowsedCommandId, u"uri:broken", u"Broken", u"Ann", nullptr},
        {u"lexaran.folder", u"uri:lower", u"Lower case"},
        {BrowsedCommandId, u"uri:totals", u"Totals", u"Bo", u"Per year"},
    };
    repository.session->folders[u"uri:sales"] = {
        {BrowsedFolderId, u"uri:deep", u"Default folder for custom functions"},
        {u"Lexaran.Report", u"uri:r2", u"Only a report"},
    };
    DbItem& node = serverNode();
    ASSERT_TRUE(tree.fillRepositoryFolder(node));
    // Only the node's own address was asked: listing a folder does not look into its subfolders.
    EXPECT_EQ(repository.session->queried, (std::vector<CString>{u"repository://archive"}));
    // Both kinds are asked for in one criterion, parted by a comma.
    EXPECT_EQ(repository.session->lastCriteria,
        (std::vector<std::pair<CString, CString>>{{u"SI_PROGID", u"Lexaran.Folder,Lexaran.MetaData.ReportCommand"}}));
    ASSERT_EQ(browsedNames(node), (std::vector<CString>{u"Sales", u"Orders", u"Totals"}));

    DbItem* sales = browsedChild(node, 0);
    EXPECT_EQ(sales->getKind(), DbItem::RepositoryFolderKind);
    EXPECT_EQ(sales->getImage(), 22748);
    EXPECT_EQ(sales->getUri(), u"uri:sales");
    EXPECT_EQ(sales->getSession(), node.getSession());

    DbItem* orders = browsedChild(node, 1);
    EXPECT_EQ(orders->getKind(), DbItem::SavedConnectionKind);
    EXPECT_EQ(orders->getImage(), 22744);
    EXPECT_TRUE(orders->getHasChildren());
    EXPECT_EQ(orders->getDatabaseDllName(), u"lmdb_query.dll");
    EXPECT_EQ(orders->getUri(), u"uri:orders");
    EXPECT_EQ(orders->getSession(), node.getSession());
    // The order of the pairs is checked too, and empty values are stored, not left out.
    EXPECT_EQ(orders->getProperties(), (std::vector<std::pair<CString, CString>>{{u"Repository URI", u"uri:orders"},
        {u"Repository Object Name", u"Orders"}, {u"Author", u""}, {u"Description", u""},
        {u"Database DLL", u"lmdb_query.dll"}}));

    // Deeper down: the custom-function folder is skipped again, and a folder
    // of reports only gives nothing.
    EXPECT_FALSE(tree.fillRepositoryFolder(*sales));
    // The folder was found and had rows, yet none of them fit, and that counts as failure just
    // like an empty folder.
    EXPECT_EQ(sales->getChildCount(), 0);

    // A query the repository refuses gives nothing either.
    EXPECT_FALSE(tree.fillRepositoryFolder(*orders));
    // "uri:orders" has no entry in the session's map, so the query itself fails. The address noted
    // last shows that it was really sent.
    EXPECT_EQ(orders->getChildCount(), 0);
    EXPECT_EQ(repository.session->queried.back(), u"uri:orders");
}

TEST_F(DbTreeCtrlRepositoryTest, WithoutARepositorySessionEveryNodeStaysEmpty)
{
    DbItem folder(u"uri:sales", nullptr);
    folder.setKind(DbItem::RepositoryFolderKind);
    // First with no component installed by the test, then in the block below with one that has no
    // session; both must end the same way.
    EXPECT_FALSE(tree.fillRepositoryRoot(root));
    EXPECT_FALSE(tree.fillRepositoryFolder(folder));
    {
        // The block ends its life before the checks after it, so they run with the earlier
        // component back in place.
        BrowsedRepository withoutSession(false);
        EXPECT_FALSE(tree.fillRepositoryRoot(root));
        EXPECT_FALSE(tree.fillRepositoryFolder(folder));
    }
    EXPECT_EQ(root.getChildCount(), 0);
    EXPECT_EQ(folder.getChildCount(), 0);
    // A pointer left from before is cleared.
    auto* session = reinterpret_cast<IRepositorySession*>(static_cast<uintptr_t>(0x10));
    // Starts from a made-up address that must not be followed. The call has to fail and also
    // overwrite it, so that a caller who tests only the pointer is not misled.
    EXPECT_EQ(GetRepositorySession(&session, 0), E_ACCESSDENIED);
    EXPECT_EQ(session, nullptr);
}

TEST_F(DbTreeCtrlRepositoryTest, ObjectsOfTheOtherKindAreRefusedByEachMaker)
{
    BrowsedRepository repository;
    DbItem& node = serverNode();
    auto command = ComPtr<IRepositoryInfoObject>::adopt(
        new BrowsedInfoObject({BrowsedCommandId, u"uri:c", u"C"}));
    auto folder = ComPtr<IRepositoryInfoObject>::adopt(new BrowsedInfoObject({BrowsedFolderId, u"uri:f", u"F"}));
    // Each maker checks the kind for itself and gives null for the other one, so it can be offered
    // any found object.
    EXPECT_EQ(DbTreeCtrl::createRepositoryFolderItem(command.get(), node), nullptr);
    EXPECT_EQ(DbTreeCtrl::createRepositoryCommandItem(folder.get(), node), nullptr);
    EXPECT_EQ(DbTreeCtrl::createRepositoryFolderItem(nullptr, node), nullptr);
    // A refused object must not leave a half-made child behind.
    EXPECT_EQ(node.getChildCount(), 0);
    EXPECT_NE(DbTreeCtrl::createRepositoryFolderItem(folder.get(), node), nullptr);
    EXPECT_NE(DbTreeCtrl::createRepositoryCommandItem(command.get(), node), nullptr);
    // The makers add what they create to the parent themselves, in the order of the calls.
    EXPECT_EQ(browsedNames(node), (std::vector<CString>{u"F", u"C"}));
}

} // namespace
