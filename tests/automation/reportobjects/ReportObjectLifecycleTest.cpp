// The life of a report object's automation object as a host sees it: one
// COM object per report object, kept while idle, orphaned when the object
// goes and freed by its last release; the sinks of its IPropertyNotifySink
// point, asked before a put and told of changes the model makes; a client's
// dispid for Name; and a font object whose changes reach the report object.
#include "tests/automation/reportobjects/ReportObjectFixture.h"

#include "automation/reportobjects/RDProxyFontSlot.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/pictures/RDGraphicObject.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OleFont.h"
#include "report/definition/RDReportDefinition.h"
#include "report/editing/RDEditHints.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ITextObject.h"

#include <functional>
#include <vector>

namespace {

// A property sink that answers every request with `answer` and keeps what
// it was asked and told.
class LifecycleSink final : public sinktest::CountedSink<IPropertyNotifySink> {
public:
    // The one answer serves both callbacks: S_OK agrees to an edit, while S_FALSE vetoes a request
    // and also counts as a refusal when the sink is told of a change.
    explicit LifecycleSink(HRESULT answer = S_OK) : CountedSink(IID_IPropertyNotifySink), m_answer(answer) {}
    HRESULT OnChanged(DISPID member) override
    {
        changed.push_back(member);
        return m_answer;
    }
    HRESULT OnRequestEdit(DISPID member) override
    {
        asked.push_back(member);
        return m_answer;
    }
    std::vector<DISPID> asked;
    std::vector<DISPID> changed;

private:
    HRESULT m_answer;
};

// A text object's automation object with a font, as a kind's proxy keeps
// one; made on the side, so the test deletes it before the text goes.
class LifecycleFontProxy final : public RDReportObjectProxy {
public:
    explicit LifecycleFontProxy(RDReportObject* object) : RDReportObjectProxy(object) {}
    RDProxyFontSlot* getFontSlot() override { return &font; }
    // The slot is built on the proxy that contains it, so the two share one lifetime, and
    // getFontSlot may hand out its address for as long as the proxy exists.
    RDProxyFontSlot font{*this};
};

// Makes a 12 point font of the given face. CY counts in ten-thousandths, so 12 * 10000 = 120000
// stands for 12. The reference OleCreateFontIndirect hands out is adopted rather than counted
// again; if the call fails, the result is an empty pointer, which the caller has to check.
ComPtr<IFont> lifecycleFont(const char16_t* name)
{
    FONTDESC description{};
    description.cbSizeofstruct = sizeof(FONTDESC);
    description.lpstrName = const_cast<LPOLESTR>(name);
    description.cySize.int64 = 12 * 10000;
    description.sWeight = 400;
    IFont* made = nullptr;
    EXPECT_EQ(OleCreateFontIndirect(&description, IID_IFont, reinterpret_cast<void**>(&made)), S_OK);
    return ComPtr<IFont>::adopt(made);
}

class ReportObjectLifecycleTest : public ReportObjectFixture {};

TEST_F(ReportObjectLifecycleTest, OneReportObjectHasOneAutomationObjectKeptWhileIdle)
{
    RDReportObject* model = modelOf(text.get());
    ComPtr<IUnknown> first;
    ComPtr<IUnknown> second;
    ASSERT_EQ(model->queryProxyInterface(IID_IUnknown, reinterpret_cast<void**>(first.out())), S_OK);
    ASSERT_EQ(text->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(second.out())), S_OK);
    // COM promises a stable pointer only for IUnknown, so identity is compared through that
    // interface and not through IReportObject.
    EXPECT_EQ(first.get(), second.get());

    // A plain pointer that holds no reference. The three resets below give up the references taken
    // here and by the fixture, so what is compared afterwards is a proxy without a client.
    CSProxy* proxy = model->getProxy();
    first.reset();
    second.reset();
    text.reset();
    EXPECT_EQ(model->getProxy(), proxy) << "the idle proxy stays with its object";
    ComPtr<IReportObject> again;
    ASSERT_EQ(model->queryProxyInterface(IID_IReportObject, reinterpret_cast<void**>(again.out())), S_OK);
    BSTR name = nullptr;
    EXPECT_EQ(again->get_Name(&name), S_OK);
    EXPECT_EQ(textOf(name), model->getName().ToUtf8());
}

