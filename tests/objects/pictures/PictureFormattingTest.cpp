// What the picture objects give page formatting: the formatted objects the
// context makes for them, showing the value, crop and scale of the moment;
// the instance picture and item an OLE object's automation proxy hands in;
// and the crop and scale change notices.
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/pictures/RDGraphicObject.h"
#include "platform/base/Guid.h"
#include "platform/com/IPicture.h"
#include "report/objects/RDObjectPropertyNotifier.h"
#include "tests/objects/pictures/PictureObjectTestSupport.h"
#include "tests/report/FormattingContextDouble.h"

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

using formattingtest::FormattedObjectDouble;
using formattingtest::FormattingContextDouble;

// A picture object a client hands in: it answers the picture interface
// unless told not to, and counts its references.
class PictureDouble : public IUnknown {
public:
    // Follows the COM rule for both outcomes: a refusal sets the out pointer to null and leaves
    // the count alone, a success hands out the object with one more reference, which the caller
    // has to release.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        const bool answers = iid == IID_IUnknown || (iid == IID_IPicture && isPicture);
        *object = answers ? this : nullptr;
        if (!answers)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    // Counts down without deleting, because the tests keep these objects on the stack and read the
    // count after the last outside reference is gone.
    ULONG Release() override { return --references; }

    // The 1 stands for the test's own hold. A count of 2 therefore means that the object under
    // test holds one reference, and 1 that it has let go.
    ULONG references = 1;
    // Clearing it drops just the IPicture answer. IUnknown is still answered, so the double stays
    // a valid COM object that happens not to be a picture.
    bool isPicture = true;
};

// Records the notices; answers `answer`.
class NotifierDouble : public RDObjectPropertyNotifier {
public:
    bool fireOnChanged(RDReportObject& object, DISPID dispid) override
    {
        // The notice is recorded before the answer is given, so a notice that gets false still
        // appears in the list.
        notices.emplace_back(&object, dispid);
        return answer;
    }
    std::vector<std::pair<RDReportObject*, DISPID>> notices;
    bool answer = true;
};

// A formatted picture holding what it shows when it is made: the value,
// and its object's crop, scale and size.
class FormattedPictureDouble : public FormattedObjectDouble {
public:
    // Reads the crop, scale and size during construction, which fixes them at the moment of
    // formatting. The reference cast throws std::bad_cast if the object is not an RDGraphicObject.
    FormattedPictureDouble(Kind made, RDReportObject& from, DSFieldDataValue* shown)
        : FormattedObjectDouble(made, from, shown),
          cropScale(dynamic_cast<RDGraphicObject&>(from).getCropScale()), size(from.getSize())
    {
    }

    // Held by value, so a later setCropScale on the report object does not reach a formatted
    // object made earlier.
    PictureCropScale cropScale;
    SIZE size;
};

// Makes formatted pictures that hold what they show.
class PictureContextDouble : public FormattingContextDouble {
public:
    PFFormattedReportObject* makeFormattedOleObject(RDReportObject& object) override
    {
        // An OLE object brings its own picture, so there is no record value to pass on.
        return make(FormattedObjectDouble::Kind::Ole, object, nullptr);
    }
    PFFormattedReportObject* makeFormattedBlobFieldObject(RDReportObject& object, DSFieldDataValue* value) override
    {
        return make(FormattedObjectDouble::Kind::BlobField, object, value);
    }

private:
    FormattedPictureDouble* make(FormattedObjectDouble::Kind kind, RDReportObject& object, DSFieldDataValue* value)
    {
        // With makes cleared this gives null, the same result as a failed allocation, and lets a
        // test reach the out-of-memory path without using up memory.
        return makes ? new (std::nothrow) FormattedPictureDouble(kind, object, value) : nullptr;
    }
};

// Croppings of 100 and 50 twips and a scaling to half and double.
PictureCropScale changedCropScale()
{
    // Each axis gets one crop and its own scaling, so exchanged axes or exchanged sides do not
    // compare equal.
    PictureCropScale values;
    values.leftCropping = 100;
    values.bottomCropping = 50;
    values.xScaling = 500;
    values.yScaling = 2000;
    return values;
}

