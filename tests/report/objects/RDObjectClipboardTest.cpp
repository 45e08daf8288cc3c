/*
 * Follows a report object through its clipboard forms: the object descriptors, the archived object
 * and the repository block. Blocks are built by the code under test or by hand, placed in an
 * RDClipboardData and read back, either directly or by way of the process's clipboard. Damaged
 * blocks have sizes, counts or classes that do not fit, and must end in a status with the out
 * pointer null. The clipboard is shared state, so the fixture empties it around each test. A
 * pasted object points at its target section but belongs to the caller.
 */
#include "report/objects/RDObjectClipboard.h"

#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDSection.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>

using namespace reporttest;

namespace {

// Overwrites two bytes in place, low byte first. The block must already reach past at + 1; it is
// not grown.
void putWord(Bytes& block, size_t at, uint16_t value)
{
    block[at] = static_cast<uint8_t>(value);
    block[at + 1] = static_cast<uint8_t>(value >> 8);
}

int32_t longAt(const Bytes& block, size_t at)
{
    // Assembled unsigned, because shifting a high byte into the sign bit of a signed int is best
    // avoided; a stored 0x80000000 then comes out as the smallest int32_t.
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(block[at + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

// Reads the low byte first, the counterpart of putWord, and needs two bytes at the given place.
uint16_t wordAt(const Bytes& block, size_t at)
{
    return static_cast<uint16_t>(block[at] | (block[at + 1] << 8));
}

class ObjectClipboardTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The default area pairs have to exist before the detail section can be looked up.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
        // Whatever an earlier test left on the clipboard would otherwise turn up in fromClipboard
        // and in the format count.
        EmptyClipboard();
    }
    void TearDown() override
    {
        EmptyClipboard();
        ReportTest::TearDown();
    }

    // Puts a box with the given bounds and border width into a section. The box is reachable
    // through the section afterwards, and the returned pointer is for use, not for deletion.
    BoxDouble* placeBox(RDSection* section, const RECT& bounds, int32_t border)
    {
        auto* box = new BoxDouble(section);
        box->setBounds(bounds);
        // The cast is unchecked and relies on BoxDouble having a BorderDouble as its design
        // border.
        static_cast<BorderDouble*>(box->getDesignAdornmentType())->width = border;
        section->addObject(box);
        return box;
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
};

TEST_F(ObjectClipboardTest, TheDescriptorHoldsSizesOffsetsPointAndKind)
{
    BoxDouble* box = placeBox(m_detail, RECT{100, 200, 400, 500}, 60);
    POINT point{1000, 2000};
    // The bounds give 300 by 300, and a border of 60 on both sides makes the outer size 300 + 2 *
    // 60 = 420 with the content 60 in. The point is converted from hundredths of a millimetre to
    // twips: 1000 * 1440 / 2540 = 566.9, stored as 567, and 2000 becomes 1134.
    Bytes block = RDObjectClipboard::fillObjectDescriptor(*box, &point);
    ASSERT_EQ(block.size(), 50u);
    // The block opens with its own length as a word, which readObjectDescriptor later holds
    // against the real size.
    EXPECT_EQ(wordAt(block, 0), 50);
    EXPECT_EQ(longAt(block, 2), 300);
    EXPECT_EQ(longAt(block, 6), 300);
    EXPECT_EQ(longAt(block, 10), 420);
    EXPECT_EQ(longAt(block, 14), 420);
    EXPECT_EQ(longAt(block, 18), 60);
    EXPECT_EQ(longAt(block, 22), 60);
    EXPECT_EQ(longAt(block, 26), 567);
    EXPECT_EQ(longAt(block, 30), 1134);
    EXPECT_EQ(longAt(block, 34), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(wordAt(block, 42), 0xFFFF);
    EXPECT_EQ(wordAt(block, 46), 0);
    // The kind is the last word, at 48 and 49, so a descriptor that claims 48 bytes ends just
    // before it.
    EXPECT_EQ(wordAt(block, 48), 6);

    RDClipboardData data;
    ASSERT_EQ(RDObjectClipboard::putObjectDescriptors(*box, data, &point), Status::Ok);
    RDObjectClipboard::ObjectDescriptor read;
    ASSERT_TRUE(RDObjectClipboard::readObjectDescriptor(data, read));
    EXPECT_EQ(read.size.cx, 300);
    EXPECT_EQ(read.outerSize.cy, 420);
    EXPECT_EQ(read.contentOffset.x, 60);
    EXPECT_EQ(read.point.y, 1134);
    EXPECT_EQ(read.typeCode, 6);
    // The OLE descriptor comes with it: its size field is the whole block.
    const Bytes* ole = data.getBlock(RDObjectClipboard::oleDescriptorFormat());
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(static_cast<size_t>(longAt(*ole, 0)), ole->size());
    EXPECT_EQ(longAt(*ole, 20), 1);
    // The OLE form carries the outer size in hundredths of a millimetre: 420 * 2540 / 1440 =
    // 740.8, stored as 741.
    EXPECT_EQ(longAt(*ole, 24), 741);
    // The offset of the type name counts from the start of the block; 52 is the length of the
    // fixed part of an OBJECTDESCRIPTOR, so the name follows directly.
    EXPECT_EQ(longAt(*ole, 44), 52);
}

TEST_F(ObjectClipboardTest, ADescriptorIsReadOnlyWhenItsSizeWordFitsTheBlock)
{
    BoxDouble* box = placeBox(m_detail, RECT{0, 0, 300, 200}, 0);
    const Bytes full = RDObjectClipboard::fillObjectDescriptor(*box, nullptr);
    // Its width of 1000 reads back as 567 twips, which differs from the 300 of the object's own
    // descriptor and so tells which of the two was used.
    Bytes ole = RDObjectClipboard::buildOleObjectDescriptor(u"", GUID{}, 1, SIZE{1000, 2000}, POINT{5, 5}, 0, u"Obj");
    struct Case {
        const char* what;
        std::function<Bytes()> block;
        bool withOle;
        int32_t width;
        uint16_t typeCode;
        uint16_t formatPainter;
    };
    // The size word decides. With 48 the kind is left at 0; below 48, or above the real length,
    // the block is passed over for the OLE one. Cutting the block to 30 or 49 bytes leaves its
    // size word at 50, which is what makes it too large.
    const Case cases[] = {
        {"whole block", [&] { return full; }, true, 300, 6, 0},
        {"size word 48: no type code", [&] { Bytes b = full; putWord(b, 0, 48); return b; }, true, 300, 0, 0},
        {"size word below 48: the OLE descriptor", [&] { Bytes b = full; putWord(b, 0, 40); return b; }, true, 567, 0, 1},
        {"size word beyond the block: the OLE descriptor",
            [&] { return Bytes(full.begin(), full.begin() + 30); }, true, 567, 0, 1},
        {"forged size with a short block and no OLE descriptor",
            [&] { Bytes b(full.begin(), full.begin() + 49); return b; }, false, 0, 0, 1},
        {"no descriptor at all", [] { return Bytes(); }, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        RDClipboardData data;
        Bytes block = c.block();
        if (!block.empty())
            data.setBlock(RDObjectClipboard::descriptorFormat(), block);
        if (c.withOle)
            data.setBlock(RDObjectClipboard::oleDescriptorFormat(), ole);
        RDObjectClipboard::ObjectDescriptor read;
        // A marker that a fallback must leave alone, since the OLE descriptor does not supply a
        // baseline.
        read.baseline = 123;
        // The answer is true even with no descriptor at all, so callers have to look at
        // usesFormatPainter to tell a fallback from a full read.
        ASSERT_TRUE(RDObjectClipboard::readObjectDescriptor(data, read)) << c.what;
        EXPECT_EQ(read.size.cx, c.width) << c.what;
        EXPECT_EQ(read.typeCode, c.typeCode) << c.what;
        EXPECT_EQ(read.usesFormatPainter, c.formatPainter) << c.what;
        if (c.formatPainter) {
            EXPECT_EQ(read.baseline, 123) << c.what;
        }
    }
}

TEST_F(ObjectClipboardTest, AnObjectCopiedFromOneReportPastesIntoAnother)
{
    BoxDouble* box = placeBox(m_detail, RECT{10, 20, 310, 220}, 0);
    ASSERT_TRUE(box->setName(u"Frame"));
    // Set before the bookmark is asked for, because it is the hyperlink kind that gives the object
    // a bookmark.
    ASSERT_EQ(box->setHyperlinkKind(RDHyperlinkDrilldown), Status::Ok);
    box->getReportPartBookmark()->setReportObjectName(u"Chart1");
    box->setRepositoryId(u"repo");
    RDClipboardData copied;
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*box, copied, nullptr), Status::Ok);
    ASSERT_TRUE(copied.putOnClipboard());

    TestReport other;
    ASSERT_EQ(other.definition->createDefaultAreaPairs(), Status::Ok);
    RDSection* target = other.definition->getSection(4, 0, 0, true);
    // Read back from the clipboard instead of reusing the copied data, so the trip through the
    // clipboard is covered too.
    RDClipboardData pasted = RDClipboardData::fromClipboard();
    RDReportObject* object = nullptr;
    ASSERT_EQ(RDObjectClipboard::pasteObject(pasted, target, object), Status::Ok);
    // The caller owns the pasted object. Being declared after the report, it is destroyed before
    // the section it points to.
    std::unique_ptr<RDReportObject> owned(object);
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(BoxDouble));
    EXPECT_EQ(object->getSection(), target);
    // The left edge is 0 and not the source's 10, while the size of 300 by 200 is kept.
    EXPECT_EQ(object->getTopLeft().x, 0);
    EXPECT_EQ(object->getWidth(), 300);
    EXPECT_EQ(object->getHeight(), 200);
    EXPECT_EQ(object->getName(), CString(u"Frame"));
    EXPECT_EQ(object->getHyperlinkKind(), static_cast<uint32_t>(RDHyperlinkDrilldown));
    ASSERT_NE(object->getReportPartBookmark(), nullptr);
    EXPECT_EQ(object->getReportPartBookmark()->getReportObjectName(), CString(u"Chart1"));
    CString id;
    EXPECT_TRUE(object->getRepositoryId(id));
    EXPECT_EQ(id, CString(u"repo"));
    // Pasted into the same report, the taken name is dropped for a new one.
    RDReportObject* again = nullptr;
    ASSERT_EQ(RDObjectClipboard::pasteObject(pasted, m_detail, again), Status::Ok);
    std::unique_ptr<RDReportObject> second(again);
    EXPECT_EQ(again->getName(), CString(u"Box1"));
}

TEST_F(ObjectClipboardTest, ArchivedClassesThatAreNoInstalledKindAreRefusedBeforeAnythingIsMade)
{
    struct Case {
        const char* what;
        const CRuntimeClass* runtimeClass;
    };
    const Case cases[] = {
        {"the base class", RUNTIME_CLASS(RDReportObject)},
        {"a section", RUNTIME_CLASS(RDDetailSection)},
        {"a container reference", RUNTIME_CLASS(RDSectionContainerRef)},
    };
    for (const Case& c : cases) {
        // The archive holds a valid class entry and one long. Each class is known to the runtime,
        // yet none is an installed kind of object, and the base class RDReportObject is refused as
        // well.
        LegacyBytes forged([&](CSArchive& archive) {
            if (uint32_t status = archive.writeClassSafe(c.runtimeClass))
                return status;
            return archive.writeLongSafe(1);
        });
        // A non-null junk value, never followed, so the null check below proves that the refusal
        // writes the pointer.
        RDReportObject* object = reinterpret_cast<RDReportObject*>(1);
        uint32_t status = forged.read([&](CSArchive& archive) {
            return RDObjectClipboard::createObjectFromLegacyArchive(archive, m_detail, object);
        });
        EXPECT_EQ(status, Status::NotSupported) << c.what;
        EXPECT_EQ(object, nullptr) << c.what;
        // A refused class must not leave a half-made object in the section.
        EXPECT_EQ(m_detail->getObjectCount(), 0) << c.what;
    }
}

TEST_F(ObjectClipboardTest, DamagedClipboardFormsEndWithAStatus)
{
    BoxDouble* box = placeBox(m_detail, RECT{0, 0, 100, 100}, 0);
    RDClipboardData copied;
    ASSERT_EQ(box->copyToClipboardArchive(copied), Status::Ok);
    const Bytes whole = *copied.getBlock(RDObjectClipboard::objectFormat());
    // Tries each proper prefix, from the empty block to one byte short of the whole. The full
    // length is left out because that one is the intact form.
    for (size_t length = 0; length < whole.size(); ++length) {
        RDClipboardData cut;
        cut.setBlock(RDObjectClipboard::objectFormat(), Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        RDReportObject* object = nullptr;
        EXPECT_NE(RDObjectClipboard::pasteLegacyObject(cut, m_detail, object), Status::Ok) << length;
        EXPECT_EQ(object, nullptr);
    }
}

TEST_F(ObjectClipboardTest, OtherDataAndRepositoryBlocksAnswerTheirStatuses)
{
    // Appends a counted string: four bytes of length in UTF-16 units, low byte first, then two
    // bytes per unit. For u"T" that is 1, 0, 0, 0, 0x54, 0.
    auto counted = [](Bytes& block, const std::u16string& text) {
        uint32_t count = static_cast<uint32_t>(text.size());
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<uint8_t>(count >> (8 * i)));
        for (char16_t unit : text) {
            block.push_back(static_cast<uint8_t>(unit));
            block.push_back(static_cast<uint8_t>(unit >> 8));
        }
    };
    auto repositoryBlock = [&](const std::u16string& typeName) {
        Bytes block;
        counted(block, u"id-7");
        // Of these eight bytes the fifth is 5, and repositoryValue must read as 5, so that value
        // starts four bytes in.
        for (int i = 0; i < 8; ++i)
            block.push_back(static_cast<uint8_t>(i == 4 ? 5 : 0));
        counted(block, u"");
        counted(block, typeName);
        return block;
    };
    RDObjectClipboard::RepositoryBlock fields;
    ASSERT_TRUE(RDObjectClipboard::readRepositoryBlock(repositoryBlock(u"T"), fields));
    EXPECT_EQ(fields.objectId, CString(u"id-7"));
    EXPECT_EQ(fields.repositoryValue, 5u);
    EXPECT_EQ(fields.typeName, CString(u"T"));
    Bytes forged = repositoryBlock(u"T");
    // Turns the first count from 4 into 255. That asks for 510 bytes of text where the block has
    // 30 in all, so the reader must check a count before using it.
    forged[0] = 0xFF;
    struct Case {
        const char* what;
        UINT format;
        Bytes block;
        uint32_t expected;
    };
    // The two statuses differ in meaning: NotImplemented when no known form or type is present,
    // NotSupported when a form was recognised but could not be turned into an object.
    const Case cases[] = {
        {"nothing known", CF_TEXT, Bytes{1, 2}, Status::NotImplemented},
        {"a forged count", RDObjectClipboard::repositoryFormat(), forged, Status::NotSupported},
        {"another type", RDObjectClipboard::repositoryFormat(), repositoryBlock(u"Other.Type"), Status::NotImplemented},
        {"a text kind not installed", RDObjectClipboard::repositoryFormat(),
            repositoryBlock(u"Lexavo.MetaData.MetaDataTextObject"), Status::NotSupported},
    };
    for (const Case& c : cases) {
        RDClipboardData data;
        data.setBlock(c.format, c.block);
        RDReportObject* object = nullptr;
        EXPECT_EQ(RDObjectClipboard::pasteObject(data, m_detail, object), c.expected) << c.what;
        EXPECT_EQ(object, nullptr) << c.what;
    }
    RDClipboardData data;
    data.setBlock(RDObjectClipboard::objectFormat(), Bytes{});
    RDReportObject* object = nullptr;
    // The object form is present, but the call looks for the format it is given and does not fall
    // back to another.
    EXPECT_EQ(RDObjectClipboard::pasteObjectOfFormat(data, CF_TEXT, m_detail, object), Status::NotImplemented);
}

} // namespace

namespace {

TEST_F(ObjectClipboardTest, BlocksAreKeptPerFormatAndAspectAndOnlyContentReachesTheClipboard)
{
    const UINT object = RDObjectClipboard::objectFormat();
    RDClipboardData data;
    data.setBlock(object, Bytes{1, 2});
    // The same format under a second aspect must not replace the first block; the two are kept
    // side by side.
    data.setBlock(object, Bytes{3}, RDClipboardData::IconAspect);
    data.setBlock(CF_METAFILEPICT, Bytes{4, 5}, RDClipboardData::IconAspect);
    data.setBlock(CF_DIB, Bytes{6}, RDClipboardData::ThumbnailAspect);
    const Bytes contentForm{1, 2};
    const Bytes iconForm{3};
    const Bytes icon{4, 5};
    const Bytes thumbnail{6};
    struct Case {
        UINT format;
        UINT aspect;
        const Bytes* expected;
    } cases[] = {
        {object, RDClipboardData::ContentAspect, &contentForm},
        {object, RDClipboardData::IconAspect, &iconForm},
        {object, RDClipboardData::ThumbnailAspect, nullptr},
        {CF_METAFILEPICT, RDClipboardData::IconAspect, &icon},
        {CF_METAFILEPICT, RDClipboardData::ContentAspect, nullptr},
        {CF_METAFILEPICT, RDClipboardData::DocPrintAspect, nullptr},
        {CF_DIB, RDClipboardData::ThumbnailAspect, &thumbnail},
        {CF_DIB, RDClipboardData::ContentAspect, nullptr},
    };
    for (const Case& c : cases) {
        const Bytes* block = data.getBlock(c.format, c.aspect);
        EXPECT_EQ(data.offers(c.format, c.aspect), c.expected != nullptr) << c.format << " " << c.aspect;
        // Stops the test on a mismatch, so the comparison below never works with a null expected
        // pointer.
        ASSERT_EQ(block != nullptr, c.expected != nullptr) << c.format << " " << c.aspect;
        if (block) {
            EXPECT_EQ(*block, *c.expected) << c.format << " " << c.aspect;
        }
    }
    ASSERT_NE(data.getBlock(object), nullptr);
    EXPECT_EQ(*data.getBlock(object), contentForm) << "no aspect means the content aspect";
    EXPECT_FALSE(data.offers(CF_METAFILEPICT));

    // The process's clipboard has no aspects: only the content blocks go.
    ASSERT_TRUE(data.putOnClipboard());
    // Four blocks were set, but one has the content aspect. The fixture emptied the clipboard
    // beforehand, so that one is the whole count.
    EXPECT_EQ(CountClipboardFormats(), 1u);
    Bytes onClipboard;
    ASSERT_TRUE(GetClipboardBytes(object, onClipboard));
    EXPECT_EQ(onClipboard, contentForm);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    const RDClipboardData back = RDClipboardData::fromClipboard();
    ASSERT_NE(back.getBlock(object), nullptr);
    EXPECT_EQ(*back.getBlock(object), contentForm);
    EXPECT_FALSE(back.offers(object, RDClipboardData::IconAspect));
}

} // namespace
