// An OLE object as a host reaches it: its kind, the picture and the
// document one formatted instance shows, its link source and the condition
// formulas it takes.
#include "automation/reportobjects/RDOleObjectProxy.h"
#include "foundation/images/CSDIB.h"
#include "objects/pictures/OleLocationFile.h"
#include "objects/pictures/RDOleItem.h"
#include "platform/com/IPicture.h"
#include "platform/com/PictureObject.h"
#include "platform/images/PictureDecoder.h"
#include "tests/automation/reportobjects/AnalysisObjectsFixture.h"

#include <sys/stat.h>

namespace {

// Drives an OLE object through ILMOleObject and checks each answer against the RDOleObject behind
// it. The tests on the interface start with addOle, which returns the interface and hands out the
// model, so one test can read both sides. The formatted picture and the location are accepted only
// between enterInstanceMode and leaveInstanceMode of the detail section, so those tests first try
// the call outside that span and then inside it. One test leaves the interface out and calls
// CreateOleItemFromLocation directly, because the interface folds the refusal reasons into one
// message.
constexpr uint32_t invalidFileMessage = 30409;

class OleObjectAutomationTest : public AnalysisObjectsFixture {
protected:
    // A picture object of the PNG, as a client would make one.
    ComPtr<IDispatch> pngPicture()
    {
        std::vector<uint8_t> dib;
        // The pixels are moved into the picture object, so dib is not to be used after the next
        // call. The out pointer already carries a reference under COM's rules, which is why it is
        // adopted rather than assigned.
        EXPECT_EQ(images::DecodePicture(analysisSixByFourPng, sizeof analysisSixByFourPng, dib),
            images::DecodeError::None);
        IDispatch* made = nullptr;
        EXPECT_EQ(CreatePictureFromDib(std::move(dib), IID_IPictureDisp, reinterpret_cast<void**>(&made)), S_OK);
        return ComPtr<IDispatch>::adopt(made);
    }
    HRESULT setLocation(ILMOleObject& ole, const std::filesystem::path& path)
    {
        const AnalysisText text(path);
        return ole.SetOleLocation(text);
    }
};

TEST_F(OleObjectAutomationTest, TheKindIsOleObjectAndErrorsAreItsOwn)
{
    RDOleObject* model = nullptr;
    ComPtr<ILMOleObject> ole = addOle(model);
    ASSERT_TRUE(ole);
    // Starts as another kind, so the later comparison passes only if get_Kind wrote its answer.
    LMObjectKind kind = lmFieldObject;
    EXPECT_EQ(ole->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmOleObject);
    ComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(ole->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(errors.out())), S_OK);
    // S_FALSE is a success code too, so the two answers can be told apart only by comparing exact
    // values, not with SUCCEEDED.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ILMOleObject), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IReportObject), S_FALSE);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(ole->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
    // The cast compares addresses inside the object, not COM identity. An IDispatch served from
    // another base of the same object would fail here even though it belonged to that object.
    EXPECT_EQ(static_cast<IUnknown*>(dispatch.get()), static_cast<IUnknown*>(ole.get()))
        << "IDispatch is the kind's own part";
}

