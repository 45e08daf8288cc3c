/*
 * Checks how a map style is saved, loaded, copied, shared and reached through its COM interface.
 * The record tests store a style to bytes, list the tags found there, then load the bytes into a
 * new style and compare values. A style is written as record 283 with the common settings,
 * followed for kinds 0 to 4 by a record tagged 298 plus the kind, which holds that kind's own
 * settings. Two counts are kept apart: the use count moved by addUse and release decides how long
 * a style lives, while the COM count does not. A style fresh from loadStyle has no uses yet, so
 * the tests delete it directly.
 */
#include "analysis/map/RDMapStyle.h"
#include "tests/analysis/map/MapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using maptest::MapReport;

class MapStyleRecords : public MapReport {
public:
    reporttest::Bytes storeStyle(RDMapStyle& style)
    {
        return write([&](CSRecordArchive& archive) { return style.store(archive); });
    }
    // On success the caller owns the style handed back. On a refused record the pointer stays
    // null, provided it was null to begin with, so there is nothing to free.
    uint32_t loadStyle(const reporttest::Bytes& bytes, RDMapStyle*& style)
    {
        auto archive = reader(bytes);
        return RDMapStyle::loadStyle(*archive, style);
    }
    // Steps from header to header, so the list holds the outermost records only. Any status but Ok
    // ends the walk, the end of the bytes included; a damaged record therefore shows up as a list
    // that is too short, not as an error.
    std::vector<uint16_t> topTags(const reporttest::Bytes& bytes)
    {
        std::vector<uint16_t> tags;
        auto archive = reader(bytes);
        for (;;) {
            uint16_t tag = 0, version = 0;
            uint32_t length = 0;
            if (archive->readRecordHeader(tag, version, length) != Status::Ok)
                break;
            tags.push_back(tag);
            // Without the skip the next header would be read out of the middle of this record's
            // contents.
            if (archive->skipRestOfRecord() != Status::Ok)
                break;
        }
        return tags;
    }
};

TEST_F(MapStyleRecords, ANewStyleHasItsDefaults)
{
    auto* style = new RDMapStyle();
    EXPECT_EQ(style->kind, 0);
    EXPECT_EQ(style->rangeCount, 5);
    EXPECT_EQ(style->startColour, 0u);
    EXPECT_EQ(style->endColour, 0x00FFFFFFu);
    EXPECT_EQ(style->panelShown, 1);
    EXPECT_EQ(style->panelStyle, 0);
    EXPECT_TRUE(style->panelText1.IsEmpty());
    EXPECT_EQ(style->panelTextsUsed, 0);
    EXPECT_EQ(style->extraValue, 1u);
    EXPECT_EQ(style->symbolStyle.symbolCharacter, 35);
    EXPECT_EQ(style->symbolStyle.sizeValue, 14);
    EXPECT_EQ(style->symbolStyle.font.name, CString(u"Map Symbols"));
    // The size is a 64-bit currency value split in two halves, counted in ten-thousandths: 180000
    // / 10000 gives the 18.0 points checked below.
    EXPECT_EQ(style->symbolStyle.font.sizeLow, 180000u);
    EXPECT_EQ(style->symbolStyle.font.sizeHigh, 0);
    EXPECT_DOUBLE_EQ(style->symbolStyle.font.getPoints(), 18.0);
    EXPECT_EQ(style->symbolStyle.font.weight, 400);
    EXPECT_EQ(style->symbolStyle.secondColour, 0x00FF0000u);
    // A new style starts with no uses. This pair takes the count to 1 and back to 0, which ends
    // the style, so no delete may follow.
    style->addUse();
    style->release();
}

