/*
 * Follows a library wrapper from loading through resolving entry points and listing in the module
 * to unloading and deletion. The fixture copies built libraries into a temporary folder, and the
 * wrapper is given the matching path. Two views are compared: what the wrapper and the module's
 * list say, and what the dynamic loader really holds in the process. Failures are checked as the
 * chain of error codes, outermost first. Parameterised tests run the failures of resolving and the
 * version check of resource libraries.
 */
#include "foundation/module/CSDLL.h"

#include "foundation/module/CSModule.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool isResident(const fs::path& library)
{
    // RTLD_NOLOAD yields a handle only for a library that is already resident. That handle counts
    // as one more reference, so it must be closed, or the check itself would keep the library
    // loaded.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

std::vector<uint32_t> codesOf(const CSErrorInfoRef& chain)
{
    std::vector<uint32_t> codes;
    // Walks from the newest record down to its causes, so {DllUnusable, NotSupported} reads as
    // unusable because not supported. An empty chain gives an empty list.
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        codes.push_back(record->getCode());
    return codes;
}

// A wrapper whose entry points resolve with a status the test chooses and
// that tells the test when it is unloaded and deleted.
class ProbeDLL : public CSDLL {
public:
    ProbeDLL(const CString& path, std::vector<std::u16string>* events = nullptr) : CSDLL(path), m_events(events) {}
    ~ProbeDLL() override { record(u"deleted "); }

    uint32_t resolveEntryPoints() override
    {
        ++resolveCalls;
        // This status leaves an error record of its own, while the others are returned without
        // one. The expected chains thus show that load adds the missing records itself and passes
        // on the one already reported.
        if (resolveStatus == Status::DllFailedBefore)
            return ReportError(Status::DllFailedBefore);
        return resolveStatus;
    }
    uint32_t onUnload() override
    {
        record(u"unloaded ");
        return Status::Ok;
    }

    uint32_t resolveStatus = Status::Ok;
    int resolveCalls = 0;

private:
    // Notes the event with the file title, such as "unloaded third", so that the order across
    // several wrappers can be compared.
    void record(const char16_t* what)
    {
        if (!m_events)
            return;
        CString title;
        getFileTitle(title);
        m_events->push_back(what + title.str());
    }

    // Borrowed from the test and has to outlive the wrapper; null turns the recording off.
    std::vector<std::u16string>* m_events;
};

class CSDLLTest : public ::testing::Test {
protected:
    // Unloads and deletes the wrappers still in the list. Wrappers that are local to a test body
    // have been destroyed before this runs, and their destructor takes them off the list, so they
    // are not deleted here.
    ~CSDLLTest() override { m_module.ExitInstance(); }

    // Copies a built fixture library into the test's folder as `name`.so and
    // returns the path a wrapper is given for it.
    CString install(const char* fixture, const char* name)
    {
        fs::copy_file(testpaths::resourceLibraryFolder() / (std::string(fixture) + ".so"), file(name));
        return pathOf(name);
    }
    fs::path file(const char* name) const { return m_folder.path() / (std::string(name) + ".so"); }
    // The wrapper is given a .dll name although the file on disk ends in .so; loading has to map
    // one to the other.
    CString pathOf(const char* name) const { return FromUtf8((m_folder.path() / (std::string(name) + ".dll")).string()); }

    TemporaryFolder m_folder;
    TestModule m_module;
};

TEST(CSDLLFileTitleTest, IsTheLowerCaseNameWithoutFolderAndExtension)
{
    // Covers both kinds of separator, a dot in the folder name and several dots in the file name,
    // where just the last part is cut off: name.with.dots.so gives name.with.dots.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"/opt/lumora/LumDesign_Res_XX.dll", u"lumdesign_res_xx"},
        {u"C:\\Program Files\\Common\\LMXF_PDF.DLL", u"lmxf_pdf"},
        {u"xpdDisk.dll", u"xpddisk"},
        {u"folder.d/NoExtension", u"noextension"},
        {u"name.with.dots.so", u"name.with.dots"},
        {u"", u""},
    };
    for (const auto& [path, expected] : cases) {
        CSDLL library(path);
        // Old content must be overwritten, also when the path is empty.
        CString title = u"stale";
        library.getFileTitle(title);
        EXPECT_EQ(title.str(), expected) << ToUtf8(path);
    }
}

