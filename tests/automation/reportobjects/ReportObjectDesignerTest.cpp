// The designer's report-object interface (IDReportObject) and the property
// categories (ICategorizeProperties) of the report objects of the
// every-kind sample, as a designer host calls them: moves and resizes run
// as undoable commands, the Format Editor (a test double of the designer
// host) tells the property sinks what it changed, the drawing-order
// commands carry their names, and the kinds a member cannot serve are
// refused.
#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "automation/reportobjects/ReportObjectDesignerHost.h"
#include "automation/sections/SectionsAutomation.h"
#include "commands/formats/RDChangeAdornmentCommand.h"
#include "commands/formats/RDChangeFieldFormatCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "foundation/strings/CSString.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/ICategorizeProperties.h"
#include "platform/com/IPropertyNotifySink.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/automation/report/ReportFileFixture.h"
#include "tests/support/RecordingNotifySink.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IDReportObject.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISection.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using reportfiles::Text;

// Answers the Format Editor with OK and the command `make` builds for the
// object, or with Cancel when `make` is empty; counts the sheets opened.
class DesignerSheetDouble final : public HeadlessReportObjectDesignerHost {
public:
    // Counts the sheet and notes its kind before `make` is looked at, so a cancelled editor is
    // counted just like a confirmed one. The command is handed out through the reference and is
    // null on Cancel; the object is passed on only when there is a `make` to call.
    int runFormatSheet(RDReportDocument& document, const ReportObjectSheetRequest& request,
        CSCommand*& command) override
    {
        ++sheets;
        lastSheet = request.sheet;
        command = make ? make(document, *request.object) : nullptr;
        return make ? IDOK : IDCANCEL;
    }

    // Empty until a test sets it, so a sheet opened before then ends in Cancel. Assigning a null
    // pointer empties it again, which is how the cancelled cases are written.
    std::function<CSCommand*(RDReportDocument&, RDReportObject&)> make;
    int sheets = 0;
    ReportObjectSheet lastSheet = ReportObjectSheet::Object;
};

// The tests act through the COM interfaces and check the results on the model objects behind them,
// so the fixture keeps both: counted references to the application and report, and plain pointers
// into the opened document.
class ReportObjectDesignerTest : public reportfiles::ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        InstallSectionAutomation();
        const SampleReport* sample = FindSampleReport("every-kind.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = file("every-kind.rpt");
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        // The open method goes in as VT_ERROR, the type Automation uses for an optional argument
        // that was left out.
        VARIANT method;
        VariantInit(&method);
        method.vt = VT_ERROR;
        ASSERT_EQ(m_application->OpenReport(Text(path), method, m_report.out()), S_OK);
        // Goes from the interface back to the C++ object that implements it, which gives access to
        // the document itself. The pointer is borrowed: the fixture never deletes it, and it is
        // meant for use only while the report is open.
        m_document = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))
                         ->getReportDocument(0);
        ASSERT_NE(m_document, nullptr);
        RDArea* detail = m_document->getReportDefinition()->getDetailArea()->getHeaderArea();
        // The move test needs a second section in the same area as its target, so a sample with a
        // single detail section stops here rather than failing later in the tests.
        ASSERT_GE(detail->getSectionCount(), 2);
        m_details = detail->getSection(0);
        m_second = detail->getSection(1);
        ASSERT_GE(m_details->getObjectCount(), 6) << "a line, a box, a text, two OLE objects and fields";
        // The designer host is shared state outside the fixture. The call returns the host it
        // replaces, which TearDown puts back.
        m_previousHost = SetReportObjectDesignerHost(&m_host);
    }
    void TearDown() override
    {
        // The double is a member of this fixture, so it has to be uninstalled before the fixture
        // is destroyed. The report is then let go before the application that opened it.
        SetReportObjectDesignerHost(m_previousHost);
        m_report.reset();
        m_application.reset();
    }

    // The first object of the detail section `is` holds for.
    RDReportObject* detailObject(bool (RDReportObject::*is)() const) const
    {
        // Searches in the section's own object order and stops at the first match, so with two OLE
        // objects the same one is found as long as the order stays unchanged. Returns null when no
        // object matches; the tests assert on the result before using it.
        for (int32_t i = 0; i < m_details->getObjectCount(); ++i)
            if ((m_details->getObject(i)->*is)())
                return m_details->getObject(i);
        return nullptr;
    }
    // Queries the object for the interface and leaves the reference with the returned ComPtr. A
    // function with a return value cannot use the ASSERT macros, so a failed query is recorded and
    // an empty pointer may come back.
    template <typename Interface> static ComPtr<Interface> designerInterface(RDReportObject& object, REFIID iid)
    {
        ComPtr<Interface> answer;
        EXPECT_EQ(QueryReportObjectInterface(object, iid, reinterpret_cast<void**>(answer.out())), S_OK);
        return answer;
    }
    static ComPtr<ISection> sectionInterface(RDSection& section)
    {
        ComPtr<ISection> answer;
        EXPECT_EQ(section.queryProxyInterface(IID_ISection, reinterpret_cast<void**>(answer.out())), S_OK);
        return answer;
    }
    // Expects that there is something to undo, so it suits only the places where a command must
    // have run. Tests that want an empty history call getUndoCommandName themselves and expect
    // false.
    CString undoName() const
    {
        CString name;
        EXPECT_TRUE(m_document->getUndoCommandName(name));
        return name;
    }
    // The object's property-notify connection point.
    static ComPtr<IConnectionPoint> designerNotifyPoint(RDReportObject& object)
    {
        // The container is needed only to find the point and is released on return; the caller
        // keeps the point for Advise and Unadvise.
        ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(QueryReportObjectInterface(object, IID_IConnectionPointContainer,
                      reinterpret_cast<void**>(container.out())),
            S_OK);
        ComPtr<IConnectionPoint> point;
        EXPECT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, point.out()), S_OK);
        return point;
    }

    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
    RDReportDocument* m_document = nullptr;
    RDSection* m_details = nullptr;
    RDSection* m_second = nullptr;
    DesignerSheetDouble m_host;
    IReportObjectDesignerHost* m_previousHost = nullptr;
};

