// Pictures in the external object model: the croppings and the natural
// size behind the picture interface, and a static OLE picture's bitmap in
// a stream object, out and back.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/images/CSDIB.h"
#include "foundation/ole/OlePresentation.h"
#include "platform/base/Guid.h"
#include "tests/objects/pictures/PictureObjectTestSupport.h"
#include "tests/report/ExternalModelDouble.h"

#include <vector>

namespace {

using modeltest::ModelDouble;
using modeltest::ModelObjectDouble;

// These ids pick out parts of the external object: an interface id chooses a facet, a class id is
// compared with the class of an object created on the way out. They have to equal the ids the
// picture objects use, or the lookups find nothing.
constexpr IID IID_ModelPicture = {0x1CEA5F7D, 0x06CE, 0x4D22, {0xA5, 0xF7, 0x81, 0x9D, 0xB4, 0x4C, 0x0F, 0x18}};
constexpr CLSID CLSID_ModelPictureFormat = {0x0A2DB322, 0x80DD, 0x4E92, {0xA9, 0x08, 0xB8, 0xF7, 0xE3, 0xB6, 0x4D, 0x06}};
constexpr IID IID_ModelPictureObject = {0x6A237521, 0x56F9, 0x4CC2, {0x90, 0x25, 0x84, 0x0F, 0xF4, 0x44, 0x02, 0xEA}};
constexpr CLSID CLSID_ModelStream = {0x1F205C3C, 0xE9CD, 0x49E3, {0x88, 0xB6, 0x8F, 0xF9, 0x1C, 0xF5, 0xA3, 0xAE}};

class PictureModelExchangeTest : public picturetest::PictureObjectTest {
protected:
    RDBlobFieldObject* placeBlob()
    {
        auto* blob = new RDBlobFieldObject(m_detail, pictureField(u"Photo"));
        // The bounds differ from the natural size set later and from each other, so a width, a
        // height and a natural extent cannot be taken for one another.
        blob->setBounds(RECT{0, 0, 1440, 720});
        m_detail->addObject(blob);
        return blob;
    }
    RDOleObject* placeOle(RDOleItem* item)
    {
        auto* object = new RDOleObject(m_detail, item);
        object->setBounds(RECT{0, 0, 1200, 600});
        m_detail->addObject(object);
        return object;
    }
    // What a static OLE object puts out, for an import to take back.
    ModelObjectDouble* exported(RDOleObject& object)
    {
        // Offers both picture interfaces, so the export can write the croppings part and the OLE
        // part. The check does not stop the test, and the external object is returned even after a
        // failed export.
        ModelObjectDouble* external = m_model.external({IID_ModelPicture, IID_ModelPictureObject});
        EXPECT_EQ(object.fillSdkObject(external), S_OK);
        return external;
    }
    // Finds the stream object that the export stored as the picture's data. The external object
    // has to offer the picture object interface, as the ones from exported do.
    static ModelObjectDouble* pictureData(ModelObjectDouble& external)
    {
        return external.facet(IID_ModelPictureObject)->objectAt(RDOleObject::ExternalPictureData);
    }

    ModelDouble m_model;
};

TEST_F(PictureModelExchangeTest, APictureGoesOutWithItsCroppingsInOrderAndItsNaturalSize)
{
    RDBlobFieldObject* blob = placeBlob();
    PictureCropScale values = blob->getCropScale();
    values.leftCropping = 10;
    values.topCropping = 20;
    values.rightCropping = 30;
    values.bottomCropping = 40;
    // Assigning the crops leaves the size alone: the width that goes out at the end is still the
    // 1440 of the bounds.
    blob->assignCropScale(values);
    blob->setNaturalSize(SIZE{2880, 1440});

    ModelObjectDouble* external = m_model.external({IID_ModelPicture});
    ASSERT_EQ(blob->fillSdkObject(external), S_OK);
    ModelObjectDouble* picture = external->facet(IID_ModelPicture);
    ModelObjectDouble* format = picture->objectAt(RDGraphicObject::ExternalPictureFormat);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->classId, CLSID_ModelPictureFormat);
    // puts lists the property numbers in the order they were written, so this checks the sequence,
    // while the lines below check the values.
    EXPECT_EQ(format->puts, (std::vector<uint32_t>{1, 2, 3, 4})) << "left, top, right, bottom";
    EXPECT_EQ(format->numberAt(RDGraphicObject::ExternalLeftCropping), 10);
    EXPECT_EQ(format->numberAt(RDGraphicObject::ExternalTopCropping), 20);
    EXPECT_EQ(format->numberAt(RDGraphicObject::ExternalRightCropping), 30);
    EXPECT_EQ(format->numberAt(RDGraphicObject::ExternalBottomCropping), 40);
    EXPECT_EQ(picture->numberAt(RDGraphicObject::ExternalNaturalWidth), 2880);
    EXPECT_EQ(picture->numberAt(RDGraphicObject::ExternalNaturalHeight), 1440);
    EXPECT_EQ(external->numberAt(RDReportObject::ExternalWidth), 1440) << "the base's part first";
}

