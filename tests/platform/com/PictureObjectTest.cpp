// The platform's picture object: made from a decoded bitmap, it answers
// IPicture and IPictureDisp with the bitmap's extent in HIMETRIC, late-bound
// too, and refuses a block that is no bitmap.
#include "platform/com/ComPtr.h"
#include "platform/com/PictureObject.h"
#include "platform/images/PictureDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A failed decode is reported without ending the test and leaves the caller whatever block there
// is, so the caller checks the size before reading header bytes.
std::vector<uint8_t> pictureTestDib(const char* name)
{
    const std::filesystem::path path = std::filesystem::path(LUMORA_IMAGE_FIXTURES) / name;
    std::vector<uint8_t> dib;
    EXPECT_EQ(images::DecodePictureFile(path.string().c_str(), dib), images::DecodeError::None) << name;
    return dib;
}

TEST(PictureObjectTest, TheExtentIsTheBitmapsSizeAtItsResolution)
{
    // grey.png is 5 by 6 pixels.
    std::vector<uint8_t> dib = pictureTestDib("grey.png");
    ASSERT_GE(dib.size(), 40u);
    // Bytes 24 to 27 of the 40-byte bitmap header hold the horizontal pixels per metre, lowest
    // byte first.
    const int32_t perMetre = static_cast<int32_t>(dib[24] | dib[25] << 8 | dib[26] << 16 | dib[27] << 24);
    // Without a positive resolution the expectation falls back to 3780 pixels per metre, about 96
    // an inch.
    const double density = perMetre > 0 ? perMetre : 3780;
    // Taken before the block is moved away.
    const size_t size = dib.size();
    IPicture* made = nullptr;
    ASSERT_EQ(CreatePictureFromDib(std::move(dib), IID_IPicture, reinterpret_cast<void**>(&made)), S_OK);
    const ComPtr<IPicture> picture = ComPtr<IPicture>::adopt(made);
    SHORT type = PICTYPE_NONE;
    LONG width = 0;
    LONG height = 0;
    ASSERT_EQ(picture->get_Type(&type), S_OK);
    ASSERT_EQ(picture->get_Width(&width), S_OK);
    ASSERT_EQ(picture->get_Height(&height), S_OK);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    // HIMETRIC has 100000 units to the metre. At 3780 pixels per metre 5 pixels give 132.3 and 6
    // give 158.7; the tolerance of 1 leaves the rounding open.
    EXPECT_NEAR(width, 5 * 100000.0 / density, 1.0);
    EXPECT_NEAR(height, 6 * 100000.0 / density, 1.0);
    const BYTE* bits = nullptr;
    ULONG length = 0;
    ASSERT_EQ(picture->GetDib(&bits, &length), S_OK);
    EXPECT_EQ(length, size);
    EXPECT_EQ(picture->GetDib(nullptr, &length), E_POINTER);
    // Its late-bound face reads the same extent by name.
    ComPtr<IDispatch> late;
    ASSERT_EQ(picture->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(late.out())), S_OK);
    // Lower case must be accepted for the OLE property Height.
    LPOLESTR name = const_cast<LPOLESTR>(u"height");
    DISPID member = 0;
    ASSERT_EQ(late->GetIDsOfNames(IID_NULL, &name, 1, 0, &member), S_OK);
    EXPECT_EQ(member, DISPID_PICT_HEIGHT);
    VARIANT value;
    VariantInit(&value);
    DISPPARAMS none;
    ASSERT_EQ(late->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, height);
    EXPECT_EQ(late->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, &value, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND) << "read-only";
    EXPECT_EQ(late->Invoke(99, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    LPOLESTR unknown = const_cast<LPOLESTR>(u"Handle");
    EXPECT_EQ(late->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &member), DISP_E_UNKNOWNNAME);
    // Querying back from the late-bound face has to reach the same object.
    ComPtr<IPicture> again;
    ASSERT_EQ(late->QueryInterface(IID_IPicture, reinterpret_cast<void**>(again.out())), S_OK);
    EXPECT_EQ(again.get(), picture.get());
}

TEST(PictureObjectTest, ABlockThatIsNoBitmapIsRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    // Width sits at byte 4 and height at byte 8, so this header has height 4 and width 0.
    std::vector<uint8_t> noWidth(40, 0);
    noWidth[8] = 4;
    std::vector<uint8_t> topDown(40, 0);
    topDown[4] = 2;
    // FE FF FF FF is -2 in a 32-bit little-endian field: two rows stored from the top down.
    topDown[8] = 0xFE;
    topDown[9] = topDown[10] = topDown[11] = 0xFF;
    // 39 bytes is one short of the header.
    const Case refused[] = {{"empty", {}}, {"shorter than the header", std::vector<uint8_t>(39, 1)},
        {"no width", noWidth}};
    for (const Case& c : refused) {
        // A non-null start value shows that a refusal clears the result.
        void* made = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreatePictureFromDib(c.block, IID_IPicture, &made), E_INVALIDARG) << c.what;
        EXPECT_EQ(made, nullptr) << c.what;
    }
    // A top-down bitmap (negative height) has a positive extent.
    IPicture* made = nullptr;
    ASSERT_EQ(CreatePictureFromDib(topDown, IID_IPicture, reinterpret_cast<void**>(&made)), S_OK);
    LONG height = 0;
    EXPECT_EQ(made->get_Height(&height), S_OK);
    // 2 * 2540 / 96 is 52.9, which rounds to 53; the zero resolution in the header falls back to
    // 96 an inch.
    EXPECT_EQ(height, 53) << "2 pixels at 96 an inch";
    made->Release();
    EXPECT_EQ(CreatePictureFromDib(topDown, IID_IDispatch, nullptr), E_POINTER);
}

} // namespace