TEST_F(MapStyleRecords, EachKindWritesItsOwnRecordAndReadsBackEqual)
{
    // Kinds 0 to 4 are the ones with a record of their own. The same full set of values is given
    // to the style each time, so what is missing after the load depends on the kind alone.
    for (uint16_t kind = 0; kind < 5; ++kind) {
        auto* style = new RDMapStyle();
        style->addUse();
        style->kind = kind;
        style->styleText = u"Sales by country";
        style->panelStyle = 2;
        style->panelShown = 0;
        style->panelText1 = u"Legend";
        style->panelText2 = u"by sum";
        style->panelTextsUsed = 1;
        // 300 needs more than eight bits, so a value cut to one byte would be noticed.
        style->extraValue = 300;
        style->rangeMethod = 3;
        style->rangeCount = 7;
        style->rangeOption = -1;
        style->startColour = 0x00102030;
        style->endColour = 0x00A0B0C0;
        style->kindOneFlag = 1;
        style->symbolStyle.symbolText = u"dot";
        style->symbolStyle.symbolCharacter = 64;
        // The two flag arrays have opposite patterns, so flags that are swapped between them or
        // shifted by one place make the comparison fail.
        style->symbolStyle.font.fontFlags = {1, 0, 1, 0};
        style->symbolStyle.symbolFlags = {0, 1, 0, 1};
        style->kindThreeSize = 2;
        style->kindThreeOption = -3;
        style->kindFourSize = 0;
        const reporttest::Bytes bytes = storeStyle(*style);
        // For kind 2, say, the list must be exactly 283 and 300: one common record, one kind
        // record and nothing after them.
        EXPECT_EQ(topTags(bytes), (std::vector<uint16_t>{283, static_cast<uint16_t>(298 + kind)})) << kind;
        RDMapStyle* read = nullptr;
        ASSERT_EQ(loadStyle(bytes, read), Status::Ok) << kind;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getUseCount(), 0);
        // Only the kind's own settings travel with it.
        auto* expected = new RDMapStyle();
        // Starts from everything that was set, then puts the settings of the other four kinds back
        // to their defaults, because the loader leaves those as constructed. For kind 3 the size 2
        // and option -3 stay, while the range count goes from 7 back to 5.
        expected->assign(*style);
        RDMapStyle defaults;
        if (kind != 0) {
            expected->rangeMethod = defaults.rangeMethod;
            expected->rangeCount = defaults.rangeCount;
            expected->rangeOption = defaults.rangeOption;
            expected->startColour = defaults.startColour;
            expected->endColour = defaults.endColour;
        }
        if (kind != 1)
            expected->kindOneFlag = defaults.kindOneFlag;
        if (kind != 2)
            expected->symbolStyle.assign(defaults.symbolStyle);
        if (kind != 3) {
            expected->kindThreeSize = defaults.kindThreeSize;
            expected->kindThreeOption = defaults.kindThreeOption;
        }
        if (kind != 4)
            expected->kindFourSize = defaults.kindFourSize;
        EXPECT_TRUE(read->sameValues(*expected)) << kind;
        // Neither of these two was ever given a use, so they are deleted outright; the stored
        // style has one and goes through release.
        delete expected;
        delete read;
        style->release();
    }
}

TEST_F(MapStyleRecords, AKindTwoStyleKeepsItsFontSize)
{
    RDMapStyle style;
    style.kind = 2;
    const reporttest::Bytes bytes = storeStyle(style);
    EXPECT_EQ(topTags(bytes), (std::vector<uint16_t>{283, 300}));
    // The size as currency: 180000 in the low half, 0 in the high half,
    // each in the archive's own byte order.
    const reporttest::Bytes halves = write([](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(1, 0x700, 4);
        // The first status that is not zero is carried to the end and the remaining writes are
        // skipped, so the caller sees the original error.
        status = status ? status : archive.writeDword(180000);
        status = status ? status : archive.writeLong(0);
        return status ? status : archive.endRecord();
    });
    // The two four-byte values are the last thing in the scratch record, so its final eight bytes
    // are the pattern, whatever the header looks like. Finding them in the stored style shows that
    // the halves stand side by side, low half first.
    const reporttest::Bytes pattern(halves.end() - 8, halves.end());
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()), bytes.end());
    RDMapStyle* read = nullptr;
    ASSERT_EQ(loadStyle(bytes, read), Status::Ok);
    EXPECT_EQ(read->symbolStyle.font.sizeLow, 180000u);
    EXPECT_EQ(read->symbolStyle.font.sizeHigh, 0);
    EXPECT_TRUE(read->sameValues(style));
    delete read;
}

