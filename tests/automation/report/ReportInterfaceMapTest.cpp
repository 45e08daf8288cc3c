// The report document's interface map and its IUnknown and IDispatch as a
// host meets them: the 19 interfaces in their order, one identity for
// IUnknown, IDispatch and IReport, error information for IReport alone,
// the document's own dispatch reached with -800 for 0x80010000, and a
// subreport's interface that keeps its main report alive.
#include "automation/report/CMReportFace.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ObjectInterfaceIds.h"
#include "platform/com/TypeInfo.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora/IDReport.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

// The map as the report's class declares it, in its order.
const IID reportMapExpectedOrder[] = {
    {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}}, // IDispatch
    {0x5A1C0E00, 0x7F3B, 0x4C2D, {0x9A, 0x61, 0x2E, 0x8B, 0x4D, 0x07, 0xC9, 0x3F}}, // IReport
    {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}}, // ISupportErrorInfo
    {0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}}, // IPersist
    {0x0000010A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}}, // IPersistStorage
    {0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}}, // IProvideClassInfo
    {0x468CFB80, 0xB4F9, 0x11CF, {0x80, 0xDD, 0x00, 0xAA, 0x00, 0x61, 0x48, 0x95}}, // IProvideDynamicClassInfo
    {0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}}, // IPersistStreamInit
    {0x82D95670, 0x4D7F, 0x4806, {0xA8, 0x49, 0xEC, 0xDA, 0xAA, 0xE4, 0x1D, 0xCE}}, // report source
    {0x60B97E99, 0xFA38, 0x48D0, {0xBC, 0x17, 0x72, 0xA2, 0x05, 0x06, 0xB2, 0x2C}}, // report properties
    {0xE56453D4, 0x79F7, 0x4072, {0x8D, 0xDD, 0x3C, 0xC7, 0x32, 0x0D, 0x4B, 0x3C}}, // printer port
    {0x81264D28, 0xEAFD, 0x48D2, {0xA4, 0xCF, 0xC4, 0xA7, 0x29, 0x37, 0x67, 0x33}}, // printer port, extended
    {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}}, // IOleObject
    {0x4031ADD7, 0xADC9, 0x4687, {0xA5, 0x8E, 0xC7, 0x3B, 0xA4, 0xA6, 0x09, 0x1D}}, // export
    {0x24FC5DC2, 0x696F, 0x45CD, {0xBE, 0xE2, 0x77, 0x25, 0xB2, 0x9C, 0x4F, 0xB6}}, // report source, extended
    {0x88F692B5, 0x0038, 0x4647, {0x82, 0xD4, 0xB3, 0xB9, 0x59, 0xA8, 0x1D, 0xED}}, // report source, second
    {0xA1F912D5, 0xB95D, 0x4584, {0xBA, 0x2F, 0x3C, 0x99, 0x62, 0xEF, 0x0E, 0x5B}}, // source properties
    {0xC3E6A400, 0x5B2F, 0x4E91, {0xA7, 0xC4, 0x8D, 0x1F, 0x06, 0xB2, 0xE5, 0xA9}}, // IDReport
    {0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}}, // IConnectionPointContainer
};

// A report whose own dispatch records the member it was asked for, and
// which says when it is destroyed.
class ReportMapProbeDocument final : public RDReportDocument {
public:
    // The flag is borrowed and written from the destructor, so it must outlive the document. With
    // the default null nothing is reported, which is how the fixture creates its document.
    explicit ReportMapProbeDocument(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~ReportMapProbeDocument() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    // Stands in for the document's own dispatch, the place the COM-side Invoke ends up. The member
    // is recorded before a throw is considered, so a call that throws is listed too. Apart from
    // the member the arguments are ignored, and the two throwing numbers let a test watch what
    // becomes of a C++ exception that starts here.
    HRESULT invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        invokedMembers.push_back(member);
        if (member == throwsMemoryFull)
            throw std::bad_alloc();
        // ThrowErrorCode leaves by an exception, so S_OK below is reached by the ordinary members
        // alone.
        if (member == throwsNotSupported)
            ThrowErrorCode(Status::NotSupported);
        return S_OK;
    }
    static constexpr DISPID throwsMemoryFull = 0x7001;
    static constexpr DISPID throwsNotSupported = 0x7002;
    std::vector<DISPID> invokedMembers;

private:
    bool* m_destroyed;
};

