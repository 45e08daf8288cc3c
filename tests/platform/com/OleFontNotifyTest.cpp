// The property sinks of an OLE font: found through its connection-point
// container, told of every put with the property's dispid, and let go by
// Unadvise or by the font's end.
#include "platform/com/ConnectionPoints.h"
#include "platform/com/IPropertyNotifySink.h"
#include "platform/com/OleFont.h"
#include "tests/support/RecordingNotifySink.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The caller owns the one reference and must release it. The font starts at 12 points, weight 400
// and with its styles off, so the puts in the first test each change something.
IFont* makeNotifyFont()
{
    FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(u"Face"), CY{120000}, 400, 0, FALSE, FALSE, FALSE};
    void* object = nullptr;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, &object), S_OK);
    return static_cast<IFont*>(object);
}

// The point returned has its own reference, to be released by the caller; the container's is given
// back here. Null comes back when either lookup fails.
IConnectionPoint* notifyPointOf(IFont* font)
{
    IConnectionPointContainer* container = nullptr;
    EXPECT_EQ(font->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    if (container) {
        EXPECT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, &point), S_OK);
        container->Release();
    }
    return point;
}

TEST(OleFontNotifyTest, EveryPutTellsTheSinksItsDispid)
{
    IFont* font = makeNotifyFont();
    IConnectionPoint* point = notifyPointOf(font);
    ASSERT_NE(point, nullptr);
    RecordingNotifySink sink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    // One reference is the sink's own and the second is held by the connection.
    EXPECT_EQ(sink.references, 2u);

    BSTR name = SysAllocString(u"Other");
    // The lambdas capture by reference, so name must not be freed until the loop has run them.
    const std::vector<std::pair<DISPID, std::function<HRESULT()>>> puts = {
        {0, [&] { return font->put_Name(name); }},
        {2, [&] { return font->put_Size(CY{80000}); }},
        {3, [&] { return font->put_Bold(TRUE); }},
        {4, [&] { return font->put_Italic(TRUE); }},
        {5, [&] { return font->put_Underline(TRUE); }},
        {6, [&] { return font->put_Strikethrough(TRUE); }},
        {7, [&] { return font->put_Weight(300); }},
        {8, [&] { return font->put_Charset(2); }},
    };
    for (const auto& [member, put] : puts) {
        sink.changed.clear();
        EXPECT_EQ(put(), S_OK) << member;
        EXPECT_EQ(sink.changed, std::vector<DISPID>{member});
    }
    SysFreeString(name);
    sink.changed.clear();
    EXPECT_EQ(font->put_Name(nullptr), E_INVALIDARG);
    EXPECT_TRUE(sink.changed.empty()) << "a refused put changes nothing";

    // An unknown cookie is refused and leaves the real connection in place, as the next call still
    // succeeds.
    EXPECT_EQ(point->Unadvise(cookie + 1), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(sink.references, 1u);
    // The record was last emptied before the refused put, so it stays empty only if this put
    // reaches no sink.
    EXPECT_EQ(font->put_Bold(FALSE), S_OK);
    EXPECT_TRUE(sink.changed.empty());
    point->Release();
    font->Release();
}

TEST(OleFontNotifyTest, ThePointBelongsToTheFontAndLetsItsSinksGoWithIt)
{
    IFont* font = makeNotifyFont();
    IConnectionPoint* point = notifyPointOf(font);
    ASSERT_NE(point, nullptr);
    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IPropertyNotifySink);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(point->GetConnectionPointContainer(&container), S_OK);
    // COM identity is decided by the IUnknown pointer, so equal pointers show that the container
    // is the font itself.
    IUnknown* fromPoint = nullptr;
    IUnknown* fromFont = nullptr;
    ASSERT_EQ(container->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromPoint)), S_OK);
    ASSERT_EQ(font->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromFont)), S_OK);
    EXPECT_EQ(fromPoint, fromFont);
    IConnectionPoint* other = nullptr;
    EXPECT_EQ(container->FindConnectionPoint(IID_IFont, &other), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(other, nullptr);
    fromPoint->Release();
    fromFont->Release();
    container->Release();

    RecordingNotifySink sink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    // The point goes first while the sink stays connected. The font's count must then reach 0, and
    // its end has to drop the sink from 2 references back to 1.
    point->Release();
    EXPECT_EQ(font->Release(), 0u);
    EXPECT_EQ(sink.references, 1u) << "the font's end releases its sinks";
}

} // namespace
