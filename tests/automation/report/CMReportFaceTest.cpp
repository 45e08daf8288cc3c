// The report document's IReport face, driven as a host drives it: through
// the interfaces the document answers, then checked on the report.
#include "automation/report/CMReportFace.h"

#include "automation/database/DatabaseAutomation.h"
#include "database/interface/DBDataInterface.h"
#include "tests/automation/AutomationTestReports.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDPrintingProgress.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IParameterFieldDefinitions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An id that is neither IReport nor one of its base interfaces, for asking about an interface the
// face does not know.
constexpr IID IID_NotAFaceInterface = {0x2B7C0D1E, 0x4F5A, 0x4B6C, {0x8D, 0x9E, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}};

// Hears the document's change broadcasts.
class HintView final : public CView {
public:
    // Only the hint is kept, narrowed from LPARAM so that it compares directly with the
    // CMReportFace hint constants.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// An undoable step, so that the history has something to lose.
class KeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    // Being undoable is what gets the step into the history. perform() and undo() change nothing,
    // so the step leaves no mark on the report and a test sees only whether the history still has
    // it.
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

// The constructor makes the document but no report in it. A test that calls initialise() gets a
// definition, a listening view and an undo step; one that does not call it works on a document
// without a definition.
class ReportFaceTest : public ::testing::Test {
protected:
    ReportFaceTest() { document = new RDReportDocument; }
    ~ReportFaceTest() override
    {
        // The view is a member of the fixture, not owned by the document, so it leaves the
        // document's list before the document's reference is released.
        document->RemoveView(&view);
        document->ExternalRelease();
    }

    // The document with an empty report, a listening view, a clean
    // modified flag and one step in its history.
    void initialise()
    {
        ASSERT_TRUE(document->OnNewDocument());
        ASSERT_NE(document->getReportDefinition(), nullptr);
        // The view comes and goes; the document's last reference ends it.
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        ASSERT_EQ(document->executeCommand(new KeptStep(document)), Status::Ok);
        // Cleared last, after the step has run, so that a later IsModified() tells only of what
        // the test itself changed.
        document->SetModifiedFlag(FALSE);
    }

    ComPtr<IReport> report()
    {
        IReport* face = nullptr;
        // The call returns a counted reference and adopt() takes it over without adding another,
        // so each face a test asks for is released when its ComPtr goes.
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        return ComPtr<IReport>::adopt(face);
    }

    // Usable only after initialise(): the options belong to the definition, which a bare document
    // does not have. The same holds for dataInterface() below.
    RDReportOptions& options() { return document->getReportDefinition()->getReportOptions(); }
    DBDataInterface* dataInterface()
    {
        return dynamic_cast<DBDataInterface*>(document->getReportDefinition()->getDataInterface());
    }
    bool hasUndo()
    {
        // The name is needed only for the call; the returned flag tells whether there is a step to
        // undo.
        CString name;
        return document->getUndoCommandName(name);
    }

    // Members are built before the constructor's body makes the document and destroyed after the
    // destructor's body has released it, so the module is there for the document's whole life.
    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    HintView view;
};

TEST_F(ReportFaceTest, TheDocumentAnswersIReportAsItsIdentityAndSupportsErrorInfoForItAlone)
{
    EXPECT_EQ(document->getDispatchIID(), IID_IReport);
    void* asReport = document->GetInterface(IID_IReport);
    ASSERT_NE(asReport, nullptr);
    // IReport derives from IDispatch and that from IUnknown, so a single pointer can answer all
    // three. GetInterface() adds no reference, which is why nothing is released for these calls.
    EXPECT_EQ(document->GetInterface(IID_IUnknown), asReport);
    EXPECT_EQ(document->GetInterface(IID_IDispatch), asReport);
    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IReport), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_NotAFaceInterface), S_FALSE);
    // Sampled while the error-info part is still held. Releasing that part must lower the
    // document's own count by exactly one, so the part has no separate count that could let the
    // document go too early.
    const LONG held = document->m_dwRef;
    support->Release();
    EXPECT_EQ(document->m_dwRef, held - 1) << "the parts count on the document";
}

