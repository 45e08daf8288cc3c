// A saved totaller image damaged inside is refused, never read into wrong
// totals: the saved form of a real three-level tree with one count, offset
// or length at a time set to 0, 0x7FFFFFFF, 0x80000000 or 0xFFFFFFFF, or
// cut short, loads nothing and says the saved totals are damaged; the
// undamaged form loads back into the tree's answers; the saved records
// bound the record numbers its groups may name.
#include "totals/spilled/DSSpilledDataSourceTotaller.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "totals/spilled/DSSpilledImageStore.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/summaries/TotallerStatus.h"
#include "tests/totals/spilled/SpilledTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t HeaderLength = 38;
constexpr size_t LevelHeaderLength = 44;

uint32_t u32At(const Bytes& bytes, size_t at)
{
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit. Nothing checks the range, so at + 3 has to lie
    // inside the bytes.
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Writes the low `width` bytes of the value, lowest first, so that u32At reads a four-byte field
// back unchanged. With a width of 2 the upper half is dropped: 0x7FFFFFFF stores FF FF and
// 0x80000000 stores 00 00.
void putAt(Bytes& bytes, size_t at, uint32_t value, uint32_t width)
{
    for (uint32_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t levelField(uint16_t level, size_t field)
{
    // Level 1's names offset, for example, lies at 38 + 1 * 44 + 40 = 122.
    return HeaderLength + level * LevelHeaderLength + field;
}

// Word `word` of group `group` of `level`.
size_t groupWord(const Bytes& image, uint16_t level, uint32_t group, uint32_t word)
{
    // The start of the groups is read from the image itself, so the position has to be worked out
    // while that level's groups offset is still intact. A group takes 16 bytes: word 2 of group 3
    // is 3 * 16 + 2 * 4 = 56 bytes past the start.
    return u32At(image, levelField(level, 12)) + size_t{group} * 16 + word * 4;
}

// The image deflated as a report saves it.
Bytes savedForm(const Bytes& image)
{
    CSMemFile spill;
    CSMemFile target;
    EXPECT_EQ(spill.write(image.data(), static_cast<uint32_t>(image.size())), Status::Ok);
    uint32_t start = 0;
    uint32_t length = 0;
    EXPECT_EQ(DSSpilledImageStore::store(spill, 0, static_cast<uint32_t>(image.size()), target, DSSpilledImageCipher{},
                  start, length),
        Status::Ok);
    // The bytes are copied out because `target` ends with this call.
    return Bytes(target.data() + start, target.data() + start + length);
}

class SpilledSavedDamageTest : public spilledtest::SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        // The image is spilled from this same tree, so m_tree gives the expected answers for
        // whatever is loaded from it. A failed ASSERT here keeps the test body from running
        // without an image.
        m_tree = totalRows(spilledtest::salesRows(2500, true), true);
        ASSERT_NE(m_tree, nullptr);
        std::unique_ptr<DSSpilledTotaller> spilled;
        ASSERT_EQ(DSSpilledTotaller::spill(*m_tree, spilled), Status::Ok);
        ASSERT_EQ(spilled->readImage(m_image), Status::Ok);
    }

    // The saved form of `image` loaded as a data source's saved totals.
    uint32_t loadSaved(const Bytes& saved, uint32_t records, std::unique_ptr<DSSpilledTotaller>& loaded)
    {
        // The stream ends with this call while the caller goes on using `loaded`, so a load has to
        // take all it needs from the stream before it returns.
        CSMemFile stream;
        if (!saved.empty()) {
            EXPECT_EQ(stream.write(saved.data(), static_cast<uint32_t>(saved.size())), Status::Ok);
        }
        (void)ClearCurrentError();
        return DSSpilledTotaller::load(stream, 0, static_cast<uint32_t>(saved.size()), m_tree->getTotallerInfo(),
            DSSpilledImageCipher{}, DSSpilledDataSourceTotaller::MaxImageBytes, loaded, records);
    }

    std::unique_ptr<DSTotaller> m_tree;
    Bytes m_image;
};

TEST_F(SpilledSavedDamageTest, TheUndamagedImageLoadsIntoTheTreesAnswers)
{
    std::unique_ptr<DSSpilledTotaller> loaded;
    ASSERT_EQ(loadSaved(savedForm(m_image), 2500, loaded), Status::Ok);
    spilledtest::expectSameAnswers(*m_tree, *loaded, "loaded", false);
}

TEST_F(SpilledSavedDamageTest, ACountOffsetOrLengthSetWrongIsRefused)
{
    // The names are more than labels: the skip rules below compare them as text, so a renamed
    // field can lose its exemption.
    struct Field {
        std::string name;
        size_t at;
        uint32_t width;
    };
    const Bytes& image = m_image;
    // The level count is a two-byte field, so the mask drops the two bytes after it that u32At
    // also reads. The loops below rely on levels 0 to 3 being there.
    ASSERT_EQ(u32At(image, 4) & 0xFFFF, 4u) << "the report and three group levels";
    // The two level-1 name fields below are placed through this offset, so None here would put
    // them outside the image.
    ASSERT_NE(u32At(image, levelField(1, 40)), DSSpilledImageFormat::None) << "the first level's names are stored";
    std::vector<Field> fields = {
        {"level count", 4, 2},
        {"header length", 2, 2},
        {"grid entry count", 8, 4},
        {"report record count", groupWord(image, 0, 0, 2), 4},
        {"report first position", groupWord(image, 0, 0, 1), 4},
        {"report summary offset", groupWord(image, 0, 0, 3), 4},
        {"level-1 name offset", u32At(image, levelField(1, 40)), 4},
        {"level-1 name length", u32At(image, levelField(1, 40)) + 4, 4},
    };
    for (uint16_t level = 0; level < 4; ++level) {
        const std::string at = "level " + std::to_string(level) + " ";
        for (const auto& [name, offset] : std::vector<std::pair<const char*, size_t>>{{"header length", 0},
                 {"group count", 8}, {"groups offset", 12}, {"range count", 16}, {"summary base", 24},
                 {"summary length", 28}, {"hierarchy offset", 32}, {"names offset", 40}})
            fields.push_back({at + name, levelField(level, offset), 4});
    }
    for (uint16_t level = 1; level < 4; ++level) {
        const uint32_t groups = u32At(image, levelField(level, 8));
        const std::string at = "level " + std::to_string(level) + " ";
        // First, middle and last group; a level needs at least one group, or groups - 1 would
        // wrap.
        for (const uint32_t group : {0u, groups / 2, groups - 1}) {
            const std::string which = at + "group " + std::to_string(group) + " ";
            fields.push_back({which + "record number", groupWord(image, level, group, 0), 4});
            fields.push_back({which + "first position", groupWord(image, level, group, 1), 4});
            fields.push_back({which + "record count", groupWord(image, level, group, 2), 4});
            fields.push_back({which + "summary offset", groupWord(image, level, group, 3), 4});
        }
    }
    // Counts the damages tried, leaving out the skipped ones. The list has 8 + 4 * 8 + 3 * 3 * 4 =
    // 76 fields, which makes 304 pairs of field and value.
    uint32_t refusedCount = 0;
    for (const Field& field : fields) {
        for (const uint32_t value : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            // In a two-byte field the four values shrink to 0, 0xFFFF, 0 and 0xFFFF, so the
            // comparison and the message use the masked value.
            const uint32_t mask = field.width == 2 ? 0xFFFFu : 0xFFFFFFFFu;
            Bytes damaged = image;
            // A group with record number 0 shows the last skip rule at work: 0x80000000 without
            // its high bit is 0, the number already there, so only the flag would change.
            const uint32_t was = field.width == 2 ? (u32At(damaged, field.at) & 0xFFFF) : u32At(damaged, field.at);
            // A field that already holds the value, or a level without
            // what the offset or base would place, is no damage; nor are names
            // left to be made from the records, nor the high bit of a
            // record number, the flag of a group merged by a top-N sort.
            if ((value & mask) == was || (was == 0xFFFFFFFF && field.width == 4) ||
                (field.name == "level 1 names offset" && value == 0xFFFFFFFF) ||
                (field.name == "level 3 summary base" && u32At(damaged, levelField(3, 28)) == 0) ||
                (field.name.ends_with("record number") && (value & 0x7FFFFFFF) == was))
                continue;
            putAt(damaged, field.at, value, field.width);
            std::unique_ptr<DSSpilledTotaller> loaded;
            // The damage is made before deflating, so the saved form still inflates and the checks
            // on the image's contents have to refuse it.
            const uint32_t status = loadSaved(savedForm(damaged), 2500, loaded);
            const std::string what = field.name + " = " + std::to_string(value & mask);
            EXPECT_NE(status, Status::Ok) << what;
            EXPECT_EQ(loaded, nullptr) << what;
            ++refusedCount;
        }
    }
    // Keeps the test from passing merely because the skip rules left almost nothing to try.
    EXPECT_GT(refusedCount, 150u);
}

TEST_F(SpilledSavedDamageTest, RecordNumbersPastTheSavedRecordsAreRefused)
{
    const Bytes saved = savedForm(m_image);
    struct Case {
        uint32_t records;
        bool loads;
    };
    // The 2500 rows are numbered 0 to 2499, so a bound of 2499 is one too low. None means no bound
    // at all, whereas 0 is a real bound that admits no record.
    const Case cases[] = {{2500, true}, {DSSpilledImageFormat::None, true}, {2499, false}, {0, false}};
    for (const Case& c : cases) {
        std::unique_ptr<DSSpilledTotaller> loaded;
        EXPECT_EQ(loadSaved(saved, c.records, loaded) == Status::Ok, c.loads) << c.records;
        EXPECT_EQ(loaded != nullptr, c.loads) << c.records;
    }
}

TEST_F(SpilledSavedDamageTest, ACutSavedFormIsRefusedAsDamagedTotals)
{
    const Bytes saved = savedForm(m_image);
    DSTotallerInfo* info = m_tree->getTotallerInfo();
    // The load is told the cut length, so the deflated data ends early even though the stream
    // holds all the bytes it was promised.
    for (const size_t kept : {size_t{0}, size_t{1}, size_t{2}, saved.size() / 3, saved.size() / 2, saved.size() - 1}) {
        CSMemFile stream;
        if (kept != 0) {
            ASSERT_EQ(stream.write(saved.data(), static_cast<uint32_t>(kept)), Status::Ok);
        }
        (void)ClearCurrentError();
        std::unique_ptr<DSDataSourceTotaller> made;
        EXPECT_EQ(DSSpilledDataSourceTotaller::load(info, nullptr, stream, 0, static_cast<uint32_t>(kept), false, made),
            DSTotallerStatus::SavedTotalsDamaged)
            << kept;
        EXPECT_EQ(made, nullptr) << kept;
    }
    // Damage inside is said the same way, with the loader's cause under it.
    Bytes damaged = m_image;
    putAt(damaged, groupWord(damaged, 1, 0, 2), 0x7FFFFFFF, 4);
    const Bytes inside = savedForm(damaged);
    CSMemFile stream;
    ASSERT_EQ(stream.write(inside.data(), static_cast<uint32_t>(inside.size())), Status::Ok);
    std::unique_ptr<DSDataSourceTotaller> made;
    EXPECT_EQ(DSSpilledDataSourceTotaller::load(info, nullptr, stream, 0, static_cast<uint32_t>(inside.size()), false,
                  made),
        DSTotallerStatus::SavedTotalsDamaged);
    // The returned status is the outermost error, so the loader's own reason is looked for one
    // step down. With no current error the comparison gets 0 and fails instead of following a null
    // pointer.
    EXPECT_EQ(GetCurrentError().get() ? GetCurrentError().get()->getCause()->getCode() : 0u,
        DSTotallerStatus::LevelHeaderDamaged);
    EXPECT_EQ(made, nullptr);
}

} // namespace