TEST_F(MapStyleRecords, WrongOrMissingPartsOfTheRecordsAreTold)
{
    RDMapStyle style;
    style.kind = 3;
    style.panelTextsUsed = 1;
    // 283 of kind 3 followed by the record of kind 1; then 283 without its
    // last item, followed by its own kind record.
    const reporttest::Bytes wrongKind = write([&](CSRecordArchive& archive) {
        // Kind 3 calls for tag 298 + 3 = 301, but 299 follows, so the load has to fail instead of
        // reading another kind's settings.
        uint32_t status = archive.beginRecord(283, 0x700, 4);
        status = status ? status : archive.writeWord(3);
        status = status ? status : archive.writeString(u"");
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeShort(1);
        status = status ? status : archive.writeString(u"");
        status = status ? status : archive.writeString(u"");
        status = status ? status : archive.writePackedWord(uint32_t{1});
        status = status ? status : archive.writeShort(1);
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(299, 0x700, 4);
        status = status ? status : archive.writeWord(1);
        return status ? status : archive.endRecord();
    });
    // The record stops after the value 200, where panelTextsUsed would come next. The loader must
    // accept this and keep the default for the missing item.
    const reporttest::Bytes shortRecord = write([&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(283, 0x700, 4);
        status = status ? status : archive.writeWord(1);
        status = status ? status : archive.writeString(u"old");
        status = status ? status : archive.writeWord(1);
        status = status ? status : archive.writeShort(1);
        status = status ? status : archive.writeString(u"");
        status = status ? status : archive.writeString(u"");
        status = status ? status : archive.writePackedWord(uint32_t{200});
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(299, 0x700, 4);
        status = status ? status : archive.writeWord(1);
        return status ? status : archive.endRecord();
    });
    const reporttest::Bytes newer = write([&](CSRecordArchive& archive) {
        // The version is one above the 0x700 used by the other records here, and that alone is
        // enough for a refusal.
        uint32_t status = archive.beginRecord(283, 0x701, 4);
        status = status ? status : archive.writeWord(0);
        return status ? status : archive.endRecord();
    });
    struct Row {
        const reporttest::Bytes* bytes;
        uint32_t status;
    };
    const Row table[] = {{&wrongKind, Status::NotSupported}, {&newer, Status::BadVersion}, {&shortRecord, Status::Ok}};
    for (const Row& row : table) {
        RDMapStyle* read = nullptr;
        EXPECT_EQ(loadStyle(*row.bytes, read), row.status);
        // A failed load must not hand out a half-read style, so the pointer is null in exactly the
        // rows that do not return Ok.
        EXPECT_EQ(read == nullptr, row.status != Status::Ok);
        if (read) {
            // Only the short record gets this far. The 0 is the default for the item left out; the
            // other values come from the bytes, the flag from record 299.
            EXPECT_EQ(read->panelTextsUsed, 0);
            EXPECT_EQ(read->kindOneFlag, 1);
            EXPECT_EQ(read->extraValue, 200u);
            EXPECT_EQ(read->styleText, CString(u"old"));
            delete read;
        }
    }
}