TEST_F(PictureModelExchangeTest, AnObjectWithoutThePictureInterfaceGetsOnlyTheBasePart)
{
    RDBlobFieldObject* blob = placeBlob();
    ModelObjectDouble* external = m_model.external();
    // A missing picture interface is no error. The call succeeds, makes no picture format object
    // and still writes the base properties.
    ASSERT_EQ(blob->fillSdkObject(external), S_OK);
    EXPECT_EQ(m_model.madeOf(CLSID_ModelPictureFormat), nullptr);
    EXPECT_EQ(external->numberAt(RDReportObject::ExternalHeight), 720);
}

TEST_F(PictureModelExchangeTest, ComingBackAPictureTakesTheCroppings)
{
    RDBlobFieldObject* blob = placeBlob();
    ModelObjectDouble* external = m_model.external({IID_ModelPicture});
    ASSERT_EQ(blob->fillSdkObject(external), S_OK);
    ModelObjectDouble* format = external->facet(IID_ModelPicture)->objectAt(RDGraphicObject::ExternalPictureFormat);
    // The edits are made on the format object that the export created, which shows that the import
    // reads the croppings back from there. The top cropping is not edited and has to return as 0,
    // and the negative bottom one must keep its sign.
    ASSERT_EQ(format->putProperty(RDGraphicObject::ExternalLeftCropping, ModelNumber(100)), S_OK);
    ASSERT_EQ(format->putProperty(RDGraphicObject::ExternalBottomCropping, ModelNumber(-50)), S_OK);

    ASSERT_EQ(blob->importFromSdkObject(external, true), S_OK);
    EXPECT_EQ(blob->getCropScale().leftCropping, 100);
    EXPECT_EQ(blob->getCropScale().topCropping, 0);
    EXPECT_EQ(blob->getCropScale().bottomCropping, -50);
}

TEST_F(PictureModelExchangeTest, AStaticOlePictureGoesOutAsItsBitmapInAStream)
{
    RDOleObject* object = placeOle(staticItem());
    ModelObjectDouble* external = exported(*object);
    ModelObjectDouble* pictureObject = external->facet(IID_ModelPictureObject);
    EXPECT_EQ(pictureObject->numberAt(RDOleObject::ExternalPictureKind), 1);
    ModelObjectDouble* stream = pictureData(*external);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->classId, CLSID_ModelStream);
    const OlePresentation::Picture* cached = object->getItem()->getPresentation();
    ASSERT_NE(cached, nullptr);
    // Compares with the item's cached presentation byte for byte, so the bitmap goes out as it is
    // held and is not encoded again.
    EXPECT_EQ(stream->content, cached->bytes) << "written and committed";
}

TEST_F(PictureModelExchangeTest, OnlyAStaticOlePictureGoesOut)
{
    RDOleItem* item = staticItem();
    item->setItemType(OT_EMBEDDED);
    RDOleObject* object = placeOle(item);
    // Cleared first, so the code found afterwards can come from this export alone.
    ClearCurrentError();
    // An item that is not static is refused outright, even by an external object without picture
    // interfaces, where a blob field object would still write its base part.
    EXPECT_EQ(object->fillSdkObject(m_model.external()), E_NOTIMPL);
    EXPECT_EQ(GetCurrentError().getCode(), 31942u);

    RDOleObject* picture = placeOle(staticItem());
    m_model.streamsMade = false;
    EXPECT_EQ(picture->fillSdkObject(m_model.external({IID_ModelPictureObject})), E_FAIL) << "a stream without bytes";
}

