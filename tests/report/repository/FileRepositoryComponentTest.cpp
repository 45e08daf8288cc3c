// Our repository component over a repository file: every change is in the
// file at once and a new component reads it back; a missing file is a new
// repository only when asked for; a change the file does not take is
// refused and leaves the repository as it was; the handle is reached
// through the repository services once installed.
#include "report/repository/FileRepositoryComponent.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/repository/RepositoryServices.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a repository path in a temporary folder of its own. The file does not exist at
// the start; a test either writes it or lets a component create it through a change.
class FileRepositoryComponentTest : public ::testing::Test {
protected:
    CString path() const { return CString::FromUtf8(m_file.string()); }

    // Asks for the handle with no repository object. The expectation does not stop the test, so
    // after a failure the caller would go on with whatever the pointer holds.
    ComPtr<IRepositoryHandle> handleOf(FileRepositoryComponent& component)
    {
        ComPtr<IRepositoryHandle> handle;
        EXPECT_EQ(component.getHandle(nullptr, handle.out()), S_OK);
        return handle;
    }

    // Adds an object titled `title` with a category to the folder; its id.
    CString add(IRepositoryHandle& handle, const CString& title, const CString& category)
    {
        // The object is filled completely before addObject, since the repository takes it as it is
        // at that moment. It carries a text, a record with a text of its own and a formula, so
        // reading it back covers each of these forms of property.
        ComPtr<IRepositoryObject> object;
        EXPECT_EQ(handle.createObject(object.out()), S_OK);
        ComPtr<IRepositoryPropertySet> properties;
        EXPECT_EQ(object->getProperties(properties.out()), S_OK);
        EXPECT_EQ(properties->putText(u"Category", category), S_OK);
        ComPtr<IRepositoryPropertySet> argument;
        EXPECT_EQ(properties->addRecord(u"Arguments", argument.out()), S_OK);
        EXPECT_EQ(argument->putText(u"Name", u"x"), S_OK);
        EXPECT_EQ(object->putFormula(title, u"Function (x) x + 1"), S_OK);
        CString id;
        // The id is chosen by the repository and returned in the last argument. Later calls such
        // as openObject, renameObject and deleteObject name the object by this id, not by its
        // title.
        EXPECT_EQ(handle.addObject(u"Functions", u"program", title, object.get(), id), S_OK);
        return id;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Built from m_folder, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    fs::path m_file = m_folder.path() / "shared.repository";
};

TEST_F(FileRepositoryComponentTest, ChangesAreInTheFileAtOnce)
{
    FileRepositoryComponent component;
    ASSERT_EQ(component.open(path(), true), 0u);
    ComPtr<IRepositoryHandle> handle = handleOf(component);
    // Opening with permission for a new repository does not create the file. It appears with the
    // first stored change, which is the first add below.
    EXPECT_FALSE(fs::exists(m_file));
    const CString tax = add(*handle.get(), u"Tax", u"Money/Rates");
    const CString rounded = add(*handle.get(), u"Rounded", u"");
    // Two objects in the same folder and with the same program id must still get different ids, or
    // an update of one could reach the other.
    EXPECT_NE(tax, rounded);
    ASSERT_TRUE(fs::exists(m_file));

    // The object opened is a copy: its change is stored only by an update.
    ComPtr<IRepositoryObject> opened;
    uint32_t version = 0;
    ASSERT_EQ(handle->openObject(tax, opened.out(), version), S_OK);
    // A new object starts at version 1, and the successful update below raises the same variable
    // to 2. The version is passed in and out, so the caller holds the current number after each
    // update.
    EXPECT_EQ(version, 1u);
    EXPECT_EQ(opened->putSynopsis(u"Adds the tax"), S_OK);
    // The synopsis was put on the opened copy alone, so the component's own entry is still without
    // one until updateObject.
    EXPECT_EQ(component.contents().entries[0].synopsis, u"");
    ASSERT_EQ(handle->updateObject(tax, opened.get(), version), S_OK);
    EXPECT_EQ(version, 2u);
    EXPECT_EQ(handle->renameObject(rounded, u"RoundedUp"), S_OK);

    // A second component on the same path knows nothing of the first one's memory, so whatever it
    // finds has come from the file. It is opened without permission for a new repository, which
    // makes a missing file an error here.
    FileRepositoryComponent reread;
    ASSERT_EQ(reread.open(path(), false), 0u);
    ComPtr<IRepositoryHandle> again = handleOf(reread);
    CString name;
    ASSERT_EQ(again->getName(name), S_OK);
    CString folder;
    // The query takes a folder key and not the folder's title, so the repository name and the
    // title "Functions" are first turned into that key.
    ASSERT_EQ(again->findFolder(name, u"Functions", folder), S_OK);
    ComPtr<IRepositoryObjectList> found;
    ASSERT_EQ(again->query(folder, u"SI_PROGID", u"program", found.out()), S_OK);
    int32_t count = 0;
    ASSERT_EQ(found->getCount(count), S_OK);
    ASSERT_EQ(count, 2);
    ComPtr<IRepositoryObject> first;
    // The objects come back in the order they were added: Tax at 0 and the renamed one at 1. The
    // checks below depend on that order.
    ASSERT_EQ(found->getItem(0, first.out()), S_OK);
    CString text;
    EXPECT_EQ(first->getSynopsis(text), S_OK);
    EXPECT_EQ(text, CString(u"Adds the tax"));
    ComPtr<IRepositoryPropertySet> properties;
    ASSERT_EQ(first->getProperties(properties.out()), S_OK);
    EXPECT_EQ(properties->getText(u"Category", text), S_OK);
    EXPECT_EQ(text, CString(u"Money/Rates"));
    ComPtr<IRepositoryPropertySet> argument;
    ASSERT_EQ(properties->getRecord(u"Arguments", 0, argument.out()), S_OK);
    EXPECT_EQ(argument->getText(u"Name", text), S_OK);
    EXPECT_EQ(text, CString(u"x"));
    ComPtr<IRepositoryObject> second;
    ASSERT_EQ(found->getItem(1, second.out()), S_OK);
    EXPECT_EQ(second->getTitle(text), S_OK);
    EXPECT_EQ(text, CString(u"RoundedUp"));
    // Another folder or program id holds nothing.
    ComPtr<IRepositoryObjectList> other;
    // A query that matches nothing succeeds with an empty list, so a caller has to look at the
    // count and not at the result.
    ASSERT_EQ(again->query(u"Elsewhere", u"SI_PROGID", u"program", other.out()), S_OK);
    EXPECT_EQ(other->getCount(count), S_OK);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(again->deleteObject(tax), S_OK);
    // Deleting an id that is already gone is a failure, not a silent success.
    EXPECT_TRUE(FAILED(again->deleteObject(tax)));
    FileRepositoryComponent third;
    // Opened after the deletion, this component shows that a removal reaches the file as an
    // addition does: one entry of two is left.
    ASSERT_EQ(third.open(path(), false), 0u);
    ASSERT_EQ(third.contents().entries.size(), 1u);
    EXPECT_EQ(third.contents().entries[0].title, u"RoundedUp");
}

TEST_F(FileRepositoryComponentTest, AMissingFileIsANewRepositoryOnlyWhenAskedFor)
{
    FileRepositoryComponent component;
    EXPECT_EQ(component.open(path(), false), Status::FileNotFound);
    // The failed open leaves an error behind as the current one. It is cleared so that it does not
    // reach what follows.
    ClearCurrentError();
    ComPtr<IRepositoryHandle> none;
    // A component whose open failed has no handle to give and answers E_NOTIMPL. The same
    // component can be opened again afterwards, as the next step does.
    EXPECT_EQ(component.getHandle(nullptr, none.out()), E_NOTIMPL);
    ASSERT_EQ(component.open(path(), true), 0u);
    EXPECT_EQ(component.contents().name, DefaultRepositoryName());
    EXPECT_TRUE(component.contents().entries.empty());
}

TEST_F(FileRepositoryComponentTest, ADamagedFileGivesNoRepository)
{
    // The entry has a folder but no title, which the reader does not accept.
    writeFile(m_file, "lumora-repository 1\nname R\nentry x\nfolder f\nend\n");
    FileRepositoryComponent component;
    // Permission for a new repository covers a missing file, not an unreadable one. Treating the
    // two alike would replace the user's entries with an empty repository at the next change.
    EXPECT_EQ(component.open(path(), true), Status::InvalidReportSchema);
    ClearCurrentError();
    ComPtr<IRepositoryHandle> none;
    EXPECT_EQ(component.getHandle(nullptr, none.out()), E_NOTIMPL);
    // Nothing was written over the damaged file.
    EXPECT_EQ(contentsOf(m_file), "lumora-repository 1\nname R\nentry x\nfolder f\nend\n");
}

TEST_F(FileRepositoryComponentTest, AChangeTheFileDoesNotTakeIsRefusedAndUndone)
{
    const fs::path folder = m_folder.path() / "kept";
    fs::create_directory(folder);
    // Must be set before path() is first used, because the component is opened with the path as it
    // is then.
    m_file = folder / "shared.repository";
    FileRepositoryComponent component;
    ASSERT_EQ(component.open(path(), true), 0u);
    ComPtr<IRepositoryHandle> handle = handleOf(component);
    const CString tax = add(*handle.get(), u"Tax", u"");
    // Keeps the bytes of the last good save, to compare with the file after the refused changes.
    const std::optional<std::string> before = contentsOf(m_file);
    ASSERT_TRUE(before);
    // The folder goes: nothing can be written beside the file any more.
    fs::rename(folder, m_folder.path() / "moved");

    ComPtr<IRepositoryObject> object;
    ASSERT_EQ(handle->createObject(object.out()), S_OK);
    CString id;
    // Adding, renaming and deleting are tried in turn, since each alters the entries in a
    // different way and each has to be taken back when the save fails. The entry count and the
    // title below would show a change that stayed in memory.
    EXPECT_TRUE(FAILED(handle->addObject(u"Functions", u"program", u"Other", object.get(), id)));
    EXPECT_TRUE(FAILED(handle->renameObject(tax, u"Renamed")));
    EXPECT_TRUE(FAILED(handle->deleteObject(tax)));
    ASSERT_EQ(component.contents().entries.size(), 1u);
    EXPECT_EQ(component.contents().entries[0].title, u"Tax");
    // The file moved along with its folder, so it is read at its new place, where it must hold the
    // same bytes as before.
    EXPECT_EQ(contentsOf(m_folder.path() / "moved" / "shared.repository"), before);
}

TEST_F(FileRepositoryComponentTest, InstalledItAnswersTheRepositoryServices)
{
    FileRepositoryComponent component;
    ASSERT_EQ(component.open(path(), true), 0u);
    ASSERT_FALSE(RepositoryServicesAvailable());
    {
        // Installs the component for the length of this block. Its end takes the component out
        // again, which the last check confirms, so the tests after this one start without
        // repository services.
        const InstalledRepositoryComponent installed(&component);
        EXPECT_TRUE(RepositoryServicesAvailable());
        ComPtr<IRepositoryHandle> handle;
        ASSERT_EQ(RequestRepositoryHandle(handle.out(), nullptr), S_OK);
        CString name;
        ASSERT_EQ(handle->getName(name), S_OK);
        ComPtr<IRepositoryAddressResolver> resolver;
        ASSERT_EQ(CreateRepositoryAddressResolver(resolver.out()), S_OK);
        // The repository's own name serves as the address here, and the resolver turns it into a
        // key with the help of the handle.
        ASSERT_EQ(resolver->setAddress(name), S_OK);
        CString key;
        ASSERT_EQ(resolver->resolve(handle.get(), key), S_OK);
        EXPECT_EQ(key, CString(u"Local repository"));
    }
    EXPECT_FALSE(RepositoryServicesAvailable());
}

} // namespace
