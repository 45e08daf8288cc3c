// The data sets a host hands over: the rows of its two-dimensional array
// that give entries, the arrays that are refused, and the handles that name
// the objects (one per object, refused once the list is replaced).
#include "database/devenv/HandedOverDataSets.h"

#include "database/devenv/DataSetHandleTable.h"
#include "platform/com/ComObject.h"
#include "platform/com/IDispatch.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A data set as the host hands it: an automation object that answers nothing.
class HandedOverDataSetObject final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    // Reports no type information, which agrees with GetTypeInfo below answering E_NOTIMPL.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    // Being private, the destructor keeps the object off the stack and stops outside code from
    // deleting it; holders share it through its reference count.
    ~HandedOverDataSetObject() override = default;
};

ComPtr<IDispatch> handedOverMakeObject()
{
    return ComPtr<IDispatch>::adopt(new HandedOverDataSetObject());
}

// One cell of a test array: a name, an object, a number or nothing.
struct HandedOverCell {
    // The defaults make `{}` an empty cell, and `{VT_I4}` a number cell with both pointers null.
    VARTYPE type = VT_EMPTY;
    const char16_t* text = nullptr;
    // Borrowed: the cell adds no reference, so the test must hold the object until the array has
    // been filled.
    IDispatch* object = nullptr;
};

HandedOverCell handedOverName(const char16_t* text)
{
    return {VT_BSTR, text, nullptr};
}
// The type can be VT_UNKNOWN or VT_DISPATCH, so one object can be handed over through either kind
// of VARIANT.
HandedOverCell handedOverObject(IDispatch* object, VARTYPE type = VT_UNKNOWN)
{
    return {type, nullptr, object};
}

// A VARIANT array of rows × columns from `firstRow`/`firstColumn`, filled
// from `cells` row by row; owned by the caller's VARIANT.
VARIANT handedOverArray(ULONG rows, ULONG columns, const std::vector<HandedOverCell>& cells, LONG firstRow = 0,
    LONG firstColumn = 0)
{
    // Each bound is an element count followed by a lower bound, rows first. The index pair built
    // in the loop must keep the same order.
    const SAFEARRAYBOUND bounds[2] = {{rows, firstRow}, {columns, firstColumn}};
    VARIANT array;
    VariantInit(&array);
    array.vt = VT_ARRAY | VT_VARIANT;
    array.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
    // Fewer cells than rows × columns is allowed: the remaining elements stay VT_EMPTY as
    // SafeArrayCreate left them. The "too many rows" case relies on this and passes no cells at
    // all.
    for (size_t index = 0; index < cells.size(); ++index) {
        // With 3 columns, first row 5 and first column 3, cell 2 goes to row 5 + 2 / 3 = 5 and
        // column 3 + 2 % 3 = 5.
        const LONG at[2] = {
            firstRow + static_cast<LONG>(index / columns), firstColumn + static_cast<LONG>(index % columns)};
        VARIANT cell;
        VariantInit(&cell);
        cell.vt = cells[index].type;
        if (cell.vt == VT_BSTR)
            cell.bstrVal = cells[index].text ? SysAllocString(cells[index].text) : nullptr;
        else if (cell.vt == VT_UNKNOWN)
            cell.punkVal = cells[index].object;
        else if (cell.vt == VT_DISPATCH)
            cell.pdispVal = cells[index].object;
        else if (cell.vt == VT_I4)
            cell.lVal = 7;
        // The array stores its own copy of the cell: a string is duplicated and an object gets a
        // reference of its own.
        EXPECT_EQ(SafeArrayPutElement(array.parray, at, &cell), S_OK);
        // Just the local string is freed here. VariantClear on the cell would also release the
        // object pointer, which was borrowed and never given a reference.
        if (cell.vt == VT_BSTR)
            SysFreeString(cell.bstrVal);
    }
    return array;
}

class HandedOverDataSetsTest : public ::testing::Test {
protected:
    // The list and its handles outlive a test, so they are dropped here; otherwise the next test
    // would start with them. TearDown runs before the members are destroyed, while `orders` and
    // `customers` are still held.
    void TearDown() override { EXPECT_EQ(SetHandedOverDataSets(nullptr), S_OK); }

    ComPtr<IDispatch> orders = handedOverMakeObject();
    ComPtr<IDispatch> customers = handedOverMakeObject();
};