TEST_F(MapStyleRecords, AStyleOfAnUnknownKindWritesNoKindRecordAndReadsWithoutTakingTheNext)
{
    RDMapStyle style;
    // 7 lies outside the kinds 0 to 4, so only record 283 is written and the loader must not look
    // for a partner to it.
    style.kind = 7;
    RDMapStyle following;
    following.kind = 4;
    following.kindFourSize = 2;
    // Then a stray kind record, then a second style: the stray record is
    // passed over and the second style is read from its own records.
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        uint32_t status = style.store(archive);
        status = status ? status : archive.beginRecord(298, 0x700, 4);
        status = status ? status : archive.writeWord(2);
        status = status ? status : archive.endRecord();
        return status ? status : following.store(archive);
    });
    EXPECT_EQ(topTags(bytes), (std::vector<uint16_t>{283, 298, 283, 302}));
    // Both loads share one archive, because the second has to go on from where the first stopped.
    auto archive = reader(bytes);
    RDMapStyle* first = nullptr;
    ASSERT_EQ(RDMapStyle::loadStyle(*archive, first), Status::Ok);
    EXPECT_EQ(first->kind, 7);
    // The stray record holds a 2. A range method still at 0 shows that this load did not take that
    // record for its own.
    EXPECT_EQ(first->rangeMethod, 0);
    RDMapStyle* second = nullptr;
    ASSERT_EQ(RDMapStyle::loadStyle(*archive, second), Status::Ok);
    EXPECT_EQ(second->kindFourSize, 2);
    delete first;
    delete second;
}

TEST_F(MapStyleRecords, TheCopyFormCarriesTheKindsSettings)
{
    for (uint16_t kind = 0; kind < 5; ++kind) {
        RDMapStyle style;
        style.kind = kind;
        style.styleText = u"copied";
        // This is wider than a signed 16-bit value can hold: the copy form gives back -1, which
        // becomes 0xFFFFFFFF in the 32-bit field checked below.
        style.extraValue = 0xFFFF;
        style.rangeCount = 9;
        style.kindOneFlag = 1;
        style.symbolStyle.symbolValue = 77;
        style.kindThreeSize = 0;
        style.kindFourSize = 2;
        RDMapStyle read;
        copyThrough([&](CSArchive& archive) { EXPECT_EQ(style.storeCopy(archive), Status::Ok); },
            [&](CSArchive& archive) { EXPECT_EQ(read.loadCopy(archive), Status::Ok); });
        EXPECT_EQ(read.kind, kind);
        EXPECT_EQ(read.styleText, CString(u"copied"));
        // Sixteen bits, read back with its sign.
        EXPECT_EQ(read.extraValue, 0xFFFFFFFFu);
        // The range count is set to 9 for all five kinds but travels with kind 0 only; the others
        // show the 5 of a new style. The checks below follow the same rule.
        EXPECT_EQ(read.rangeCount, kind == 0 ? 9 : 5);
        EXPECT_EQ(read.kindOneFlag, kind == 1 ? 1 : 0);
        EXPECT_EQ(read.symbolStyle.symbolValue, kind == 2 ? 77u : 0u);
        EXPECT_EQ(read.kindThreeSize, kind == 3 ? 0 : 1);
        EXPECT_EQ(read.kindFourSize, kind == 4 ? 2 : 1);
    }
}

TEST_F(MapStyleRecords, AStyleSharedByTwoDefinitionsLivesUntilBothLetGo)
{
    auto* style = new RDMapStyle();
    // Each definition adds a use to the style it is given and drops it when it is deleted or given
    // another style.
    auto* first = definitionOn(groupGrid(1), style);
    auto* second = definitionOn(groupGrid(1), style);
    EXPECT_EQ(style->getUseCount(), 2);
    delete first;
    EXPECT_EQ(style->getUseCount(), 1);
    EXPECT_EQ(second->getStyle(), style);
    // This gives up the last use, so the style pointer must not be followed from here on.
    second->setStyle(nullptr);
    EXPECT_EQ(second->getStyle(), nullptr);
    delete second;
}

class MapStyleInterface : public MapReport {};