// Holds one probe document per test. Interfaces are fetched through query(), while the raw
// document pointer gives a test the C++ side, such as the recorded members. A test's smart
// pointers are locals of its body, so they are gone before the fixture gives up its own reference.
class ReportInterfaceMapTest : public ::testing::Test {
protected:
    // The document is created in the constructor body, after m_module and m_reports have been
    // constructed. The destructor body likewise runs before these members are destroyed, so the
    // document has both around it from its creation to its release.
    ReportInterfaceMapTest() { document = new ReportMapProbeDocument; }
    ~ReportInterfaceMapTest() override { document->ExternalRelease(); }

    // Returns a counted reference: the one handed out by queryInterfaceAndActivate is adopted, so
    // no extra AddRef is made and the smart pointer's release balances it. The check is an EXPECT
    // because googletest's ASSERT macros need a function that returns void.
    ComPtr<IUnknown> query(REFIID iid)
    {
        void* part = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(iid, &part), S_OK);
        return ComPtr<IUnknown>::adopt(static_cast<IUnknown*>(part));
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    ReportMapProbeDocument* document = nullptr;
};

TEST_F(ReportInterfaceMapTest, TheMapListsItsNineteenInterfacesInTheirOrder)
{
    const auto map = CMReportFace::getInterfaceMap();
    // The sizes must agree before the loop, as the same index walks both arrays. An ASSERT stops
    // the test here, where an EXPECT would let a longer map read past the end of the expected
    // list.
    ASSERT_EQ(map.size(), std::size(reportMapExpectedOrder));
    for (size_t i = 0; i < map.size(); ++i)
        EXPECT_EQ(map[i].iid, reportMapExpectedOrder[i]) << "entry " << i + 1;
}

// COM's identity rule lets a host decide whether two interfaces belong to one object by asking
// both for IUnknown and comparing the addresses. Two starting points and two interface ids make
// four queries, and each must end at the address of the IReport part.
TEST_F(ReportInterfaceMapTest, IUnknownAndIDispatchAreTheReportPartThroughAnyOfItsInterfaces)
{
    const ComPtr<IUnknown> report = query(IID_IReport);
    const ComPtr<IUnknown> support = query(IID_ISupportErrorInfo);
    for (IUnknown* through : {report.get(), support.get()}) {
        for (const IID& iid : {IID_IUnknown, IID_IDispatch}) {
            IUnknown* found = nullptr;
            ASSERT_EQ(through->QueryInterface(iid, reinterpret_cast<void**>(&found)), S_OK);
            EXPECT_EQ(found, report.get());
            // Each successful QueryInterface added a reference. The raw pointer is used for its
            // address, so the reference goes back at once.
            found->Release();
        }
    }
    // Shows that the comparison above has weight: the error-support part lies at another address,
    // so reaching the report part from it needs a real lookup and not a return of the same
    // pointer.
    EXPECT_NE(static_cast<void*>(support.get()), static_cast<void*>(report.get()));
}

TEST_F(ReportInterfaceMapTest, TheConnectionPointContainerIsTheDocumentsOwnPart)
{
    const ComPtr<IUnknown> container = query(IID_IConnectionPointContainer);
    // The container is cast to its interface first and to void* after that. A cast to a base
    // interface may shift the address, so comparing the plain object address could fail although
    // the part is the right one.
    EXPECT_EQ(static_cast<void*>(container.get()),
        static_cast<void*>(static_cast<IConnectionPointContainer*>(&document->getConnectionPointContainer())));
}