TEST_F(CSDLLTest, LoadKeepsTheLibraryListedUntilUnload)
{
    CString path = install("lumora_fixture_plain", "plain");
    CSDLL library(path);
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.getHandle(), nullptr);

    ASSERT_EQ(library.load(), Status::Ok);
    EXPECT_TRUE(library.isLoaded());
    EXPECT_TRUE(isResident(file("plain")));
    auto answer = reinterpret_cast<uint32_t (*)()>(library.getProcAddress("LumoraFixtureAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42u);
    EXPECT_EQ(library.load(), Status::Ok); // already loaded: nothing changes
    ASSERT_EQ(m_module.getDLLs().getSize(), 1);
    EXPECT_EQ(m_module.getDLLs().getDLL(0), &library);

    EXPECT_EQ(library.unload(), Status::Ok);
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.getHandle(), nullptr);
    // After unloading, a lookup has to answer null; the pointer fetched earlier must not be called
    // any more.
    EXPECT_EQ(library.getProcAddress("LumoraFixtureAnswer"), nullptr);
    EXPECT_TRUE(m_module.getDLLs().isEmpty());
    EXPECT_FALSE(isResident(file("plain")));
}

TEST_F(CSDLLTest, MissingLibraryIsReportedAndMayBeTriedAgain)
{
    // The file does not exist yet. A missing file does not mark the wrapper as failed, so the same
    // object can load once the library is in place.
    CSDLL library(pathOf("plain"));
    EXPECT_EQ(library.load(), Status::DllNotLoaded);
    CSErrorInfoRef error = GetCurrentError();
    EXPECT_EQ(codesOf(error), (std::vector<uint32_t>{Status::DllNotLoaded}));
    EXPECT_EQ(error->getDetail(), pathOf("plain"));
    EXPECT_FALSE(library.hasFailed());
    EXPECT_TRUE(m_module.getDLLs().isEmpty());

    install("lumora_fixture_plain", "plain");
    EXPECT_EQ(library.load(), Status::Ok);
    EXPECT_TRUE(library.isLoaded());
}

// What resolving returns, what load must make of it, and the codes expected in the error chain.
struct ResolveCase {
    uint32_t resolveStatus;
    uint32_t expectedStatus;
    std::vector<uint32_t> expectedChain;
};

class CSDLLResolveTest : public CSDLLTest, public ::testing::WithParamInterface<ResolveCase> {};