TEST_F(ReportObjectLifecycleTest, AnOrphanAnswersEPointerEverywhereAndItsLastReleaseFreesIt)
{
    // Advised and left connected: only the proxy's end lets the sink go.
    LifecycleSink sink;
    {
        // The block drops the container and the point again. Otherwise they would still hold the
        // text's automation object, and the reset at the end of the test would not be its last
        // release. The count of 2 is the sink's own reference plus the one held by the connection.
        ComPtr<IConnectionPointContainer> container
            = ComPtr<IConnectionPointContainer>::query(text.get(), IID_IConnectionPointContainer);
        ASSERT_TRUE(container);
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, point.out()), S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
        ASSERT_EQ(sink.references, 2u);
    }
    // This removes the model object while the test still holds its automation object, which from
    // here on has no model behind it and lives only through `text`.
    ASSERT_EQ(definition->removeReportObject(modelOf(text.get()), false, false), 0u);
    EXPECT_EQ(GetModelObject(text.get()), nullptr);

    IReportObject* orphan = text.get();
    BSTR string = nullptr;
    LONG number = 0;
    VARIANT_BOOL flag = VARIANT_FALSE;
    LMLineStyle style = lmLSNoLine;
    LMObjectKind kind = lmTextObject;
    LMHyperlinkType link = lmHyperlinkWebsite;
    ISection* section = nullptr;
    VARIANT type = AreasIndex(60);
    // Each call is paired with a name so that a failure tells which member answered wrongly. The
    // lambdas capture the locals above by reference, so those must outlive the loop. Getters and
    // puts are mixed because each has to notice the missing model by itself.
    const std::vector<std::pair<const char*, std::function<HRESULT()>>> members = {
        {"get Name", [&] { return orphan->get_Name(&string); }},
        {"put Name", [&] { return orphan->put_Name(SysAllocStringHeld(u"x")); }},
        {"Kind", [&] { return orphan->get_Kind(&kind); }},
        {"get Left", [&] { return orphan->get_Left(&number); }},
        {"put Left", [&] { return orphan->put_Left(10); }},
        {"put Top", [&] { return orphan->put_Top(10); }},
        {"put Width", [&] { return orphan->put_Width(100); }},
        {"get Height", [&] { return orphan->get_Height(&number); }},
        {"put LeftLineStyle", [&] { return orphan->put_LeftLineStyle(lmLSSingleLine); }},
        {"get BottomLineStyle", [&] { return orphan->get_BottomLineStyle(&style); }},
        {"put HasDropShadow", [&] { return orphan->put_HasDropShadow(VARIANT_TRUE); }},
        {"put BackColor", [&] { return orphan->put_BackColor(0); }},
        {"get BorderColor", [&] { return orphan->get_BorderColor(&number); }},
        {"Parent", [&] { return orphan->get_Parent(&section); }},
        {"put Suppress", [&] { return orphan->put_Suppress(VARIANT_TRUE); }},
        {"get KeepTogether", [&] { return orphan->get_KeepTogether(&flag); }},
        {"get ConditionFormula", [&] { return orphan->get_ConditionFormula(type, &string); }},
        {"put ConditionFormula", [&] { return orphan->put_ConditionFormula(type, SysAllocStringHeld(u"true")); }},
        {"put CssClass", [&] { return orphan->put_CssClass(SysAllocStringHeld(u"c")); }},
        {"get HyperlinkType", [&] { return orphan->get_HyperlinkType(&link); }},
        {"put HyperlinkType", [&] { return orphan->put_HyperlinkType(lmHyperlinkHtml); }},
        {"put HyperlinkText", [&] { return orphan->put_HyperlinkText(SysAllocStringHeld(u"t")); }},
    };
    for (const auto& [what, call] : members)
        EXPECT_EQ(call(), E_POINTER) << what;
    // A failed get_Parent leaves no pointer behind that a caller might release.
    EXPECT_EQ(section, nullptr);

    // The proxy is still a COM object; the last release deletes it, and
    // with it its connection point lets the sink go.
    ComPtr<IDispatch> dispatch = ComPtr<IDispatch>::query(orphan, IID_IDispatch);
    EXPECT_TRUE(dispatch);
    dispatch.reset();
    EXPECT_EQ(sink.references, 2u);
    text.reset();
    EXPECT_EQ(sink.references, 1u) << "the orphan was deleted";
}