TEST_F(ReportObjectDesignerTest, ChangeObjectBoundsRunsOneUndoableResize)
{
    RDReportObject* field = detailObject(&RDReportObject::isFieldObject);
    ASSERT_NE(field, nullptr);
    // A copy of the rectangle, so that it still holds the old edges after the resize and can be
    // compared again after the undo.
    const RECT before = field->getBounds();
    const auto designer = designerInterface<IDReportObject>(*field, IID_IDReportObject);
    ASSERT_TRUE(designer);
    // Left moves by 60 and right by 300, so the field shifts and also grows 240 wider, and the one
    // call must still enter the history under the resize name. A null section is accepted here,
    // unlike in moveObject, where the target is required.
    ASSERT_EQ(designer->changeObjectBounds(before.left + 60, before.top, before.right + 300, before.bottom, nullptr, 0,
                  0),
        S_OK);
    EXPECT_EQ(field->getBounds().left, before.left + 60);
    EXPECT_EQ(field->getBounds().right, before.right + 300);
    CSString resize;
    // The expected name comes from the string resources instead of a literal, so the test checks
    // which name was used and not its wording.
    ASSERT_TRUE(resize.loadStringSafe(16854));
    EXPECT_EQ(undoName(), CString(resize));
    LONG left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(designer->getContentRect(&left, &top, &right, &bottom), S_OK);
    EXPECT_EQ(right, before.right + 300);

    // A single undo must bring back both edges; had the change been split into two commands, one
    // of them would still be in place.
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(field->getBounds().left, before.left);
    EXPECT_EQ(field->getBounds().right, before.right);
}

TEST_F(ReportObjectDesignerTest, MoveObjectRunsOneUndoableMoveIntoAnotherSection)
{
    RDReportObject* text = detailObject(&RDReportObject::isTextObject);
    ASSERT_NE(text, nullptr);
    const auto designer = designerInterface<IDReportObject>(*text, IID_IDReportObject);
    const ComPtr<ISection> target = sectionInterface(*m_second);
    // The target section comes first, followed by the new left and top. The null second section is
    // accepted, while a null target would be refused.
    ASSERT_EQ(designer->moveObject(target.get(), 120, 0, nullptr, 0, 0), S_OK);
    EXPECT_EQ(text->getSection(), m_second);
    EXPECT_EQ(text->getBounds().left, 120);
    CSString move;
    ASSERT_TRUE(move.loadStringSafe(16853));
    EXPECT_EQ(undoName(), CString(move));

    // One undo returns the text to its first section, which shows that the change of section
    // belongs to the same command as the change of position.
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(text->getSection(), m_details);
}