TEST_F(HandedOverDataSetsTest, RowsGiveEntriesAndBadArraysAreRefused)
{
    struct Case {
        const char* what;
        ULONG rows;
        ULONG columns;
        std::vector<HandedOverCell> cells;
        HRESULT result;
        // The names expected in order. Their count is also the number of keys expected, since
        // names and keys are parallel lists.
        std::vector<CString> names;
        LONG firstRow = 0;
        LONG firstColumn = 0;
    };
    IDispatch* o = orders.get();
    IDispatch* c = customers.get();
    // Skipped rows still give S_OK, because a bad row costs just its own entry. A wrong shape,
    // such as one column or too many rows, refuses the whole array with E_INVALIDARG.
    const std::vector<Case> cases = {
        {"two columns", 2, 2, {handedOverName(u"Orders"), handedOverObject(o), handedOverName(u"Customers"),
            handedOverObject(c)}, S_OK, {u"Orders", u"Customers"}},
        {"three columns use the first two", 1, 3,
            {handedOverName(u"Orders"), handedOverObject(o), handedOverName(u"ignored")}, S_OK, {u"Orders"}},
        {"one column", 2, 1, {handedOverName(u"Orders"), handedOverName(u"Customers")}, E_INVALIDARG, {}},
        {"a null name is skipped", 2, 2, {handedOverName(nullptr), handedOverObject(o), handedOverName(u"Customers"),
            handedOverObject(c)}, S_OK, {u"Customers"}},
        {"a number for the object is skipped", 2, 2, {handedOverName(u"Orders"), {VT_I4}, handedOverName(u"Customers"),
            handedOverObject(c, VT_DISPATCH)}, S_OK, {u"Customers"}},
        {"a null object is skipped", 1, 2, {handedOverName(u"Orders"), handedOverObject(nullptr)}, S_OK, {}},
        {"a name that is no text is skipped", 1, 2, {{VT_I4}, handedOverObject(o)}, S_OK, {}},
        {"bounds that do not start at 0", 1, 3, {handedOverName(u"Orders"), handedOverObject(o), {}}, S_OK,
            {u"Orders"}, 5, 3},
        {"too many rows", static_cast<ULONG>(MaximumHandedOverDataSets + 1), 2, {}, E_INVALIDARG, {}},
    };
    for (const Case& test : cases) {
        VARIANT array = handedOverArray(test.rows, test.columns, test.cells, test.firstRow, test.firstColumn);
        // Both lists start with a stale entry, so the test also shows that they are emptied first,
        // even when the array is refused.
        std::vector<CString> names{u"stale"};
        std::vector<CString> keys{u"stale"};
        EXPECT_EQ(parseDataSetArray(array, names, keys), test.result) << test.what;
        EXPECT_EQ(names, test.names) << test.what;
        EXPECT_EQ(keys.size(), test.names.size()) << test.what;
        // This checks the form of the key. Which object a key names is tested further down by
        // resolving it.
        for (const CString& key : keys)
            EXPECT_TRUE(DataSetHandleTable::isDataSetKey(key)) << test.what;
        // Destroys the array together with the string copies and object references its elements
        // hold.
        VariantClear(&array);
    }
}

TEST_F(HandedOverDataSetsTest, NothingHandedOverGivesNoEntriesAndAVectorIsRefused)
{
    // These types count as "nothing handed over" and succeed with empty lists. VT_ERROR is among
    // them because automation passes an omitted optional argument that way.
    for (const VARTYPE type : {VT_EMPTY, VT_NULL, VT_ERROR}) {
        VARIANT nothing;
        VariantInit(&nothing);
        nothing.vt = type;
        std::vector<CString> names{u"stale"};
        std::vector<CString> keys{u"stale"};
        EXPECT_EQ(parseDataSetArray(nothing, names, keys), S_OK) << type;
        EXPECT_TRUE(names.empty() && keys.empty()) << type;
    }
    VARIANT vector;
    VariantInit(&vector);
    vector.vt = VT_ARRAY | VT_VARIANT;
    // Four VARIANT elements would be enough for two rows of two, and the element type is the
    // accepted one. What differs is the single dimension, and that alone must refuse it.
    vector.parray = SafeArrayCreateVector(VT_VARIANT, 0, 4);
    std::vector<CString> names;
    std::vector<CString> keys;
    EXPECT_EQ(parseDataSetArray(vector, names, keys), E_INVALIDARG);
    EXPECT_TRUE(names.empty());
    VariantClear(&vector);
    // A value of another type is an error, unlike the empty types above, which mean an empty list.
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"Orders");
    EXPECT_EQ(parseDataSetArray(text, names, keys), E_INVALIDARG);
    VariantClear(&text);
}

