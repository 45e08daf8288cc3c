// OLE font objects: creation, the description's properties, bold and
// weight, copies and comparison.
#include "platform/com/OleFont.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 12.5 points, since CY counts ten-thousandths, bold by weight 700, italic and struck through, not
// underlined. Only the pointer to the name is stored, so the text must outlive the FONTDESC; null
// is let through for the creation test.
FONTDESC description(const char16_t* name)
{
    return FONTDESC{sizeof(FONTDESC), const_cast<LPOLESTR>(name), CY{125000}, 700, 0, TRUE, FALSE, TRUE};
}

// Hands the creation's single reference to the caller, who must release it.
IFont* create(const FONTDESC& desc)
{
    void* object = nullptr;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, &object), S_OK);
    return static_cast<IFont*>(object);
}

TEST(OleFontTest, CreationChecksItsArguments)
{
    struct Case {
        const char* name;
        bool nullDescription;
        UINT size;
        const char16_t* face;
        IID iid;
        bool nullResult;
        HRESULT expected;
    };
    const IID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Each refused row departs from the first in one argument, so its error can come from that
    // alone.
    const Case cases[] = {
        {"font", false, sizeof(FONTDESC), u"Face", IID_IFont, false, S_OK},
        {"unknown", false, sizeof(FONTDESC), u"Face", IID_IUnknown, false, S_OK},
        {"font dispatch", false, sizeof(FONTDESC), u"Face", IID_IFontDisp, false, S_OK},
        {"dispatch", false, sizeof(FONTDESC), u"Face", IID_IDispatch, false, S_OK},
        {"no description", true, sizeof(FONTDESC), u"Face", IID_IFont, false, E_POINTER},
        {"no result", false, sizeof(FONTDESC), u"Face", IID_IFont, true, E_POINTER},
        {"wrong size", false, sizeof(FONTDESC) - 4, u"Face", IID_IFont, false, E_INVALIDARG},
        {"no name", false, sizeof(FONTDESC), nullptr, IID_IFont, false, E_INVALIDARG},
        {"other interface", false, sizeof(FONTDESC), u"Face", other, false, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        FONTDESC desc = description(c.face);
        desc.cbSizeofstruct = c.size;
        // Starts as a non-null pointer so that a refusal has to set it to null to pass.
        void* object = reinterpret_cast<void*>(&desc);
        EXPECT_EQ(OleCreateFontIndirect(c.nullDescription ? nullptr : &desc, c.iid, c.nullResult ? nullptr : &object),
                  c.expected)
            << c.name;
        if (c.expected == S_OK) {
            ASSERT_NE(object, nullptr);
            // A count of 0 after one Release shows that creation gave out exactly one reference,
            // whichever interface was asked for.
            EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u) << c.name;
        } else if (!c.nullResult) {
            EXPECT_EQ(object, nullptr) << c.name;
        }
    }
}

TEST(OleFontTest, PropertiesReadBackWhatWasSet)
{
    IFont* font = create(description(u"Liberation Sans"));
    ASSERT_NE(font, nullptr);
    BSTR name = nullptr;
    ASSERT_EQ(font->get_Name(&name), S_OK);
    EXPECT_EQ(std::u16string(name, SysStringLen(name)), u"Liberation Sans");
    SysFreeString(name);
    CY size{};
    ASSERT_EQ(font->get_Size(&size), S_OK);
    EXPECT_EQ(size.int64, 125000);
    BOOL flag = FALSE;
    ASSERT_EQ(font->get_Italic(&flag), S_OK);
    EXPECT_TRUE(flag);
    ASSERT_EQ(font->get_Underline(&flag), S_OK);
    EXPECT_FALSE(flag);
    ASSERT_EQ(font->get_Strikethrough(&flag), S_OK);
    EXPECT_TRUE(flag);

    BSTR other = SysAllocString(u"DejaVu Serif");
    EXPECT_EQ(font->put_Name(other), S_OK);
    // Freed before the name is read back, which shows that put_Name copies the text. The refused
    // null below leaves that name in place.
    SysFreeString(other);
    EXPECT_EQ(font->put_Name(nullptr), E_INVALIDARG);
    ASSERT_EQ(font->get_Name(&name), S_OK);
    EXPECT_EQ(std::u16string(name, SysStringLen(name)), u"DejaVu Serif");
    SysFreeString(name);
    EXPECT_EQ(font->put_Size(CY{90000}), S_OK);
    ASSERT_EQ(font->get_Size(&size), S_OK);
    EXPECT_EQ(size.int64, 90000);
    // 177 is above the 127 of a signed byte and must come back unchanged from a SHORT.
    EXPECT_EQ(font->put_Charset(177), S_OK);
    SHORT charset = 0;
    ASSERT_EQ(font->get_Charset(&charset), S_OK);
    EXPECT_EQ(charset, 177);

    EXPECT_EQ(font->get_Name(nullptr), E_POINTER);
    EXPECT_EQ(font->get_Size(nullptr), E_POINTER);
    EXPECT_EQ(font->get_Bold(nullptr), E_POINTER);
    EXPECT_EQ(font->get_Weight(nullptr), E_POINTER);
    EXPECT_EQ(font->Release(), 0u);
}