// Unlike a missing file, a failure to resolve entry points is final: the library is freed, and
// each later load answers DllFailedBefore.
TEST_P(CSDLLResolveTest, FailedEntryPointsFreeTheLibraryAndAreNeverRetried)
{
    CString path = install("lumora_fixture_plain", "plain");
    ProbeDLL library(path);
    library.resolveStatus = GetParam().resolveStatus;

    EXPECT_EQ(library.load(), GetParam().expectedStatus);
    EXPECT_EQ(codesOf(GetCurrentError()), GetParam().expectedChain);
    EXPECT_TRUE(library.hasFailed());
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.getHandle(), nullptr);
    EXPECT_FALSE(isResident(file("plain")));
    EXPECT_TRUE(m_module.getDLLs().isEmpty());

    // Without the file a new attempt would say 14722; a failed wrapper does
    // not look again.
    fs::remove(file("plain"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(library.load(), Status::DllFailedBefore);
        CSErrorInfoRef error = GetCurrentError();
        EXPECT_EQ(codesOf(error), (std::vector<uint32_t>{Status::DllFailedBefore}));
        EXPECT_EQ(error->getDetail(), path);
    }
    // Three calls to load led to a single attempt at resolving.
    EXPECT_EQ(library.resolveCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, CSDLLResolveTest,
                         ::testing::Values(ResolveCase{Status::NotSupported, Status::DllUnusable, {Status::DllUnusable, Status::NotSupported}},
                                           ResolveCase{Status::MemoryFull, Status::DllUnusable, {Status::DllUnusable, Status::MemoryFull}},
                                           ResolveCase{Status::DllFailedBefore, Status::DllFailedBefore, {Status::DllFailedBefore}}));

TEST_F(CSDLLTest, DestructorUnloadsALoadedLibrary)
{
    // Allocated on the heap so that the test decides when the destructor runs.
    auto* library = new CSDLL(install("lumora_fixture_plain", "plain"));
    ASSERT_EQ(library->load(), Status::Ok);
    ASSERT_EQ(m_module.getDLLs().getSize(), 1);
    delete library;
    EXPECT_TRUE(m_module.getDLLs().isEmpty());
    EXPECT_FALSE(isResident(file("plain")));
}

TEST_F(CSDLLTest, ExitInstanceUnloadsAndDeletesTheLastLoadedFirst)
{
    std::vector<std::u16string> events;
    for (const char* name : {"first", "second", "third"}) {
        // Not deleted here: once loaded, the wrapper is in the module's list, and ExitInstance
        // deletes it.
        auto* library = new ProbeDLL(install("lumora_fixture_plain", name), &events);
        ASSERT_EQ(library->load(), Status::Ok);
    }
    ASSERT_EQ(m_module.getDLLs().getSize(), 3);

    // Each wrapper is unloaded and deleted before the next one is touched. The fixture's
    // destructor calls this a second time, then with an empty list.
    m_module.ExitInstance();
    EXPECT_EQ(events, (std::vector<std::u16string>{u"unloaded third", u"deleted third", u"unloaded second", u"deleted second",
                                                   u"unloaded first", u"deleted first"}));
    EXPECT_TRUE(m_module.getDLLs().isEmpty());
    for (const char* name : {"first", "second", "third"})
        EXPECT_FALSE(isResident(file(name))) << name;
}

struct VersionCase {
    const char* fixture;
    uint32_t requiredVersion;
    uint32_t expectedStatus;
    std::vector<uint32_t> expectedChain;
};

class CSResourceDLLTest : public CSDLLTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(CSResourceDLLTest, AcceptsOnlyTheRequiredVersion)
{
    // The successful cases expect an empty chain, so a record left by an earlier test has to go
    // first.
    ClearCurrentError();
    CString path = install(GetParam().fixture, "library");
    CSResourceDLL library(path, GetParam().requiredVersion);
    EXPECT_EQ(library.load(), GetParam().expectedStatus);
    CSErrorInfoRef error = GetCurrentError();
    EXPECT_EQ(codesOf(error), GetParam().expectedChain);
    if (GetParam().expectedStatus != Status::Ok) {
        EXPECT_EQ(error->getDetail(), path);
        EXPECT_TRUE(library.hasFailed());
        EXPECT_FALSE(isResident(file("library")));
    } else {
        EXPECT_TRUE(library.isLoaded());
    }
}

// The version must match exactly: the German fixture passes with 0x0A000000 and the Italian one
// with 0x09000000, and each is refused with the other's number. A wrong version gives DllUnusable
// as its own cause, while the plain fixture fails with NotSupported as the cause.
INSTANTIATE_TEST_SUITE_P(
    Versions, CSResourceDLLTest,
    ::testing::Values(VersionCase{"lumdesign_res_deu", 0x0A000000, Status::Ok, {}},
                      VersionCase{"lumdesign_res_it", 0x09000000, Status::Ok, {}},
                      VersionCase{"lumdesign_res_it", 0x0A000000, Status::DllUnusable, {Status::DllUnusable, Status::DllUnusable}},
                      VersionCase{"lumdesign_res_deu", 0x09000000, Status::DllUnusable, {Status::DllUnusable, Status::DllUnusable}},
                      VersionCase{"lumora_fixture_plain", 0x0A000000, Status::DllUnusable, {Status::DllUnusable, Status::NotSupported}}));

} // namespace