TEST_F(ReportObjectDesignerTest, SectionArgumentsThatAreNoSectionsAreRefused)
{
    RDReportObject* box = detailObject(&RDReportObject::isBoxObject);
    RDReportObject* line = detailObject(&RDReportObject::isLineObject);
    ASSERT_TRUE(box && line);
    const RECT before = box->getBounds();
    const auto designer = designerInterface<IDReportObject>(*box, IID_IDReportObject);
    // Another report object's interface passed where a section belongs.
    ComPtr<IUnknown> notASection;
    ASSERT_EQ(QueryReportObjectInterface(*line, IID_IUnknown, reinterpret_cast<void**>(notASection.out())), S_OK);
    // The pointer is a valid IUnknown but has no ISection methods behind it, so the called member
    // may do no more than query it before it refuses. Calling a section method through it would
    // run into a foreign vtable.
    auto* wrong = reinterpret_cast<ISection*>(notASection.get());
    const ComPtr<ISection> section = sectionInterface(*m_second);
    EXPECT_EQ(designer->changeObjectBounds(0, 0, 600, 600, wrong, 0, 0), E_INVALIDARG);
    EXPECT_EQ(designer->moveObject(wrong, 0, 0, nullptr, 0, 0), E_INVALIDARG);
    // A null target is refused as well, and in the next call a good target does not make up for a
    // wrong second section: both arguments are checked.
    EXPECT_EQ(designer->moveObject(nullptr, 0, 0, nullptr, 0, 0), E_INVALIDARG);
    EXPECT_EQ(designer->moveObject(section.get(), 0, 0, wrong, 0, 0), E_INVALIDARG);
    EXPECT_EQ(box->getSection(), m_details);
    EXPECT_EQ(box->getBounds().right, before.right);
    // The box could also be unchanged because a command ran and was undone or had no effect; an
    // empty history rules out that a command was left behind.
    CString name;
    EXPECT_FALSE(m_document->getUndoCommandName(name)) << "no command was run";
}