TEST_F(PictureModelExchangeTest, ABitmapComingBackBecomesANewStaticItemSizedByTheFactors)
{
    // Source and target have different colours, so equal bytes at the end can come from the import
    // alone and not from the item the target had before.
    RDOleObject* source = placeOle(staticItem(0xFF, 0xFF));
    ModelObjectDouble* external = exported(*source);
    ModelObjectDouble* pictureObject = external->facet(IID_ModelPictureObject);
    ASSERT_EQ(pictureObject->putProperty(RDOleObject::ExternalXScalingFactor, ModelReal(1.5)), S_OK);
    ASSERT_EQ(pictureObject->putProperty(RDOleObject::ExternalYScalingFactor, ModelReal(0.5)), S_OK);

    RDOleObject* target = placeOle(staticItem(0xFF0000, 0xFF0000));
    // Kept for a comparison of addresses. The import replaces this item, so the pointer must not
    // be followed afterwards.
    RDOleItem* old = target->getItem();
    ASSERT_EQ(target->importFromSdkObject(external, true), S_OK);
    ASSERT_NE(target->getItem(), nullptr);
    EXPECT_NE(target->getItem(), old);
    EXPECT_EQ(target->getItem()->GetType(), OT_STATIC);
    // The new item has to name the target as its owner, not the object the bitmap came from.
    EXPECT_EQ(target->getItem()->getOwner(), target);
    EXPECT_EQ(target->getItem()->getPresentation()->bytes, pictureData(*external)->content);

    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, pictureData(*external)->content));
    const SIZE bitmap = dib.getSizeInTwips();
    // The size comes from the bitmap and the factors, not from the 1200 x 600 bounds. The cast
    // drops the fraction: a bitmap 121 twips wide would give 181.5 and so 181.
    EXPECT_EQ(target->getSize().cx, static_cast<int32_t>(bitmap.cx * 1.5));
    EXPECT_EQ(target->getSize().cy, static_cast<int32_t>(bitmap.cy * 0.5));
}

TEST_F(PictureModelExchangeTest, ABitmapThatCannotBeTakenLeavesTheItem)
{
    // One change to a good export and the result expected from importing it. In each case the item
    // and the width must stay as they were.
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<uint8_t> bytes;
        uint64_t claimedSize;
        HRESULT expected;
    };
    const std::vector<uint8_t> bitmap = oletest::twoColourDIB(4, 4, 0, 0);
    // The first case has good bytes and fails on its kind alone. The last two stream failures
    // differ in direction: one claims 2 to the 40th bytes, the other claims 4096 and holds 2. An
    // empty stream is no failure; the import succeeds and keeps the item.
    const Case cases[] = {
        {"another picture kind", 2, bitmap, 0, E_FAIL},
        {"no bitmap", 1, {1, 2, 3, 4, 5, 6, 7, 8}, 0, E_FAIL},
        {"a truncated bitmap", 1, std::vector<uint8_t>(bitmap.begin(), bitmap.begin() + 44), 0, E_FAIL},
        {"a stream claiming more than the picture limits", 1, {0}, uint64_t{1} << 40, E_FAIL},
        {"a stream giving less than it claims", 1, {0, 0}, 4096, E_FAIL},
        {"an empty stream", 1, {}, 0, S_OK},
    };
    for (const Case& c : cases) {
        RDOleObject* object = placeOle(staticItem());
        ModelObjectDouble* external = exported(*object);
        ModelObjectDouble* pictureObject = external->facet(IID_ModelPictureObject);
        ASSERT_EQ(pictureObject->putProperty(RDOleObject::ExternalPictureKind, ModelNumber(c.kind)), S_OK);
        ModelObjectDouble* stream = pictureData(*external);
        // Overwrites what the export wrote, so the rest of the external object stays valid and the
        // stream is the one thing wrong with it.
        stream->content = c.bytes;
        stream->claimedSize = c.claimedSize;
        // Taken after the export and right before the import, so a difference found later is the
        // import's doing.
        RDOleItem* item = object->getItem();
        const SIZE size = object->getSize();
        EXPECT_EQ(object->importFromSdkObject(external, true), c.expected) << c.what;
        EXPECT_EQ(object->getItem(), item) << c.what;
        EXPECT_EQ(object->getSize().cx, size.cx) << c.what;
    }
}

TEST_F(PictureModelExchangeTest, AnOleObjectsXmlTextComesFromAnObjectOfItsExternalClass)
{
    RDOleObject* object = placeOle(staticItem());
    CString xml;
    ASSERT_EQ(object->toSdkXml(xml), S_OK);
    // The class in the text is the one the OLE object asks the model to create for itself.
    EXPECT_EQ(xml, CString(u"<object class=\"{7B768BF4-FC64-4454-BC7D-09D2748B0EBC}\"/>"));
    EXPECT_EQ(object->exportToSdkObject(xml), Status::Ok);
}

} // namespace