TEST_F(ReportObjectLifecycleTest, TheFirstVetoEndsTheRequestAndThePutChangesNothing)
{
    LifecycleSink vetoing(S_FALSE);
    LifecycleSink later;
    // Sinks are asked in the order they were advised, so the vetoing one has to come first. With
    // the order swapped, `later` would be asked before the veto.
    const auto first = adviseSectionSink(text.get(), IID_IPropertyNotifySink, &vetoing);
    const auto second = adviseSectionSink(text.get(), IID_IPropertyNotifySink, &later);
    const int32_t width = modelOf(text.get())->getWidth();
    // A vetoed put still answers S_OK. A client learns of the veto only by reading the value back,
    // as the two checks below do on the model.
    EXPECT_EQ(text->put_Width(width + 500), S_OK);
    EXPECT_EQ(text->put_Name(SysAllocStringHeld(u"Vetoed")), S_OK);
    EXPECT_EQ(modelOf(text.get())->getWidth(), width);
    EXPECT_NE(modelOf(text.get())->getName(), CString(u"Vetoed"));
    // One request for each put, in call order: 0x68 for the width, then -800 for the name. The
    // first veto does not silence the sink for the next put.
    EXPECT_EQ(vetoing.asked, (std::vector<DISPID>{0x68, -800}));
    EXPECT_TRUE(later.asked.empty()) << "a later sink is not asked";
    expectUntouched();
}

TEST_F(ReportObjectLifecycleTest, EverySinkAgreeingLetsThePutThroughWithoutAChangeNotice)
{
    LifecycleSink agreeing;
    const auto advice = adviseSectionSink(text.get(), IID_IPropertyNotifySink, &agreeing);
    EXPECT_EQ(text->put_KeepTogether(VARIANT_TRUE), S_OK);
    EXPECT_EQ(formatOf(text.get())->getKeepObjectTogether(), 1);
    // The request carries KeepTogether's dispid, 0x74, and comes once for the single put.
    EXPECT_EQ(agreeing.asked, std::vector<DISPID>{0x74});
    EXPECT_TRUE(agreeing.changed.empty()) << "a put does not fire OnChanged";
}