TEST_F(ReportFaceTest, WithoutADefinitionEveryMemberAnswersEPointer)
{
    ComPtr<IReport> face = report();
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the check at the end shows that
    // neither failing getter stored an answer.
    VARIANT_BOOL flag = 7;
    IReport* parent = nullptr;
    IDatabase* database = nullptr;
    IApplication* application = nullptr;
    LMFieldMappingType type{};
    EXPECT_EQ(face->get_Parent(&parent), E_POINTER);
    EXPECT_EQ(face->get_VerifyOnEveryPrint(&flag), E_POINTER);
    EXPECT_EQ(face->put_VerifyOnEveryPrint(VARIANT_FALSE), E_POINTER);
    EXPECT_EQ(face->get_Database(&database), E_POINTER);
    EXPECT_EQ(face->get_Application(&application), E_POINTER);
    IParameterFieldDefinitions* parameterFields = nullptr;
    EXPECT_EQ(face->get_ParameterFields(&parameterFields), E_POINTER);
    EXPECT_EQ(parameterFields, nullptr);
    EXPECT_EQ(face->get_EnableParameterPrompting(&flag), E_POINTER);
    EXPECT_EQ(face->put_EnableParameterPrompting(VARIANT_FALSE), E_POINTER);
    EXPECT_EQ(face->get_FieldMappingType(&type), E_POINTER);
    EXPECT_EQ(face->put_FieldMappingType(lmEventFieldMapping), E_POINTER);
    // Printing does not hide the missing definition.
    const RDPrintingInProgress printing(*document);
    // With a definition this put would be refused with E_ACCESSDENIED while printing. E_POINTER
    // shows that the definition is looked for before the printing state.
    EXPECT_EQ(face->put_VerifyOnEveryPrint(VARIANT_FALSE), E_POINTER);
    EXPECT_EQ(flag, 7) << "nothing written";
}