class PictureFormattingTest : public picturetest::PictureObjectTest {
protected:
    RDOleObject* placeOle()
    {
        auto* object = new RDOleObject(m_detail, staticItem());
        object->setBounds(RECT{0, 0, 1200, 600});
        m_detail->addObject(object);
        return object;
    }
    // Hands the result over even when the call failed. A null result then clears what made held
    // from an earlier call, which is what the tests check after a failure. The downcast is valid
    // because PictureContextDouble makes nothing but FormattedPictureDouble objects.
    uint32_t format(RDReportObject& object, std::unique_ptr<FormattedPictureDouble>& made)
    {
        PFFormattedReportObject* out = nullptr;
        const uint32_t status = object.createFormattedObject(out, m_context);
        made.reset(static_cast<FormattedPictureDouble*>(out));
        return status;
    }

    PictureContextDouble m_context;
    // Two values of the record, opaque to the objects.
    int m_values[2] = {};
    // The index is 0 or 1. The address serves as an identity to compare; there is an int behind
    // it, so nothing may read it as a real field value.
    DSFieldDataValue* value(int32_t index) { return reinterpret_cast<DSFieldDataValue*>(&m_values[index]); }
};

TEST_F(PictureFormattingTest, AnOleObjectsFormattedObjectShowsItsCropAndScaleAsTheyAreNow)
{
    RDOleObject* object = placeOle();
    std::unique_ptr<FormattedPictureDouble> made;
    ASSERT_EQ(format(*object, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, FormattedObjectDouble::Kind::Ole);
    EXPECT_EQ(made->cropScale, object->getCropScale());
    EXPECT_EQ(made->size.cx, 1200);
    EXPECT_EQ(made->size.cy, 600);
    EXPECT_EQ(made->value, nullptr);

    ASSERT_EQ(object->setCropScale(changedCropScale()), Status::Ok);
    ASSERT_EQ(format(*object, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->cropScale, changedCropScale());
    EXPECT_EQ(made->size.cx, object->getSize().cx);
    EXPECT_EQ(made->size.cy, object->getSize().cy);
    // Comparing with getSize alone would also pass if setCropScale had left the size as it was, so
    // the old width of 1200 is ruled out separately.
    EXPECT_NE(made->size.cx, 1200) << "the new scaling changes the size shown";

    // A context that returns null is reported as MemoryFull, and made loses the object of the
    // previous call.
    m_context.makes = false;
    EXPECT_EQ(format(*object, made), Status::MemoryFull);
    EXPECT_EQ(made, nullptr);
}

TEST_F(PictureFormattingTest, ABlobFieldObjectShowsTheRecordsValueAndItsCropAndScaleAsTheyAreNow)
{
    auto* blob = new RDBlobFieldObject(m_detail, pictureField(u"Photo"));
    m_detail->addObject(blob);
    m_context.fetchedValue = value(0);
    std::unique_ptr<FormattedPictureDouble> made;
    ASSERT_EQ(format(*blob, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, FormattedObjectDouble::Kind::BlobField);
    EXPECT_EQ(made->value, value(0));
    EXPECT_EQ(made->cropScale, PictureCropScale{});
    // Shows that the value was asked for by the object's own field definition.
    EXPECT_EQ(m_context.fetchedField, blob->getFieldDefinition());

    // The next record's value, with the crop and scale changed meanwhile.
    m_context.fetchedValue = value(1);
    ASSERT_EQ(blob->setCropScale(changedCropScale()), Status::Ok);
    ASSERT_EQ(format(*blob, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, value(1));
    EXPECT_EQ(made->cropScale, changedCropScale());
    EXPECT_EQ(made->size.cx, blob->getSize().cx);
    EXPECT_EQ(made->size.cy, blob->getSize().cy);

    // A record without a value still gets an object, showing nothing.
    m_context.fetchedValue = nullptr;
    ASSERT_EQ(format(*blob, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, nullptr);
}

TEST_F(PictureFormattingTest, ABlobFieldObjectPassesOnAFailedFetchAndAFailedMaker)
{
    auto* blob = new RDBlobFieldObject(m_detail, pictureField(u"Photo"));
    m_detail->addObject(blob);
    std::unique_ptr<FormattedPictureDouble> made;
    // The two failures use different codes, so the status tells which stage stopped:
    // NoSystemResources comes from the fetch unchanged, MemoryFull stands for a maker that
    // returned null.
    m_context.fetchStatus = Status::NoSystemResources;
    EXPECT_EQ(format(*blob, made), Status::NoSystemResources);
    EXPECT_EQ(made, nullptr);

    // The fetch has to succeed again, or the second check would stop there and not reach the
    // maker.
    m_context.fetchStatus = 0;
    m_context.makes = false;
    EXPECT_EQ(format(*blob, made), Status::MemoryFull);
    EXPECT_EQ(made, nullptr);
}

TEST_F(PictureFormattingTest, ABlobFieldObjectWithoutAFieldFetchesNothing)
{
    auto* blob = new RDBlobFieldObject(m_detail, nullptr);
    m_detail->addObject(blob);
    // A fetch would now fail, so an Ok status together with an empty fetchedField shows that none
    // was tried.
    m_context.fetchStatus = Status::NoSystemResources;
    std::unique_ptr<FormattedPictureDouble> made;
    ASSERT_EQ(format(*blob, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, nullptr);
    EXPECT_EQ(m_context.fetchedField, nullptr);
}

TEST_F(PictureFormattingTest, LinesBoxesAndPlainGraphicsAreNotFormattedThemselves)
{
    auto* graphic = new RDGraphicObject(m_detail);
    m_detail->addObject(graphic);
    auto* line = new RDLineObject(m_detail, 0, 0, m_detail, 1000, 0, 0, 20, 0, false);
    m_detail->addObject(line);
    auto* box = new RDBoxObject(m_detail, 0, 0, m_detail, 1000, 200, 0, 20, 0, false, 0xFFFFFF, false, false);
    m_detail->addObject(box);
    for (RDReportObject* object : std::vector<RDReportObject*>{graphic, line, box}) {
        std::unique_ptr<FormattedPictureDouble> made;
        // NotSupported sets these kinds apart from a failed maker, which would answer MemoryFull.
        EXPECT_EQ(format(*object, made), Status::NotSupported);
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(PictureFormattingTest, InstanceReferencesAreTakenOnlyWhileTheSectionIsInInstanceMode)
{
    RDOleObject* object = placeOle();
    PictureDouble picture;
    RDOleItem* item = staticItem();
    // Outside instance mode both setters refuse without taking a reference, so the caller has
    // nothing to undo.
    EXPECT_EQ(object->setInstancePicture(&picture), E_FAIL);
    EXPECT_EQ(object->setInstanceOleItem(item), E_FAIL);
    EXPECT_EQ(picture.references, 1u);
    EXPECT_FALSE(object->hasInstanceValues());

    m_detail->enterInstanceMode();
    // Unlike the picture double, the item does not start at a count set here, so the test
    // remembers the count and compares differences.
    const DWORD itemReferences = item->m_dwRef;
    EXPECT_EQ(object->setInstancePicture(&picture), S_OK);
    EXPECT_EQ(object->setInstanceOleItem(item), S_OK);
    EXPECT_EQ(object->getInstancePicture(), &picture);
    EXPECT_EQ(object->getInstanceOleItem(), item);
    EXPECT_EQ(picture.references, 2u);
    EXPECT_EQ(item->m_dwRef, itemReferences + 1);
    EXPECT_TRUE(object->hasInstanceValues());

    // Clearing gives back both references and empties both getters while the section is still in
    // instance mode.
    object->clearInstanceValues();
    EXPECT_EQ(picture.references, 1u);
    EXPECT_EQ(item->m_dwRef, itemReferences);
    EXPECT_EQ(object->getInstancePicture(), nullptr);
    EXPECT_EQ(object->getInstanceOleItem(), nullptr);
    EXPECT_FALSE(object->hasInstanceValues());
    m_detail->leaveInstanceMode();
}

TEST_F(PictureFormattingTest, ANewInstancePictureReplacesTheOldOneAndANonPictureLeavesNone)
{
    RDOleObject* object = placeOle();
    PictureDouble first;
    PictureDouble second;
    second.isPicture = false;
    m_detail->enterInstanceMode();
    ASSERT_EQ(object->setInstancePicture(&first), S_OK);
    // The old picture is let go even though the new one is refused, so a failed call leaves the
    // object with no instance picture rather than with the previous one. The refused picture's
    // count is back at 1.
    EXPECT_EQ(object->setInstancePicture(&second), E_NOINTERFACE);
    EXPECT_EQ(first.references, 1u) << "the old picture is released";
    EXPECT_EQ(second.references, 1u);
    EXPECT_EQ(object->getInstancePicture(), nullptr);

    ASSERT_EQ(object->setInstancePicture(&first), S_OK);
    // Null is accepted as a way to clear the picture and counts as success, unlike an object that
    // lacks the picture interface.
    EXPECT_EQ(object->setInstancePicture(nullptr), S_OK);
    EXPECT_EQ(first.references, 1u);
    EXPECT_EQ(object->getInstancePicture(), nullptr);
    m_detail->leaveInstanceMode();
}

TEST_F(PictureFormattingTest, AnObjectGoingWithInstanceReferencesReleasesThem)
{
    RDOleObject* object = placeOle();
    PictureDouble picture;
    m_detail->enterInstanceMode();
    ASSERT_EQ(object->setInstancePicture(&picture), S_OK);
    // The object leaves the section before it is deleted, so the section keeps no pointer to it.
    // Nothing calls clearInstanceValues here, so the release has to come from the destruction
    // itself.
    m_detail->removeObject(object);
    delete object;
    EXPECT_EQ(picture.references, 1u);
    m_detail->leaveInstanceMode();
}

TEST_F(PictureFormattingTest, ACropAndScaleChangeIsAnnouncedPropertyByProperty)
{
    RDOleObject* object = placeOle();
    // Runs with no notifier installed by the test. It must pass quietly, and its notices are
    // absent from the list checked at the end.
    object->firePictureFormatChanged();
    EXPECT_TRUE(object->firePropertyChanged(237)) << "no automation model: nothing to tell";

    NotifierDouble notifier;
    // install returns the notifier it replaces. That one is put back before the comparison,
    // because the double is a local and must not stay installed after the test.
    RDObjectPropertyNotifier* previous = RDObjectPropertyNotifier::install(&notifier);
    object->firePictureFormatChanged();
    notifier.answer = false;
    // The notifier's answer becomes the return value, so a false reaches the caller of
    // firePropertyChanged.
    EXPECT_FALSE(object->firePropertyChanged(99));
    RDObjectPropertyNotifier::install(previous);

    // One firePictureFormatChanged gives six notices, 237 to 242 in rising order, and the single
    // call with 99 follows as the seventh.
    const std::vector<std::pair<RDReportObject*, DISPID>> expected{{object, 237}, {object, 238}, {object, 239},
        {object, 240}, {object, 241}, {object, 242}, {object, 99}};
    EXPECT_EQ(notifier.notices, expected);
}

TEST_F(PictureFormattingTest, EachPictureKindNamesItsCoclassAndThePlainGraphicNone)
{
    RDOleObject* ole = placeOle();
    auto* blob = new RDBlobFieldObject(m_detail, pictureField(u"Photo"));
    m_detail->addObject(blob);
    // Made without a section, which is enough here because getClassId is expected to answer false
    // for the plain kind.
    RDGraphicObject graphic;
    CLSID classId{};
    ASSERT_TRUE(ole->getClassId(classId));
    EXPECT_EQ(GuidToString(classId), u"{B49BC34C-85BC-4465-8199-3D8F74DCB480}");
    ASSERT_TRUE(blob->getClassId(classId));
    EXPECT_EQ(GuidToString(classId), u"{8B238EED-A471-4B75-BE01-4A49AFD7AAF7}");
    EXPECT_FALSE(graphic.getClassId(classId));
}

} // namespace