TEST_F(ReportObjectDesignerTest, AConfirmedFormatEditorTellsTheSinksWhatChangedAndACancelledOneNothing)
{
    // One run of the Format Editor: the object to look for, the command the editor answers with
    // (none means Cancel), the sheet that must open, and the property ids the sink must hear.
    struct Case {
        const char* what;
        bool (RDReportObject::*is)() const;
        std::function<CSCommand*(RDReportDocument&, RDReportObject&)> make;
        ReportObjectSheet sheet;
        std::vector<DISPID> heard;
    };
    // Flips the present value, so the command makes a real change whatever the sample holds. The
    // copied format is destroyed when the lambda returns, so the command must not go on referring
    // to it.
    const auto keepTogether = [](RDReportDocument& document, RDReportObject& object) -> CSCommand* {
        std::unique_ptr<RDReportObjectFormat> format = CopyReportObjectFormat(object);
        format->setKeepObjectTogether(format->getKeepObjectTogether() ? 0 : 1);
        return new RDChangeObjectFormatCommand(&document, &object, *format);
    };
    // Picks whichever of two colours the object does not have: 0x00FF00 becomes 0x0000FF, and any
    // other colour becomes 0x00FF00.
    const auto backColour = [](RDReportDocument& document, RDReportObject& object) -> CSCommand* {
        std::unique_ptr<RDAdornmentType> border = CopyReportObjectBorder(object);
        border->setBackColor(border->getBackColor() == 0x00FF00 ? 0x0000FF : 0x00FF00);
        return new RDChangeAdornmentCommand(&document, &object, *border);
    };
    // Works for field objects only: the cast to a reference throws std::bad_cast for another kind.
    // Three decimal places become 1 and any other number becomes 3, so the new format differs from
    // the old one.
    const auto decimalPlaces = [](RDReportDocument& document, RDReportObject& object) -> CSCommand* {
        auto& field = dynamic_cast<RDFieldObject&>(object);
        RDFieldFormat format(dynamic_cast<const RDFieldFormat&>(*field.getFieldFormat()), false);
        format.getNumericFormat().setDecimalPlaces(format.getNumericFormat().getDecimalPlaces() == 3 ? 1 : 3);
        return new RDChangeFieldFormatCommand(&document, &field, format);
    };
    // The ids are compared as a whole list, so their order, a repeated id or an extra one matters.
    // 0x66 and 0x67 are heard in each confirmed case, while the other ids depend on the object and
    // the change. A null `make` goes with an empty list.
    const Case cases[] = {
        {"field decimal places", &RDReportObject::isFieldObject, decimalPlaces, ReportObjectSheet::FieldFormat,
            {0x75, 0x76, 0x81, 0x1F6, 0x66, 0x67, 0x68, 0x69}},
        {"box keep together", &RDReportObject::isBoxObject, keepTogether, ReportObjectSheet::Box,
            {0x74, 0xD1, 0x66, 0x67, 0xCA, 0xCB}},
        {"OLE background colour", &RDReportObject::isOleObject, backColour, ReportObjectSheet::Picture,
            {0x70, 0x66, 0x67, 0x68, 0x69}},
        {"OLE cancelled", &RDReportObject::isOleObject, nullptr, ReportObjectSheet::Picture, {}},
        {"line cancelled", &RDReportObject::isLineObject, nullptr, ReportObjectSheet::Line, {}},
    };
    for (const Case& format : cases) {
        SCOPED_TRACE(format.what);
        RDReportObject* object = detailObject(format.is);
        ASSERT_NE(object, nullptr);
        // A new sink for each case starts with nothing heard, so the ids of an earlier case cannot
        // slip into this one.
        RecordingNotifySink sink;
        const ComPtr<IConnectionPoint> point = designerNotifyPoint(*object);
        ASSERT_TRUE(point);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
        m_host.make = format.make;
        // The double counts across all cases, so only the difference shows that this call opened
        // exactly one sheet.
        const int sheetsBefore = m_host.sheets;
        const auto designer = designerInterface<IDReportObject>(*object, IID_IDReportObject);
        // Cancel is no error: the call returns S_OK in the cancelled cases too, and only the
        // silent sink tells them apart.
        EXPECT_EQ(designer->formatObject(0), S_OK);
        EXPECT_EQ(m_host.sheets, sheetsBefore + 1);
        EXPECT_EQ(m_host.lastSheet, format.sheet);
        EXPECT_EQ(sink.changed, format.heard);
        // The sink lives on the stack of this pass through the loop, so the connection has to be
        // cut before it goes out of scope.
        EXPECT_EQ(point->Unadvise(cookie), S_OK);
    }
}

TEST_F(ReportObjectDesignerTest, CanMoveAnswersOneAndTheOrderCommandsCarryTheirDirectionsNames)
{
    // A field steps over the section's other objects that are no lines or
    // boxes.
    RDReportObject* field = detailObject(&RDReportObject::isFieldObject);
    ASSERT_NE(field, nullptr);
    const auto designer = designerInterface<IDReportObject>(*field, IID_IDReportObject);
    // Starts at -7, a value that is neither true nor false, so an answer that was never written
    // would show. The members answer 1 and not VARIANT_TRUE, which is -1, so the test compares
    // with the number.
    VARIANT_BOOL answer = -7;
    ASSERT_EQ(designer->canMove(&answer), S_OK);
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(designer->canResize(&answer), S_OK);
    EXPECT_EQ(answer, 1);

    struct Case {
        LMObjectMoveDirection direction;
        UINT nameId;
    };
    // The order gives each step room: from the front the field can go backward, and after that
    // forward again. Moving to the back comes last because the checks after the loop rely on that
    // position. The four names differ, so a step that added no command would leave the previous
    // name on top and fail.
    const Case cases[] = {
        {lmMoveToFront, 17169}, {lmMoveBackward, 17166}, {lmMoveForward, 17168}, {lmMoveToBack, 17167}};
    for (const Case& order : cases) {
        SCOPED_TRACE(order.nameId);
        ASSERT_EQ(designer->moveObjectOrder(order.direction), S_OK);
        CSString name;
        ASSERT_TRUE(name.loadStringSafe(order.nameId));
        EXPECT_EQ(undoName(), CString(name));
    }
    // Moved to the back last, it can go no further back, but forward.
    ASSERT_EQ(designer->canMoveObjectOrder(lmMoveToBack, &answer), S_OK);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(designer->canMoveObjectOrder(lmMoveBackward, &answer), S_OK);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(designer->canMoveObjectOrder(lmMoveToFront, &answer), S_OK);
    EXPECT_EQ(answer, 1);
    // A known direction that is merely impossible now answers S_OK with 0; a value that is no
    // direction is an error, both for the question and for the move.
    EXPECT_EQ(designer->canMoveObjectOrder(static_cast<LMObjectMoveDirection>(4), &answer), E_INVALIDARG);
    EXPECT_EQ(designer->moveObjectOrder(static_cast<LMObjectMoveDirection>(-1)), E_INVALIDARG);
}