TEST_F(OleObjectAutomationTest, TheFormattedPictureServesOnlyInsideTheFormatEvent)
{
    RDOleObject* model = nullptr;
    ComPtr<ILMOleObject> ole = addOle(model);
    ASSERT_TRUE(ole);
    ComPtr<IDispatch> picture = pngPicture();
    ASSERT_TRUE(picture);
    IDispatch* read = nullptr;
    EXPECT_EQ(ole->get_FormattedPicture(&read), E_ACCESSDENIED) << "in design";
    EXPECT_EQ(ole->putref_FormattedPicture(picture.get()), E_ACCESSDENIED);
    detailSection()->enterInstanceMode();
    // Inside the event the answer changes from E_ACCESSDENIED to E_NOTIMPL: access is granted, but
    // no picture has been set yet.
    EXPECT_EQ(ole->get_FormattedPicture(&read), E_NOTIMPL) << "before a picture is set";
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(ole->putref_FormattedPicture(nullptr), E_INVALIDARG);
    ASSERT_EQ(ole->putref_FormattedPicture(picture.get()), S_OK);
    // The get hands out a reference of its own, released below once the pointers are compared.
    ASSERT_EQ(ole->get_FormattedPicture(&read), S_OK);
    EXPECT_EQ(read, picture.get()) << "the same picture as IPictureDisp";
    if (read)
        read->Release();
    // An object that is no picture is refused and leaves none.
    ComPtr<IDispatch> notPicture;
    // The OLE object itself serves as the non-picture: it has an IDispatch, so the put gets past
    // the null check and fails only on the missing picture interface.
    ASSERT_EQ(ole->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(notPicture.out())), S_OK);
    EXPECT_EQ(ole->putref_FormattedPicture(notPicture.get()), E_NOINTERFACE);
    // The picture set earlier is gone as well, so a put refused with E_NOINTERFACE is not without
    // effect: it clears the instance picture.
    EXPECT_EQ(model->getInstancePicture(), nullptr);
    detailSection()->leaveInstanceMode();
}

TEST_F(OleObjectAutomationTest, ALocationMustBeARegularPictureFile)
{
    RDOleObject* model = nullptr;
    ComPtr<ILMOleObject> ole = addOle(model);
    ASSERT_TRUE(ole);
    EXPECT_EQ(setLocation(*ole, writePng()), E_ACCESSDENIED) << "outside the Format event";
    const char words[] = "no picture here\n";
    // The name promises a PNG but the content is text, so a refusal must come from decoding. One
    // byte less than sizeof leaves the terminating zero out of the file.
    const std::filesystem::path text = writeFile("notes.png", words, sizeof words - 1);
    const std::filesystem::path fifo = folder.path() / "pipe.png";
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. A
    // location that was opened before its file type was checked could hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(fifo.string().c_str(), 0600), 0);
    detailSection()->enterInstanceMode();
    // A missing file, a device, a pipe, a text file and a directory must all end in the same
    // message, and none may leave an instance item behind.
    for (const std::filesystem::path& refused :
        {folder.path() / "missing.png", std::filesystem::path("/dev/zero"), fifo, text, folder.path()}) {
        EXPECT_EQ(setLocation(*ole, refused), messageResult(invalidFileMessage)) << refused;
        EXPECT_EQ(lastErrorText(), "Invalid file name.");
        EXPECT_EQ(model->getInstanceOleItem(), nullptr) << refused;
    }
    // A path that only becomes the PNG once made canonical is taken.
    const std::filesystem::path png = writePng();
    // Goes into the folder, up to its parent and back down by name, so the path spells the same
    // PNG with "." and ".." in the middle.
    const std::filesystem::path roundabout = folder.path() / "." / ".." / folder.path().filename() / png.filename();
    ASSERT_EQ(setLocation(*ole, roundabout), S_OK);
    RDOleItem* item = model->getInstanceOleItem();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item, model->getItem()) << "the design item stays";
    SIZE extent{0, 0};
    ASSERT_TRUE(item->getExtent(extent));
    // 6 by 4 pixels at 3780 a metre, in HIMETRIC.
    EXPECT_NEAR(extent.cx, 6 * 100000.0 / 3780, 2.0);
    // A pixel is 100000 / 3780, about 26.46 HIMETRIC units, so the extent is about 158.7 by 105.8.
    // The tolerance of 2 leaves room for rounding to whole units.
    EXPECT_NEAR(extent.cy, 4 * 100000.0 / 3780, 2.0);
    detailSection()->leaveInstanceMode();
    EXPECT_EQ(model->getInstanceOleItem(), nullptr) << "the instance values go with the Format event";
}

