// The stand-in's objects that need no cube: the class factories, the
// connection-text parser, totals, undo scopes and view names.
#include "engines/olap/IOlapComponent.h"

#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Makes an object in process and hands its reference to the returned pointer. The check is EXPECT
// because gtest's ASSERT macros return without a value and cannot stand in a function that returns
// one; after a failure the pointer may be null.
template <class Interface> ComPtr<Interface> make(REFCLSID clsid, REFIID iid)
{
    ComPtr<Interface> made;
    EXPECT_EQ(CreateOlapComponentObject(clsid, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(made.out())), S_OK);
    return made;
}

// The caller owns the string and has to clear the variant after use, as partValue does.
VARIANT textArgument(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}

// Owns nothing that needs freeing, so it can be passed as a temporary.
VARIANT numberArgument(LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

// The value of `key`, or "<absent>".
std::u16string partValue(IOlapConnectionParser* parser, const char16_t* key)
{
    ComPtr<IOlapConnectionParts> parts;
    EXPECT_EQ(parser->getParts(parts.out()), S_OK);
    VARIANT name = textArgument(key);
    ComPtr<IOlapConnectionPart> part;
    const HRESULT found = parts->getPart(name, part.out());
    // Cleared before the result is looked at, so the string is freed on the early return as well.
    VariantClear(&name);
    if (FAILED(found))
        return u"<absent>";
    BSTR value = nullptr;
    EXPECT_EQ(part->getValue(&value), S_OK);
    // The length comes from the BSTR, so a key with an empty value gives an empty text, which
    // stays distinct from "<absent>".
    std::u16string text(value, SysStringLen(value));
    SysFreeString(value);
    return text;
}

// Three refusals are told apart: a known class outside the process and an unknown class are both
// not registered, while a known class asked for an interface it lacks gives E_NOINTERFACE.
TEST(OlapComponentObjectsTest, ClassesAreMadeInProcessOnly)
{
    ComPtr<IUnknown> made;
    EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                  reinterpret_cast<void**>(made.out())),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CreateOlapComponentObject(OlapComponentGuid(0x7F), CLSCTX_INPROC_SERVER, IID_IUnknown,
                  reinterpret_cast<void**>(made.out())),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IOlapCube,
                  reinterpret_cast<void**>(made.out())),
        E_NOINTERFACE);
    auto view = make<IOlapView>(CLSID_OlapQueryView, IID_IOlapView);
    ASSERT_TRUE(view);
    EXPECT_TRUE(ComPtr<IOlapPersistence>::query(view.get(), IID_IOlapPersistence));
    VARIANT source;
    ASSERT_EQ(view->getSource(&source), S_OK);
    // A new view has no source, and asking for it still succeeds with an empty variant; callers
    // have to look at the type and not just the result code.
    EXPECT_EQ(source.vt, VT_EMPTY);
    LONG kind = -1;
    view->getSourceKind(&kind);
    EXPECT_EQ(kind, OlapSourceNone);
}

TEST(OlapComponentObjectsTest, ConnectionTextsSplitIntoParts)
{
    // Keys are found whatever their case, and spaces around keys and values are dropped. Inside
    // quotes a semicolon is plain text and a doubled quote stands for one, so "a;b""c" reads as
    // a;b"c.
    const struct {
        const char16_t* text;
        const char16_t* key;
        const char16_t* value;
    } cases[] = {
        {u"CUBE=Sales;DATASOURCE=local", u"CUBE", u"Sales"},
        {u"cube = Sales ; DataSource=local", u"DATASOURCE", u"local"},
        {u"CUBE=Sales;DATASOURCE=local", u"SERVER", u"<absent>"},
        {u"USER=\"a;b\"\"c\";CUBE=x", u"USER", u"a;b\"c"},
        {u"CUBE=;SERVER=s", u"CUBE", u""},
    };
    for (const auto& c : cases) {
        // A new parser for each case, so that parts from an earlier text cannot satisfy a later
        // one.
        auto parser = make<IOlapConnectionParser>(CLSID_OlapConnectionParser, IID_IOlapConnectionParser);
        ASSERT_EQ(parser->setText(c.text), S_OK);
        EXPECT_EQ(partValue(parser.get(), c.key), c.value);
    }
    auto parser = make<IOlapConnectionParser>(CLSID_OlapConnectionParser, IID_IOlapConnectionParser);
    // The accepted text that must survive the refusals below: a part without an equals sign, one
    // without a key, a quote left open, and text after a closing quote.
    ASSERT_EQ(parser->setText(u"CUBE=Sales"), S_OK);
    // A text that is not one keeps the parts before it.
    for (const char16_t* text : {u"CUBE", u"=x", u"USER=\"open", u"USER=\"a\"b"})
        EXPECT_EQ(parser->setText(text), E_INVALIDARG);
    EXPECT_EQ(partValue(parser.get(), u"CUBE"), u"Sales");
}