TEST_F(HandedOverDataSetsTest, AKeyNamesItsObjectByHandleNotAddressAndGoesStaleWithTheList)
{
    VARIANT array = handedOverArray(3, 2, {handedOverName(u"Orders"), handedOverObject(orders.get()),
        handedOverName(u"Orders again"), handedOverObject(orders.get(), VT_DISPATCH), handedOverName(u"Customers"),
        handedOverObject(customers.get())});
    ASSERT_EQ(SetHandedOverDataSets(&array), S_OK);
    // The host's array is destroyed before the list is read back, so what CopyHandedOverDataSets
    // returns must come from storage of its own.
    VariantClear(&array);

    VARIANT copy;
    ASSERT_EQ(CopyHandedOverDataSets(&copy), S_OK);
    std::vector<CString> names;
    std::vector<CString> keys;
    ASSERT_EQ(parseDataSetArray(copy, names, keys), S_OK);
    VariantClear(&copy);
    ASSERT_EQ(keys.size(), 3u);
    // One object, one key, however it came; the key holds no address.
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_NE(keys[0], keys[2]);
    char address[32];
    // A 64-bit address takes at most 16 hexadecimal digits, so the buffer has room for it and the
    // terminator.
    snprintf(address, sizeof address, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(orders.get())));
    // Find gives a negative result when the text does not occur.
    EXPECT_LT(keys[0].Find(CString::FromUtf8(address)), 0) << keys[0].ToUtf8();
    ComPtr<IUnknown> found;
    ASSERT_TRUE(DataSetHandleTable::instance().resolve(keys[0], found));
    // The resolved pointer must be the same object, not a wrapper. IDispatch derives from
    // IUnknown, so the cast needs no QueryInterface.
    EXPECT_EQ(found.get(), static_cast<IUnknown*>(orders.get()));
    ASSERT_TRUE(DataSetHandleTable::instance().resolve(keys[2], found));
    EXPECT_EQ(found.get(), static_cast<IUnknown*>(customers.get()));

    // A new list: the old keys are refused, and the same object gets a new one.
    array = handedOverArray(1, 2, {handedOverName(u"Orders"), handedOverObject(orders.get())});
    ASSERT_EQ(SetHandedOverDataSets(&array), S_OK);
    std::vector<CString> newKeys;
    // Parsing the host's array directly works as well as parsing a copy: the key depends on the
    // object, and both hold the same pointer.
    ASSERT_EQ(parseDataSetArray(array, names, newKeys), S_OK);
    VariantClear(&array);
    EXPECT_FALSE(DataSetHandleTable::instance().resolve(keys[0], found));
    // `found` still held `customers` from the resolve of keys[2], so null here shows that a failed
    // resolve clears its output.
    EXPECT_EQ(found.get(), nullptr);
    ASSERT_EQ(newKeys.size(), 1u);
    EXPECT_NE(newKeys[0], keys[0]);
    EXPECT_TRUE(DataSetHandleTable::instance().resolve(newKeys[0], found));

    // Clearing the slot lets the objects go.
    ASSERT_EQ(SetHandedOverDataSets(nullptr), S_OK);
    EXPECT_EQ(DataSetHandleTable::instance().size(), 0u);
    // An empty slot is a success that yields VT_EMPTY, which parseDataSetArray in turn accepts as
    // no entries.
    ASSERT_EQ(CopyHandedOverDataSets(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);
}

TEST_F(HandedOverDataSetsTest, MalformedKeysAreRefused)
{
    // The handle is added directly, without a list. Resolving it first leaves `found` non-null, so
    // the first refusal below must clear it.
    const CString live = DataSetHandleTable::instance().add(orders.get());
    ComPtr<IUnknown> found;
    ASSERT_TRUE(DataSetHandleTable::instance().resolve(live, found));
    // The bad keys cover a missing number, letters before or after the digits, a sign, a prefix in
    // the wrong case, a hexadecimal number, a number too large for 64 bits and a text without the
    // prefix.
    for (const char16_t* key : {u"", u"DataSet:", u"DataSet:x1", u"DataSet:1x", u"DataSet:-1", u"dataset:1",
             u"DataSet:0x1", u"DataSet:99999999999999999999999", u"Orders"}) {
        EXPECT_FALSE(DataSetHandleTable::instance().resolve(key, found)) << CString(key).ToUtf8();
        EXPECT_EQ(found.get(), nullptr);
    }
    // isDataSetKey judges the form of a text, not whether its handle is live. The prefix is
    // case-sensitive, and a text shorter than the prefix is refused.
    EXPECT_TRUE(DataSetHandleTable::isDataSetKey(u"DataSet:12"));
    EXPECT_FALSE(DataSetHandleTable::isDataSetKey(u"dataset:12"));
    EXPECT_FALSE(DataSetHandleTable::isDataSetKey(u"Data"));
}

} // namespace
