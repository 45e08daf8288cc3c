/*
 * Requests repository handles and address resolvers with and without an installed component, turns
 * HRESULTs into the program's statuses, and follows the repository object that a document holds.
 * InstalledRepository puts a test component in place for the scope that declares it, so a test
 * without one finds the services refused. MapRepositoryResult leaves state behind besides its
 * return value: LastRepositoryFailure gives the HRESULT and GetCurrentError the detail text. That
 * state outlives the call, so the tests that map failures end with ClearCurrentError.
 */
#include "report/repository/RepositoryServices.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/RepositoryDouble.h"

#include <gtest/gtest.h>

using namespace repositorytest;

namespace {

TEST(RepositoryServicesTest, WithoutAComponentEveryHandleRequestIsRefused)
{
    TestModule module;
    ASSERT_FALSE(RepositoryServicesAvailable());
    // A pointer that is not null and is never followed. It shows that a refused request sets the
    // output to null and does not leave the caller's old value in place.
    auto* stale = reinterpret_cast<IRepositoryHandle*>(0x1);
    IRepositoryHandle* handle = stale;
    EXPECT_EQ(RequestRepositoryHandle(&handle, nullptr), E_ACCESSDENIED);
    EXPECT_EQ(handle, nullptr);
    // Without a component even a null output gives E_ACCESSDENIED. With one installed the same
    // call gives E_POINTER, as the next test shows, so the component is looked for first.
    EXPECT_EQ(RequestRepositoryHandle(nullptr, nullptr), E_ACCESSDENIED);
    IRepositoryAddressResolver* resolver = nullptr;
    EXPECT_EQ(CreateRepositoryAddressResolver(&resolver), E_ACCESSDENIED);
    EXPECT_EQ(resolver, nullptr);
    EXPECT_EQ(MapRepositoryResult(E_ACCESSDENIED), 31939u);
    ClearCurrentError();
}

TEST(RepositoryServicesTest, AnInstalledComponentHandsOutItsHandleWithAReference)
{
    TestModule module;
    InstalledRepository repository;
    ASSERT_TRUE(RepositoryServicesAvailable());
    int object = 0;
    // Any address will do, because the pointer is passed through to the component and compared
    // there, never called.
    auto* repositoryObject = reinterpret_cast<IUnknown*>(&object);
    IRepositoryHandle* handle = nullptr;
    ASSERT_EQ(RequestRepositoryHandle(&handle, repositoryObject), S_OK);
    EXPECT_EQ(handle, repository.handle());
    EXPECT_EQ(repository.lastRepositoryObject, repositoryObject);
    // The component's own reference, the test's and the new one.
    EXPECT_EQ(handle->AddRef(), 3u);
    // Two releases: one for the AddRef just above and one for the reference that the request
    // handed over.
    handle->Release();
    handle->Release();
    EXPECT_EQ(RequestRepositoryHandle(nullptr, repositoryObject), E_POINTER);
}

TEST(RepositoryServicesTest, AComponentWithoutHandleAnswersNotImplemented)
{
    TestModule module;
    // The argument false makes a component that is installed but has no handle, which must be told
    // apart from having no component at all.
    InstalledRepository repository(false);
    IRepositoryHandle* handle = nullptr;
    EXPECT_EQ(RequestRepositoryHandle(&handle, nullptr), E_NOTIMPL);
    EXPECT_EQ(handle, nullptr);
}

TEST(RepositoryServicesTest, FailureResultsMapToTheirStatuses)
{
    TestModule module;
    struct Case {
        uint32_t result;
        uint32_t status;
    };
    // Results without the failure bit, such as 1, give status 0. 0x8004700D has that bit and still
    // gives 0, so a status of 0 does not prove that the call succeeded. Two results share 31946,
    // so a status cannot always be turned back into its result.
    const Case cases[] = {
        {0x00000000u, 0},
        {0x00000001u, 0},
        {0x8004700Du, 0},
        {0x8007000Eu, Status::MemoryFull},
        {0x80070005u, 31939},
        {0x80004001u, Status::NotImplemented},
        {0x80004004u, 31940},
        {0x8000FFFFu, Status::NotSupported},
        {0x80047000u, 31943},
        {0x80047012u, 31944},
        {0x80047001u, 31945},
        {0x8002702Au, 31946},
        {0x8002702Bu, 31946},
        {0x80047022u, 31947},
        {0x80004005u, 31937},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(MapRepositoryResult(MakeHResult(row.result)), row.status) << std::hex << row.result;
        // The last failure is compared just for the rows that map to an error, since a row with
        // status 0 makes no promise about it.
        if (row.status) {
            EXPECT_EQ(LastRepositoryFailure(), MakeHResult(row.result)) << std::hex << row.result;
        }
    }
    ClearCurrentError();
}

TEST(RepositoryServicesTest, AFailureCarriesTheComponentsDescriptionAndSource)
{
    TestModule module;
    InstalledRepository repository;
    repository.handle()->refuse(Operation::name, MakeHResult(0x80047012u));
    CString name;
    const HRESULT result = repository.handle()->getName(name);
    ASSERT_EQ(MapRepositoryResult(result), 31944u);
    const CSErrorInfoRef error = GetCurrentError();
    ASSERT_TRUE(error);
    // The detail joins the two parts the component supplies: its description, then its source in
    // brackets.
    EXPECT_EQ(textOf(error->getDetail()), u"The server is busy (Memory repository)");
    ClearCurrentError();
    // Without error information the detail is empty.
    ASSERT_EQ(MapRepositoryResult(MakeHResult(0x80047012u)), 31944u);
    EXPECT_EQ(textOf(GetCurrentError()->getDetail()), u"");
    ClearCurrentError();
}

TEST(RepositoryServicesTest, TheRootDocumentKeepsTheRepositoryObject)
{
    TestModule module;
    InstalledRepository repository;
    IRepositoryHandle* held = repository.handle();
    // AddRef returns the new count, so one less is the count before the call. The Release that
    // follows restores it, and the same pattern is used below.
    const ULONG before = held->AddRef() - 1;
    held->Release();
    {
        // The document lives in this block so that its destructor runs before the last count,
        // which must be back at the starting value.
        RDReportDocument document;
        EXPECT_EQ(document.getRepositoryObject(), nullptr);
        document.setRepositoryObject(held);
        EXPECT_EQ(document.getRepositoryObject(), held);
        EXPECT_EQ(held->AddRef() - 1, before + 1);
        held->Release();
    }
    EXPECT_EQ(held->AddRef() - 1, before);
    held->Release();
}

TEST(RepositoryServicesTest, ASubDocumentAnswersTheRootDocumentsRepositoryObject)
{
    TestModule module;
    InstalledRepository repository;
    IRepositoryHandle* held = repository.handle();
    RDReportDocument root;
    auto* child = new RDReportDocument(&root, 0);
    root.setRepositoryObject(held);
    // The child was made before the root got its object and still answers it, so it asks the root
    // at each call and keeps no copy from its construction.
    EXPECT_EQ(child->getRepositoryObject(), held);
    root.setRepositoryObject(nullptr);
    EXPECT_EQ(child->getRepositoryObject(), nullptr);
}

TEST(RepositoryServicesTest, TheRefreshFlagIsProcessWide)
{
    EXPECT_FALSE(IsRepositoryRefreshRunning());
    SetRepositoryRefreshFlag(true);
    EXPECT_TRUE(IsRepositoryRefreshRunning());
    // The flag belongs to the process and not to a fixture, so it has to be set back or a later
    // test would find a refresh running.
    SetRepositoryRefreshFlag(false);
    EXPECT_FALSE(IsRepositoryRefreshRunning());
}

} // namespace