TEST_F(OleObjectAutomationTest, ALocationIsRefusedForWhatItIsBeforeItIsRead)
{
    // A sparse file one byte past the limit: its size alone refuses it.
    const std::filesystem::path huge = writePng();
    // The file still begins with the valid PNG, so neither its name nor its header can be the
    // reason for the refusal.
    std::filesystem::resize_file(huge, MaxOleLocationFileBytes + 1);
    struct Case {
        std::filesystem::path path;
        images::DecodeError why;
    };
    const Case cases[] = {
        {folder.path() / "missing.png", images::DecodeError::FileNotFound},
        {"/dev/zero", images::DecodeError::FileUnreadable},
        {huge, images::DecodeError::TooLarge},
    };
    for (const Case& c : cases) {
        RDOleItem* item = new RDOleItem(document);
        // The current error is cleared for each case; otherwise a code left by the previous case
        // could satisfy the check on GetCurrentError.
        ClearCurrentError();
        EXPECT_EQ(CreateOleItemFromLocation(*item, CString::FromUtf8(c.path.string())), StatusFromDecodeError(c.why))
            << c.path;
        EXPECT_EQ(GetCurrentError().getCode(), StatusFromDecodeError(c.why)) << c.path;
        // The item belongs to no object here, so the test disposes of it itself, also after a
        // failed load.
        item->deleteWithStorage();
    }
}

TEST_F(OleObjectAutomationTest, AnEmbeddedObjectHasNoLinkSource)
{
    RDOleObject* model = nullptr;
    ComPtr<ILMOleObject> ole = addOle(model);
    ASSERT_TRUE(ole);
    const AnalysisText stale(u"stale");
    // source begins as a non-null pointer, so finding null afterwards proves that the call wrote
    // to it.
    BSTR source = stale;
    ASSERT_EQ(ole->GetLinkSource(&source), S_OK);
    EXPECT_EQ(source, nullptr) << "an out value, whatever it held";
    // The model is taken out of the section before it is deleted, so the section keeps no pointer
    // to it. The interface outlives the model and must answer E_POINTER from then on.
    detailSection()->removeObject(model);
    delete model;
    EXPECT_EQ(ole->GetLinkSource(&source), E_POINTER);
    LMObjectKind kind = lmFieldObject;
    EXPECT_EQ(ole->get_Kind(&kind), E_POINTER);
}

TEST_F(OleObjectAutomationTest, ConditionFormulasOfAlignmentRotationAndCssClassAreRefused)
{
    RDOleObject* model = nullptr;
    ComPtr<ILMOleObject> ole = addOle(model);
    ASSERT_TRUE(ole);
    struct Case {
        LONG type;
        HRESULT answer;
    };
    // Accepted numbers lie right beside refused ones, such as 47 before 48 and 64 after 63, so a
    // check on one broad range could not pass.
    for (const Case& c : {Case{40, S_OK}, Case{47, S_OK}, Case{48, E_INVALIDARG}, Case{60, S_OK}, Case{61, S_OK},
             Case{63, E_INVALIDARG}, Case{64, S_OK}, Case{66, E_INVALIDARG}, Case{67, S_OK},
             Case{68, E_INVALIDARG}}) {
        AnalysisVariant type(c.type);
        BSTR text = nullptr;
        EXPECT_EQ(ole->get_ConditionFormula(type.get(), &text), c.answer) << c.type;
        // A refused get leaves text null, and SysFreeString accepts null, so both outcomes share
        // this line.
        SysFreeString(text);
    }
    // The refusal must hold for conditions addressed by name as well, and for puts as well as
    // gets.
    for (const char16_t* name : {u"HorAlignment", u"CssClass"}) {
        AnalysisVariant type(name);
        const AnalysisText formula(u"true");
        EXPECT_EQ(ole->put_ConditionFormula(type.get(), formula), E_INVALIDARG) << CString(name).ToUtf8();
    }
    AnalysisVariant suppress(u"Suppress");
    const AnalysisText formula(u"true");
    ASSERT_EQ(ole->put_ConditionFormula(suppress.get(), formula), S_OK);
    AnalysisVariant sixty(60);
    BSTR text = nullptr;
    ASSERT_EQ(ole->get_ConditionFormula(sixty.get(), &text), S_OK);
    EXPECT_EQ(CString(text), CString(u"true")) << "a name and its number address one formula";
    SysFreeString(text);
}

} // namespace