// An entry whose part later work builds is not found yet, keeping its
// place; every entry with a part answers it, and the part's IUnknown is the
// report's.
TEST_F(ReportInterfaceMapTest, EachEntryAnswersItsPartOrIsNotFoundYet)
{
    const ComPtr<IUnknown> report = query(IID_IReport);
    // Taken once before the loop as the yardstick for identity: a part's IUnknown has to be this
    // very address.
    const ComPtr<IUnknown> identity = query(IID_IUnknown);
    const auto map = CMReportFace::getInterfaceMap();
    // Starts at index 3, past IDispatch, IReport and ISupportErrorInfo, and stops before the last
    // entry, the connection point container. Those four have tests of their own in this file.
    for (size_t i = 3; i + 1 < map.size(); ++i) {
        if (map[i].part)
            continue;
        // Starts out non-null on purpose. A failed QueryInterface has to clear the out pointer,
        // and a variable that was null from the beginning could not show that.
        void* found = report.get();
        if (!map[i].part) {
            EXPECT_EQ(report->QueryInterface(map[i].iid, &found), E_NOINTERFACE) << "entry " << i + 1;
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_EQ(report->QueryInterface(map[i].iid, &found), S_OK) << "entry " << i + 1;
        const auto part = ComPtr<IUnknown>::adopt(static_cast<IUnknown*>(found));
        EXPECT_NE(static_cast<void*>(part.get()), static_cast<void*>(report.get())) << "entry " << i + 1;
        IUnknown* back = nullptr;
        ASSERT_EQ(part->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
        EXPECT_EQ(back, identity.get()) << "entry " << i + 1;
        back->Release();
    }
    // A null out pointer is refused with E_POINTER even for an interface the report does have.
    EXPECT_EQ(report->QueryInterface(IID_IReport, nullptr), E_POINTER);
}

// The persistence parts take their places: IPersist is the storage part.
TEST_F(ReportInterfaceMapTest, ThePersistenceEntriesAreFoundAtTheirPlaces)
{
    const ComPtr<IUnknown> report = query(IID_IReport);
    const ComPtr<IUnknown> storage = query(IID_IPersistStorage);
    // The temporary reference ends with the statement; only its address is compared. Equal
    // addresses show that both ids lead to one part, whereas the stream part in the next check
    // must be a different one.
    EXPECT_EQ(query(IID_IPersist).get(), storage.get());
    EXPECT_NE(query(IID_IPersistStreamInit).get(), storage.get());
    // IPersistFile is not among the map's nineteen entries, yet the document answers it. A host
    // can therefore get more interfaces than the map lists.
    EXPECT_NE(query(IID_IPersistFile).get(), nullptr);
    EXPECT_NE(static_cast<void*>(storage.get()), static_cast<void*>(report.get()));
}

TEST_F(ReportInterfaceMapTest, ErrorInformationIsSupportedForIReportAlone)
{
    // The temporary from query() lives until the end of this full expression, long enough for
    // ComPtr::query to obtain a reference of its own.
    const ComPtr<ISupportErrorInfo> support
        = ComPtr<ISupportErrorInfo>::query(query(IID_IReport).get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    // S_FALSE is a success code too, so a SUCCEEDED test could not tell yes from no. The table
    // therefore holds the exact answer for each interface, and even IDReport and ISupportErrorInfo
    // itself get S_FALSE.
    const struct {
        const char* name;
        IID iid;
        HRESULT answer;
    } cases[] = {
        {"IReport", IID_IReport, S_OK},
        {"IDReport", IID_IDReport, S_FALSE},
        {"IDispatch", IID_IDispatch, S_FALSE},
        {"IUnknown", IID_IUnknown, S_FALSE},
        {"ISupportErrorInfo", IID_ISupportErrorInfo, S_FALSE},
        {"IPersistStorage", IID_IPersistStorage, S_FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(c.iid), c.answer) << c.name;
}

TEST_F(ReportInterfaceMapTest, TheDispatchHasOneTypeInformationAndPassesTheForwardedMemberAsMinus800)
{
    const ComPtr<IDispatch> dispatch = ComPtr<IDispatch>::query(query(IID_IReport).get(), IID_IDispatch);
    ASSERT_TRUE(dispatch);
    UINT count = 0;
    ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(dispatch->GetTypeInfoCount(nullptr), E_POINTER);
    ComPtr<ITypeInfo> typeInfo;
    // An index of 7 would be out of range for a count of 1, and the call still succeeds.
    ASSERT_EQ(dispatch->GetTypeInfo(7, 0, typeInfo.out()), S_OK) << "the index is not looked at";
    EXPECT_TRUE(typeInfo);
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, nullptr), E_POINTER);

    DISPPARAMS none{};
    // Three numbers go in and three are recorded: 0x80010000 arrives as -800, while 0xb1 and -800
    // itself pass unchanged. The first needs the cast because DISPID is a signed 32-bit type, in
    // which that bit pattern is -2147418112.
    for (const DISPID member : {static_cast<DISPID>(0x80010000u), DISPID{0xb1}, DISPID{-800}})
        EXPECT_EQ(dispatch->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(document->invokedMembers, (std::vector<DISPID>{-800, 0xb1, -800}));
}

// C++ exceptions must not cross a COM boundary. Both throwing members are called through
// IDispatch, and the exception has to come back as a result code: bad_alloc as E_OUTOFMEMORY, the
// thrown status code as a code of the report's own.
TEST_F(ReportInterfaceMapTest, AnExceptionOfTheDocumentsDispatchBecomesItsResult)
{
    const ComPtr<IDispatch> dispatch = ComPtr<IDispatch>::query(query(IID_IReport).get(), IID_IDispatch);
    ASSERT_TRUE(dispatch);
    DISPPARAMS none{};
    EXPECT_EQ(dispatch->Invoke(ReportMapProbeDocument::throwsMemoryFull, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr,
                  nullptr, nullptr),
        E_OUTOFMEMORY);
    (void)SetErrorInfo(0, nullptr);
    // HRESULT is signed, and the expected code has its top bit set. Casting the result to uint32_t
    // lets both sides be compared as unsigned values.
    EXPECT_EQ(static_cast<uint32_t>(dispatch->Invoke(ReportMapProbeDocument::throwsNotSupported, IID_NULL, 0,
                  DISPATCH_METHOD, &none, nullptr, nullptr, nullptr)),
        0x80043B04u);
    IErrorInfo* info = nullptr;
    // GetErrorInfo answers S_FALSE when no error object is set, so the exact S_OK is what proves
    // there was one. It also hands its reference to the caller, hence the Release.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    info->Release();
}

TEST(ReportInterfaceMapTypeInfoTest, WithoutTheLibrarysTypeInformationGetTypeInfoIsElementNotFound)
{
    // A module of another library knows no IReport.
    const TestModule module;
    const AutomationTestReports reports;
    auto* document = new RDReportDocument;
    {
        const ComPtr<IDispatch> dispatch = ComPtr<IDispatch>::query(
            static_cast<IUnknown*>(document->GetInterface(IID_IReport)), IID_IDispatch);
        ASSERT_TRUE(dispatch);
        // Any non-null value serves here; the pointer is never called through. It makes the null
        // check below prove that the failing call cleared it.
        ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(dispatch.get());
        EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &typeInfo), TYPE_E_ELEMENTNOTFOUND);
        EXPECT_EQ(typeInfo, nullptr);
    }
    document->ExternalRelease();
}

TEST(ReportInterfaceMapSubreportTest, AnInterfaceOfASubreportKeepsTheMainReportAlive)
{
    const PEApp module;
    const AutomationTestReports reports;
    // Declared ahead of the main report because the probe's destructor writes to it during the
    // last Release of this test.
    bool mainDestroyed = false;
    auto* main = new ReportMapProbeDocument(&mainDestroyed);
    ASSERT_TRUE(main->OnNewDocument());
    auto* subreport = new RDReportDocument(main, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    // Later counts are compared with this starting value, so the test does not depend on how many
    // references the set-up itself takes.
    const LONG mainCount = main->m_dwRef;

    IReport* held = nullptr;
    ASSERT_EQ(subreport->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&held)), S_OK);
    EXPECT_EQ(main->m_dwRef, mainCount + 1);
    // Each further reference of the subreport's parts holds the main report
    // once more, and gives it back at its release.
    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(held->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    held->AddRef();
    // Three references to the subreport's parts are out: held, support and the extra AddRef. Each
    // counts once on the main report, which gives mainCount + 3; the two releases below bring it
    // back to + 1.
    EXPECT_EQ(main->m_dwRef, mainCount + 3);
    held->Release();
    support->Release();
    EXPECT_EQ(main->m_dwRef, mainCount + 1);

    // The host lets the main report go and keeps only the subreport.
    main->ExternalRelease();
    ASSERT_FALSE(mainDestroyed);
    VARIANT_BOOL verify = 0;
    // A member call after the host's release shows that the subreport still works, not merely that
    // the main report's destructor has not run.
    EXPECT_EQ(held->get_VerifyOnEveryPrint(&verify), S_OK);
    // The last outstanding reference. Its release passes through to the main report, whose
    // destructor then sets the flag.
    held->Release();
    EXPECT_TRUE(mainDestroyed) << "the last reference was the subreport's";
}

} // namespace