TEST_F(ReportObjectDesignerTest, MembersForOtherKindsRefuseAnObjectOfTheWrongKind)
{
    RDReportObject* field = detailObject(&RDReportObject::isFieldObject);
    RDReportObject* line = detailObject(&RDReportObject::isLineObject);
    ASSERT_TRUE(field && line);
    const auto onField = designerInterface<IDReportObject>(*field, IID_IDReportObject);
    const auto onLine = designerInterface<IDReportObject>(*line, IID_IDReportObject);
    const int dialogsBefore = m_host.dialogsAsked();
    EXPECT_EQ(onField->formatChart(0), E_INVALIDARG);
    EXPECT_EQ(onField->formatCrossTab(0), E_INVALIDARG);
    EXPECT_EQ(onField->formatSubreport(0), E_INVALIDARG);
    EXPECT_EQ(m_host.dialogsAsked(), dialogsBefore) << "no dialog opens for a kind it does not serve";
    LMAlignment alignment = lmDefaultAlign;
    EXPECT_EQ(onLine->getAlignment(&alignment), E_INVALIDARG);
    EXPECT_EQ(onLine->setAlignment(lmRightAlign), E_INVALIDARG);
    // A made-up pointer that is never followed. It shows that the refusal also clears the output,
    // so a caller that releases whatever is not null does no harm.
    IDispatch* font = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(onLine->getFont(&font), E_INVALIDARG);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(onLine->setFont(nullptr), E_INVALIDARG);
    // The same member succeeds on the field, so the line was refused for its kind and not because
    // of the call itself.
    ASSERT_EQ(onField->getAlignment(&alignment), S_OK);
    CString name;
    EXPECT_FALSE(m_document->getUndoCommandName(name));
}

TEST_F(ReportObjectDesignerTest, PropertiesFallIntoTheirCategories)
{
    RDReportObject* field = detailObject(&RDReportObject::isFieldObject);
    ASSERT_NE(field, nullptr);
    const auto categories = designerInterface<ICategorizeProperties>(*field, IID_ICategorizeProperties);
    ASSERT_TRUE(categories);
    struct Case {
        DISPID member;
        PROPCAT category;
    };
    // The standard PROPCAT values are negative and the designer's own categories run from 100 to
    // 106. Several ids may share a category, as 0x7C and 0x1F2 share 100. The id -800 is answered
    // with S_OK and Misc rather than refused.
    std::vector<Case> cases = {{0x225, PROPCAT_Behavior}, {0x66, PROPCAT_Position}, {0xCB, PROPCAT_Position},
        {0x71, PROPCAT_Appearance}, {0x75, PROPCAT_Text}, {0x76, PROPCAT_Font}, {0x7C, 100}, {0x1F2, 100},
        {0x88, 101}, {0x89, 102}, {0x193, 103}, {0x9B, 104}, {0xF2, 105}, {0x1CA, 106}, {0x16D, PROPCAT_Misc},
        {-800, PROPCAT_Misc}};
    // Both ends are included, which adds ten font ids, 0x1FC to 0x205.
    for (DISPID font = 0x1FC; font <= 0x205; ++font)
        cases.push_back({font, PROPCAT_Font});
    for (const Case& expected : cases) {
        // Reset for each id to 0, which no case expects, so an answer cannot be carried over from
        // the id before.
        PROPCAT category = 0;
        ASSERT_EQ(categories->MapPropertyToCategory(expected.member, &category), S_OK);
        EXPECT_EQ(category, expected.category) << std::hex << expected.member;
    }
    // An unknown category, here 99, still answers S_OK but sets the name to null, so callers must
    // check the name and not just the result. The bogus starting value proves that the null was
    // written.
    BSTR name = reinterpret_cast<BSTR>(1);
    ASSERT_EQ(categories->GetCategoryName(99, 0, &name), S_OK);
    EXPECT_EQ(name, nullptr);
    ASSERT_EQ(categories->GetCategoryName(103, 0, &name), S_OK);
    EXPECT_EQ(CString(name), CString(u"Date Format:"));
    // A returned name belongs to the caller, who frees it. The null from category 99 needed no
    // freeing.
    SysFreeString(name);
}