TEST_F(MapStyleInterface, GetsAndPutsAnswerAsTheInterfaceSays)
{
    RDMapStyle style;
    IMapStyle* face = &style;
    int32_t value = 0;
    EXPECT_EQ(face->getKind(nullptr), E_POINTER);
    EXPECT_EQ(face->getStyleText(nullptr), E_POINTER);
    // A negative option has to come back with its sign, whereas the count below must come back as
    // 65535 and not as -1.
    EXPECT_EQ(face->putRangeOption(-2), S_OK);
    EXPECT_EQ(face->getRangeOption(&value), S_OK);
    EXPECT_EQ(value, -2);
    EXPECT_EQ(face->putRangeCount(0xFFFF), S_OK);
    EXPECT_EQ(face->getRangeCount(&value), S_OK);
    EXPECT_EQ(value, 0xFFFF);
    EXPECT_EQ(face->putPanelText2(u"second"), S_OK);
    BSTR text = nullptr;
    EXPECT_EQ(face->getPanelText2(&text), S_OK);
    EXPECT_EQ(std::u16string(text), u"second");
    // The text handed out belongs to the caller, who has to free it.
    SysFreeString(text);

    // Ranged puts: the highest value is taken, the next one refused.
    struct Row {
        HRESULT (IMapStyle::*put)(uint16_t);
        HRESULT (IMapStyle::*get)(int32_t*);
        uint16_t highest;
    };
    // Putting the kind first leaves it at 4, which is why the kindFourSize set further down is
    // part of the save at the end.
    const Row table[] = {{&IMapStyle::putKind, &IMapStyle::getKind, 4},
        {&IMapStyle::putRangeMethod, &IMapStyle::getRangeMethod, 3},
        {&IMapStyle::putKindThreeSize, &IMapStyle::getKindThreeSize, 2},
        {&IMapStyle::putKindFourSize, &IMapStyle::getKindFourSize, 2},
        {&IMapStyle::putPanelStyle, &IMapStyle::getPanelStyle, 2}};
    for (const Row& row : table) {
        EXPECT_EQ((face->*row.put)(row.highest), S_OK);
        // For the kind, 4 is taken and 5 refused, and the get that follows must still answer 4: a
        // refused put changes nothing.
        EXPECT_EQ((face->*row.put)(static_cast<uint16_t>(row.highest + 1)), E_INVALIDARG);
        EXPECT_EQ((face->*row.get)(&value), S_OK);
        EXPECT_EQ(value, row.highest);
    }
    // The refused puts leave a style that saves and loads.
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return style.store(archive); });
    auto archive = reader(bytes);
    RDMapStyle* read = nullptr;
    ASSERT_EQ(RDMapStyle::loadStyle(*archive, read), Status::Ok);
    EXPECT_EQ(read->kind, 4);
    EXPECT_EQ(read->kindFourSize, 2);
    delete read;
}

TEST_F(MapStyleInterface, TheComCountNeverDeletesTheStyle)
{
    auto* style = new RDMapStyle();
    style->addUse();
    // The COM count is already 0 here and must stay there without wrapping round or ending the
    // style.
    EXPECT_EQ(style->Release(), 0u);
    void* object = nullptr;
    EXPECT_EQ(style->QueryInterface(IID_IMapStyle, nullptr), E_INVALIDARG);
    EXPECT_EQ(style->QueryInterface(IID_IMapStyle, &object), S_OK);
    EXPECT_EQ(object, static_cast<IMapStyle*>(style));
    EXPECT_EQ(style->QueryInterface(IID_IUnknown, &object), S_OK);
    // Both successful queries added a reference; the one refused for its null pointer did not.
    EXPECT_EQ(style->getComReferenceCount(), 2u);
    // Filled with a valid address first, so that the null seen afterwards can only come from the
    // failed query.
    object = style;
    EXPECT_EQ(style->QueryInterface(IID_IMapKey, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(style->Release(), 1u);
    EXPECT_EQ(style->Release(), 0u);
    EXPECT_EQ(style->Release(), 0u);
    EXPECT_EQ(style->getUseCount(), 1);
    // The use from the start of the test is still held after all the COM releases, and giving it
    // up is what ends the style.
    style->release();
}

} // namespace