TEST(OlapComponentObjectsTest, TotalsCloseUpWhenOneGoes)
{
    auto view = make<IOlapView>(CLSID_OlapQueryView, IID_IOlapView);
    ComPtr<IOlapOrientations> orientations;
    ComPtr<IOlapOrientation> rows;
    ComPtr<IOlapTotals> totals;
    ASSERT_EQ(view->getOrientations(orientations.out()), S_OK);
    // Places count from 1: 2 is rows, 1 is columns, and 4 is refused at the end of the test.
    ASSERT_EQ(orientations->getItem(numberArgument(2), rows.out()), S_OK);
    ASSERT_EQ(rows->getTotals(totals.out()), S_OK);
    // The kinds differ so that they can serve as marks: later the kind tells which total has moved
    // into a place.
    for (LONG kind : {1, 2, 3}) {
        ComPtr<IOlapTotal> total;
        ASSERT_EQ(totals->add(u"Sum", 0, kind, u"", 0, total.out()), S_OK);
    }
    ComPtr<IOlapTotal> first;
    ASSERT_EQ(totals->getItem(numberArgument(1), first.out()), S_OK);
    ASSERT_EQ(first->remove(), S_OK);
    // The removed total is still held by this pointer, so it can be called, but it no longer
    // belongs to a collection and a second removal fails.
    EXPECT_EQ(first->remove(), E_FAIL);
    LONG count = 0;
    totals->getCount(&count);
    EXPECT_EQ(count, 2);
    ComPtr<IOlapTotal> next;
    ASSERT_EQ(totals->getItem(numberArgument(1), next.out()), S_OK);
    LONG kind = 0;
    next->getKind(&kind);
    // Kind 2 was added second and now answers at place 1; with two totals left, place 3 is out of
    // range.
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(totals->getItem(numberArgument(3), next.out()), E_INVALIDARG);
    // Other orientations keep totals of their own.
    ComPtr<IOlapOrientation> columns;
    ComPtr<IOlapTotals> columnTotals;
    ASSERT_EQ(orientations->getItem(numberArgument(1), columns.out()), S_OK);
    ASSERT_EQ(columns->getTotals(columnTotals.out()), S_OK);
    columnTotals->getCount(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(orientations->getItem(numberArgument(4), columns.out()), E_INVALIDARG);
}

// Units behave as a stack: a unit already open cannot be opened again, and closing works from the
// innermost outwards.
TEST(OlapComponentObjectsTest, UndoScopesAreRecordedNested)
{
    auto manager = make<IOlapUndoManager>(CLSID_OlapUndoManager, IID_IOlapUndoManager);
    auto outer = make<IOlapUndoUnit>(CLSID_OlapUndoUnit, IID_IOlapUndoUnit);
    auto inner = make<IOlapUndoUnit>(CLSID_OlapUndoUnit, IID_IOlapUndoUnit);
    ASSERT_EQ(manager->open(outer.get()), S_OK);
    EXPECT_EQ(manager->open(outer.get()), E_INVALIDARG);
    ASSERT_EQ(manager->open(inner.get()), S_OK);
    LONG depth = 0;
    inner->getDepth(&depth);
    // Depth counts from 1 at the outermost unit, so the inner one is at 2.
    EXPECT_EQ(depth, 2);
    // Refused because inner is still open above it; the same call succeeds once inner is closed.
    EXPECT_EQ(manager->close(outer.get(), FALSE), E_INVALIDARG);
    EXPECT_EQ(manager->close(inner.get(), FALSE), S_OK);
    EXPECT_EQ(manager->close(outer.get(), FALSE), S_OK);
    EXPECT_EQ(manager->close(outer.get(), FALSE), E_INVALIDARG);
    LONG open = -1;
    LONG deepest = -1;
    LONG closed = -1;
    manager->getOpenCount(&open);
    manager->getDeepestNesting(&deepest);
    manager->getClosedCount(&closed);
    EXPECT_EQ(open, 0);
    // The deepest nesting is a high mark that stays at 2 after the units are closed, while the
    // open count falls back to 0. The refused calls add nothing to the closed count.
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(closed, 2);
}

// Names are checked across separately made views, so they are shared state: a view left alive
// elsewhere with one of these names would make this test fail.
TEST(OlapComponentObjectsTest, ViewNamesAreUniqueWhileTheirViewsLive)
{
    auto first = make<IOlapView>(CLSID_OlapQueryView, IID_IOlapView);
    ASSERT_EQ(first->setName(u"lmwNameTest"), S_OK);
    // Setting the name a view already has succeeds; the clash is with other views.
    EXPECT_EQ(first->setName(u"lmwNameTest"), S_OK);
    {
        // The block matters: its end drops the last reference to this view, which is what lets the
        // fourth view take lmwNameTest2 below.
        auto second = make<IOlapView>(CLSID_OlapQueryView, IID_IOlapView);
        EXPECT_EQ(second->setName(u"lmwNameTest"), E_INVALIDARG);
        ASSERT_EQ(second->setName(u"lmwNameTest2"), S_OK);
    }
    // A renamed view frees its old name, a released one its last.
    ASSERT_EQ(first->setName(u"lmwNameTest3"), S_OK);
    // Takes the name while the first view is still alive, so it is the renaming and not a release
    // that freed it.
    auto third = make<IOlapView>(CLSID_OlapQueryView, IID_IOlapView);
    EXPECT_EQ(third->setName(u"lmwNameTest"), S_OK);
    auto fourth = make<IOlapView>(CLSID_OlapQueryView, IID_IOlapView);
    EXPECT_EQ(fourth->setName(u"lmwNameTest2"), S_OK);
}

} // namespace