TEST_F(ReportObjectDesignerTest, TheDirectSettersChangeTheModelWithoutAHistory)
{
    RDReportObject* line = detailObject(&RDReportObject::isLineObject);
    ASSERT_NE(line, nullptr);
    const auto designer = designerInterface<IDReportObject>(*line, IID_IDReportObject);
    // These setters write to the line's bounds at once and leave nothing to undo, unlike
    // changeObjectBounds, which goes through a command.
    ASSERT_EQ(designer->setLineBoxTop(90), S_OK);
    ASSERT_EQ(designer->setLineBoxWidth(3000), S_OK);
    EXPECT_EQ(line->getBounds().top, 90);
    EXPECT_EQ(line->getWidth(), 3000);
    CString name;
    EXPECT_FALSE(m_document->getUndoCommandName(name));
    LONG baseline = 0;
    ASSERT_EQ(designer->getObjectBaseline(&baseline), S_OK);
    EXPECT_EQ(baseline, line->getHeight()) << "a line has no text baseline";
    // Neither of the two boolean values, so the false below must have been written by the call.
    VARIANT_BOOL connected = -5;
    ASSERT_EQ(designer->isConnectedToRepository(&connected), S_OK);
    EXPECT_EQ(connected, VARIANT_FALSE);
}

TEST_F(ReportObjectDesignerTest, TheClipboardTheToolTipAndTheRepositoryLinkFollowTheModel)
{
    RDReportObject* field = detailObject(&RDReportObject::isFieldObject);
    ASSERT_NE(field, nullptr);
    const auto designer = designerInterface<IDReportObject>(*field, IID_IDReportObject);
    ASSERT_EQ(designer->copyToClipboard(), S_OK);
    const RDClipboardData copied = RDClipboardData::fromClipboard();
    EXPECT_TRUE(copied.offers(RDObjectClipboard::objectFormat()));
    EXPECT_TRUE(copied.offers(RDObjectClipboard::descriptorFormat()));

    std::unique_ptr<RDReportObjectFormat> format = CopyReportObjectFormat(*field);
    // The format is set straight on the model, without a command, so this step adds nothing to the
    // history that the undo further down depends on.
    format->setToolTipTextValue(CString(u"The amount"));
    format->setToolTipValue(CString(u"The amount"));
    ASSERT_EQ(field->setObjectFormat(*format), 0u);
    CString expected;
    ASSERT_TRUE(field->getFormulaText(expected));
    // Makes sure that the model's text really holds the new tip. Without this, the comparison
    // below would also pass if both sides were empty.
    EXPECT_NE(expected.Find(u"The amount"), -1) << expected.ToUtf8();
    BSTR tip = nullptr;
    ASSERT_EQ(designer->getToolTipText(&tip), S_OK);
    EXPECT_EQ(CString(tip), expected);
    // The tip is a string handed over to the caller, so the test frees it after comparing.
    SysFreeString(tip);

    // The id is also written directly to the model, so the disconnection is the latest command
    // when undoCommand runs.
    field->setRepositoryId(CString(u"repository-7"));
    VARIANT_BOOL connected = 0;
    ASSERT_EQ(designer->isConnectedToRepository(&connected), S_OK);
    EXPECT_EQ(connected, VARIANT_TRUE);
    ASSERT_EQ(designer->disconnectRepository(), S_OK);
    ASSERT_EQ(designer->isConnectedToRepository(&connected), S_OK);
    EXPECT_EQ(connected, VARIANT_FALSE);
    // The disconnection is in the history.
    ASSERT_EQ(m_document->undoCommand(), 0u);
    CString id;
    // Undoing must restore the id itself and not just the connected state, so the text is compared
    // as well.
    EXPECT_TRUE(field->getRepositoryId(id));
    EXPECT_EQ(id, CString(u"repository-7"));
}

} // namespace