TEST_F(ReportObjectLifecycleTest, TheClientsNameDispidReachesName)
{
    const ComPtr<IDispatch> dispatch = ComPtr<IDispatch>::query(text.get(), IID_IDispatch);
    ASSERT_TRUE(dispatch);
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // 0x80010000 does not fit a signed 32-bit DISPID as a positive number, hence the cast; the
    // object sees -2147418112. A property get without arguments needs the empty DISPPARAMS, not a
    // null pointer.
    ASSERT_EQ(dispatch->Invoke(static_cast<DISPID>(0x80010000), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result,
                  nullptr, nullptr),
        S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(CString(result.bstrVal), modelOf(text.get())->getName());
    // The getter's string belongs to the caller, and clearing the variant frees it.
    VariantClear(&result);

    ComPtr<ISupportErrorInfo> support = ComPtr<ISupportErrorInfo>::query(text.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    // A text object's error information comes with its own interface.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITextObject), S_OK);
    // S_FALSE is a success code, so a client has to compare with S_OK; a SUCCEEDED test would read
    // this as a yes.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IReportObject), S_FALSE);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISection), S_FALSE);
}

TEST_F(ReportObjectLifecycleTest, APictureChangedInTheModelReachesTheSinks)
{
    // The picture is put straight into the model, not through an ISection add, so its automation
    // object is reached by queryProxyInterface.
    auto* picture = new RDGraphicObject(detailSection());
    picture->setBounds(RECT{0, 300, 600, 600});
    ASSERT_NE(detailSection()->addObject(picture), 0);
    ComPtr<IReportObject> object;
    ASSERT_EQ(picture->queryProxyInterface(IID_IReportObject, reinterpret_cast<void**>(object.out())), S_OK);
    LifecycleSink sink;
    const auto advice = adviseSectionSink(object.get(), IID_IPropertyNotifySink, &sink);
    picture->firePictureFormatChanged();
    // One model event becomes six notices, sent in ascending order of dispid.
    EXPECT_EQ(sink.changed, (std::vector<DISPID>{237, 238, 239, 240, 241, 242}));

    LifecycleSink refusing(S_FALSE);
    const auto second = adviseSectionSink(object.get(), IID_IPropertyNotifySink, &refusing);
    sink.changed.clear();
    // The result turns false once a sink answers S_FALSE, yet the change is not taken back. The
    // agreeing sink was advised first and has been told as well.
    EXPECT_FALSE(picture->firePropertyChanged(237));
    EXPECT_EQ(sink.changed, std::vector<DISPID>{237});
    EXPECT_EQ(refusing.changed, std::vector<DISPID>{237});
}

TEST_F(ReportObjectLifecycleTest, AFontChangedThroughIFontReachesTheTextObject)
{
    RDReportObject* model = modelOf(text.get());
    // A second proxy beside the one the model may keep. The test owns it, which is why it ends
    // with an explicit delete.
    auto* proxy = new LifecycleFontProxy(model);
    EXPECT_EQ(proxy->font.attachFont(nullptr), S_OK) << "no font to drop";
    const ComPtr<IFont> font = lifecycleFont(u"Courier New");
    ASSERT_TRUE(font);
    const ComPtr<IFontDisp> face = ComPtr<IFontDisp>::query(font.get(), IID_IFontDisp);
    ASSERT_TRUE(face);
    // The slot is given the IFont but keeps the object's IFontDisp, so getFont compares equal to
    // `face`. Attaching the same object again must leave the slot listening, which the size change
    // below relies on.
    ASSERT_EQ(proxy->font.attachFontOf(font.get()), S_OK);
    EXPECT_EQ(proxy->font.attachFont(face.get()), S_OK) << "the same font again";
    EXPECT_EQ(proxy->font.getFont(), face.get());

    CY size{};
    size.int64 = 20 * 10000;
    EXPECT_EQ(font->put_Size(size), S_OK);
    // The new size, 20 * 10000 in CY units, was set on the font object alone. That the model now
    // has a text font with the right face shows that the slot carried the whole font over.
    const LogicalFont* applied = model->getTextFont();
    ASSERT_NE(applied, nullptr);
    ASSERT_NE(applied->getFace(), nullptr);
    EXPECT_EQ(applied->getFace()->getName(), CString(u"Courier New"));
    EXPECT_TRUE(heard(RDEditHints::ObjectFormat));
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(hasUndo()) << "a font change through IFont keeps the history";

    // Dropped, the font no longer reaches the text.
    EXPECT_EQ(proxy->font.attachFont(nullptr), S_OK);
    EXPECT_EQ(proxy->font.getFont(), nullptr);
    // Forgets what the views heard from the first size change, so the check below covers only what
    // follows the detachment.
    settle();
    EXPECT_EQ(font->put_Size(size), S_OK);
    EXPECT_TRUE(view.changes.empty());
    // The test still holds `font`, which outlives the proxy; the slot was emptied above, before
    // the proxy goes.
    delete proxy;
}

TEST_F(ReportObjectLifecycleTest, AFontResetDropsTheFontObjectAndTellsTheSinks)
{
    auto* model = dynamic_cast<RDTextObject*>(modelOf(text.get()));
    ASSERT_NE(model, nullptr);
    auto* proxy = dynamic_cast<RDReportObjectProxy*>(model->getProxy());
    ASSERT_NE(proxy, nullptr);
    LifecycleSink sink;
    const auto advice = adviseSectionSink(text.get(), IID_IPropertyNotifySink, &sink);
    model->resetProxyFont();
    EXPECT_EQ(sink.changed, (std::vector<DISPID>{0x75, 0x76}));
    // Each reset is checked on its own list, so the notices of the first must not run into those
    // of the second.
    sink.changed.clear();
    model->resetProxyTextFormat();
    // The comparison includes the order: this reset sends 0x76 before 0x75, the reverse of
    // resetProxyFont.
    EXPECT_EQ(sink.changed, (std::vector<DISPID>{0x78, 0x76, 0x75, 0x1F3, 0x1F6, 0x1F8, 0x1F9, 0x1FA}));
}

} // namespace