TEST(OleFontTest, BoldFollowsTheWeight)
{
    struct Case {
        SHORT weight;
        BOOL bold;
    };
    // 699 and 700 pin the border: bold is read from the weight and starts at 700.
    const Case cases[] = {{100, FALSE}, {400, FALSE}, {699, FALSE}, {700, TRUE}, {900, TRUE}};
    IFont* font = create(description(u"Face"));
    ASSERT_NE(font, nullptr);
    for (const Case& c : cases) {
        ASSERT_EQ(font->put_Weight(c.weight), S_OK);
        // -1 is neither TRUE nor FALSE, so an unwritten result fails.
        BOOL bold = -1;
        ASSERT_EQ(font->get_Bold(&bold), S_OK);
        EXPECT_EQ(bold, c.bold) << c.weight;
    }
    SHORT weight = 0;
    // The loop left the weight at 900. Putting bold replaces it with 400 for FALSE or 700 for TRUE
    // and does not restore an earlier weight.
    ASSERT_EQ(font->put_Bold(FALSE), S_OK);
    ASSERT_EQ(font->get_Weight(&weight), S_OK);
    EXPECT_EQ(weight, 400);
    ASSERT_EQ(font->put_Bold(TRUE), S_OK);
    ASSERT_EQ(font->get_Weight(&weight), S_OK);
    EXPECT_EQ(weight, 700);
    font->Release();
}

TEST(OleFontTest, ClonesAreEqualUntilOneChanges)
{
    IFont* font = create(description(u"Face"));
    ASSERT_NE(font, nullptr);
    IFont* clone = nullptr;
    ASSERT_EQ(font->Clone(&clone), S_OK);
    ASSERT_NE(clone, font);
    EXPECT_EQ(font->IsEqual(clone), S_OK);
    EXPECT_EQ(font->IsEqual(nullptr), E_POINTER);

    struct Change {
        const char* name;
        HRESULT (*apply)(IFont*);
    };
    // Each entry sets a value other than the one in description(), for example italic from TRUE to
    // FALSE, and the loop applies it to a fresh clone, so exactly one property differs.
    const Change changes[] = {
        {"size", [](IFont* f) { return f->put_Size(CY{1}); }},
        {"weight", [](IFont* f) { return f->put_Weight(300); }},
        {"charset", [](IFont* f) { return f->put_Charset(2); }},
        {"italic", [](IFont* f) { return f->put_Italic(FALSE); }},
        {"underline", [](IFont* f) { return f->put_Underline(TRUE); }},
        {"strike-through", [](IFont* f) { return f->put_Strikethrough(FALSE); }},
    };
    for (const Change& change : changes) {
        IFont* copy = nullptr;
        ASSERT_EQ(font->Clone(&copy), S_OK);
        ASSERT_EQ(change.apply(copy), S_OK) << change.name;
        EXPECT_EQ(font->IsEqual(copy), S_FALSE) << change.name;
        // Asked from both sides, because the comparison has to be symmetric.
        EXPECT_EQ(copy->IsEqual(font), S_FALSE) << change.name;
        copy->Release();
    }
    void* unknown = nullptr;
    ASSERT_EQ(clone->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, static_cast<void*>(clone));
    // The query added a second reference to the same object, so the count falls to 1 and then 0.
    // That also shows that IsEqual kept no reference.
    EXPECT_EQ(clone->Release(), 1u);
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(font->Release(), 0u);
}

} // namespace