TEST_F(ReportFaceTest, VerifyOnEveryPrintChangesTheOptionClearsTheHistoryAndTellsTheViews)
{
    initialise();
    ComPtr<IReport> face = report();
    VARIANT_BOOL flag = 0;
    ASSERT_EQ(face->get_VerifyOnEveryPrint(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);

    // The same value (any non-zero counts as true) changes nothing.
    EXPECT_EQ(face->put_VerifyOnEveryPrint(5), S_OK);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(hasUndo());

    EXPECT_EQ(face->put_VerifyOnEveryPrint(VARIANT_FALSE), S_OK);
    EXPECT_EQ(options().getVerifyOnEveryPrint(), 0);
    // The list holds one hint for two puts, since only this second one changed the option.
    EXPECT_EQ(view.hints, std::vector<int32_t>{CMReportFace::HintReportOptionsChanged});
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(hasUndo()) << "an automation change empties the history";
    ASSERT_EQ(face->get_VerifyOnEveryPrint(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
}

TEST_F(ReportFaceTest, FieldMappingTypeReadsAndWritesTheDataInterfaces)
{
    initialise();
    ComPtr<IReport> face = report();
    LMFieldMappingType type{};
    ASSERT_EQ(face->get_FieldMappingType(&type), S_OK);
    // The two enumerations are compared by number, as the face passes the value on untranslated:
    // lmEventFieldMapping arrives in the data interface as 2 further down.
    EXPECT_EQ(type, static_cast<LMFieldMappingType>(dataInterface()->getFieldMappingType()));
    EXPECT_EQ(face->put_FieldMappingType(type), S_OK);
    EXPECT_TRUE(view.hints.empty()) << "the same type changes nothing";
    EXPECT_FALSE(document->IsModified());

    EXPECT_EQ(face->put_FieldMappingType(lmEventFieldMapping), S_OK);
    EXPECT_EQ(dataInterface()->getFieldMappingType(), 2);
    EXPECT_EQ(view.hints, std::vector<int32_t>{CMReportFace::HintReportSettingsChanged});
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(hasUndo());
    // Kept as it comes, without a range check.
    EXPECT_EQ(face->put_FieldMappingType(static_cast<LMFieldMappingType>(9)), S_OK);
    EXPECT_EQ(dataInterface()->getFieldMappingType(), 9);
}

TEST_F(ReportFaceTest, ParameterPromptingIsASwitchOfTheRunThatTouchesNeitherHistoryNorViews)
{
    initialise();
    ComPtr<IReport> face = report();
    VARIANT_BOOL flag = 0;
    ASSERT_EQ(face->get_EnableParameterPrompting(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    // The value really changes here, from true to false, so the silence checked below is not the
    // "same value" case of the other properties. This put neither broadcasts, marks the document
    // modified nor empties the history.
    EXPECT_EQ(face->put_EnableParameterPrompting(VARIANT_FALSE), S_OK);
    ASSERT_EQ(face->get_EnableParameterPrompting(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(hasUndo());
}

// Every put is refused while the report prints, and works again after.
TEST_F(ReportFaceTest, PutsAreRefusedWhileTheReportPrints)
{
    initialise();
    ComPtr<IReport> face = report();
    // Held by pointer so that the printing state can be ended in the middle of the test with
    // reset(); the same face is then used again.
    auto printing = std::make_unique<RDPrintingInProgress>(*document);
    LMFieldMappingType type{};
    // The calls are made while the table is filled, in row order, and the loop below only compares
    // their results. FieldMappingType is refused for reading as well, unlike VerifyOnEveryPrint,
    // whose getter still answers during printing.
    const struct {
        const char* member;
        HRESULT result;
    } refused[] = {
        {"VerifyOnEveryPrint", face->put_VerifyOnEveryPrint(VARIANT_FALSE)},
        {"EnableParameterPrompting", face->put_EnableParameterPrompting(VARIANT_FALSE)},
        {"FieldMappingType put", face->put_FieldMappingType(lmEventFieldMapping)},
        {"FieldMappingType get", face->get_FieldMappingType(&type)},
    };
    for (const auto& entry : refused)
        EXPECT_EQ(entry.result, E_ACCESSDENIED) << entry.member;
    // The refusal must come before any effect: the option keeps its 1, the mapping type has not
    // become 2, no hint was sent and the history is intact.
    EXPECT_EQ(options().getVerifyOnEveryPrint(), 1);
    EXPECT_NE(dataInterface()->getFieldMappingType(), 2);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_TRUE(hasUndo());
    VARIANT_BOOL flag = 0;
    EXPECT_EQ(face->get_VerifyOnEveryPrint(&flag), S_OK) << "reading is allowed";

    printing.reset();
    EXPECT_EQ(face->put_VerifyOnEveryPrint(VARIANT_FALSE), S_OK);
    EXPECT_EQ(options().getVerifyOnEveryPrint(), 0);
}

TEST_F(ReportFaceTest, AMainReportHasNoParentAndNoApplicationOfItsOwn)
{
    initialise();
    ComPtr<IReport> face = report();
    // Starts as a non-null pointer, so the null checked below can only have been written by the
    // call. S_OK with null is the answer for "no parent", not an error.
    IReport* parent = face.get();
    EXPECT_EQ(face->get_Parent(&parent), S_OK);
    EXPECT_EQ(parent, nullptr);
    IApplication* application = nullptr;
    EXPECT_EQ(face->get_Application(&application), E_POINTER) << "a document made without an application";
    EXPECT_EQ(application, nullptr);
}

TEST_F(ReportFaceTest, ASubreportsParentIsTheMainReport)
{
    initialise();
    auto* subreport = new RDReportDocument(document, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    IReport* face = nullptr;
    ASSERT_EQ(subreport->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    IReport* parent = nullptr;
    ASSERT_EQ(face->get_Parent(&parent), S_OK);
    // Comparing pointers works because the document answers IReport with the same pointer each
    // time. get_Parent() returned a counted reference and GetInterface() did not, so only the
    // parent is released.
    EXPECT_EQ(parent, document->GetInterface(IID_IReport));
    parent->Release();
    face->Release();
}

TEST_F(ReportFaceTest, TheDispatchHalfFindsTheMembersByName)
{
    initialise();
    ComPtr<IReport> face = report();
    UINT count = 0;
    ASSERT_EQ(face->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    // A u"" literal, because OLECHAR is a 16-bit character here whatever the width of wchar_t.
    // GetIDsOfNames() takes a non-const pointer, hence the cast.
    LPOLESTR name = const_cast<LPOLESTR>(u"VerifyOnEveryPrint");
    DISPID id = 0;
    ASSERT_EQ(face->GetIDsOfNames(GUID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 0xb1);

    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_FALSE;
    // IDispatch wants the new value of a property put passed as an argument named
    // DISPID_PROPERTYPUT, so the single argument is counted in both cArgs and cNamedArgs.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put;
    put.rgvarg = &value;
    put.rgdispidNamedArgs = &named;
    put.cArgs = 1;
    put.cNamedArgs = 1;
    ASSERT_EQ(face->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(options().getVerifyOnEveryPrint(), 0);

    DISPPARAMS none;
    VARIANT result;
    VariantInit(&result);
    // The same id serves reading and writing; only the DISPATCH_ flag tells them apart. The result
    // must come back typed as VT_BOOL, not as a plain integer.
    ASSERT_EQ(face->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);
}

TEST_F(ReportFaceTest, EveryDatabaseRequestGivesTheDataInterfacesOneProxy)
{
    // Installed here and not in the fixture, as this is the one test of the class that expects
    // get_Database() to succeed.
    InstallDatabaseAutomation();
    initialise();
    ComPtr<IReport> face = report();
    ComPtr<IDatabase> first;
    ComPtr<IDatabase> second;
    ASSERT_EQ(face->get_Database(first.out()), S_OK);
    ASSERT_EQ(face->get_Database(second.out()), S_OK);
    ASSERT_TRUE(first);
    // Both references are held at this point, so equal addresses mean one object and not a freed
    // address used again.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(DataInterfaceOfDatabase(first.get()), dataInterface());
}

} // namespace
