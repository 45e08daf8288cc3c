// The font record that formats embed, and the legacy archive form of the
// manager, its faces and fonts.
#include "foundation/object/CSArchive.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"
#include "tests/foundation/fonts/FontTestSupport.h"
#include "tests/platform/mfc/files/ArchiveBytes.h"
#include "tests/support/ByteSequences.h"
#include "tests/support/TemporaryFolder.h"

#include <functional>
#include <memory>

using namespace fonttest;

namespace {

using Bytes = std::vector<uint8_t>;

// An archive exception reaches the caller as a status, the base plus the exception's cause, so the
// tests can tell a wrong class from a wrong index or an early end.
constexpr uint32_t BadClass = Status::ArchiveExceptionBase + CArchiveException::badClass;
constexpr uint32_t BadIndex = Status::ArchiveExceptionBase + CArchiveException::badIndex;
constexpr uint32_t EndOfArchive = Status::ArchiveExceptionBase + CArchiveException::endOfFile;

// Holds the file behind the latest writer, so a test calls writer(), stores into the archive, and
// passes that same archive to written() to get the bytes. Those bytes can then go to reader() as
// often as needed.
class FontRecordTest : public FontManagerTest {
protected:
    // Each call replaces m_written, so take the bytes of one archive before asking for the next.
    std::unique_ptr<CSRecordArchive> writer()
    {
        m_written = new CSMemFile(1 << 12);
        return std::make_unique<CSRecordArchive>(m_written, 0x700, 0);
    }

    Bytes written(CSRecordArchive& archive)
    {
        // Bytes still held by the archive must reach the file before its data and length are read.
        EXPECT_EQ(archive.flush(), Status::Ok);
        const BYTE* data = m_written->data();
        // Returns a copy, which stays good after the archive is gone. A file without data gives an
        // empty vector.
        return data ? Bytes(data, data + m_written->getLength()) : Bytes();
    }

    static std::unique_ptr<CSRecordArchive> reader(const Bytes& bytes)
    {
        // Every reader gets a file of its own with a copy of the bytes, so readers do not move
        // each other's position.
        auto* file = new CSMemFile(1 << 12);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        return std::make_unique<CSRecordArchive>(file, 0x700, 0);
    }

    // Must stay ahead of m_tmpdir, whose initialiser takes the path from it. Members are built in
    // this order and destroyed in reverse.
    TemporaryFolder m_folder;
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
    CSMemFile* m_written = nullptr;
};

using testbytes::operator+;
using testbytes::shortRecord;

// The fields of a font record for "Arial", family 0x20, pitch 2, before the
// trailing size: 10 points, italic 1, underline 0, strike-out 1, weight 700.
const Bytes ArialFields = {'A', 'r', 'i', 'a', 'l', 0, 0x20, 0x02, 0x01, 0x00, 0x0A,
                           0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0xBC};

// The size is stored twice. 210 twips are 10.5 points: the older field holds only the whole 10 (00
// 0A), and the trailing four bytes hold the exact 210 (00 00 00 D2), high byte first.
TEST_F(FontRecordTest, RecordLayout)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    LogicalFont* font = manager.getFont(u"Arial", 0x20, 2, 210, 1, 0, 1, 700);
    ASSERT_NE(font, nullptr);
    auto archive = writer();
    ASSERT_EQ(font->store(*archive), Status::Ok);
    EXPECT_EQ(written(*archive), shortRecord(8, ArialFields + Bytes{0x00, 0x00, 0x00, 0xD2}));
}

// Without the trailing size the result is 10 points * 20 = 200 twips. Four or more bytes left
// replace it, and what follows those four is ignored; two bytes are too few, so 200 stands.
TEST_F(FontRecordTest, ReadingTakesTheTrailingSizeOnlyWhenFourBytesRemain)
{
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t status;
        int32_t size; // 0: no font
    };
    Bytes newer;
    {
        auto archive = writer();
        // Written with 0x701 where the archives here are opened with 0x700, which the reader has
        // to refuse as BadVersion.
        ASSERT_EQ(archive->beginRecord(8, 0x701, 1), Status::Ok);
        ASSERT_EQ(archive->writeBytes(ArialFields.data(), static_cast<uint32_t>(ArialFields.size())), Status::Ok);
        ASSERT_EQ(archive->endRecord(), Status::Ok);
        newer = written(*archive);
    }
    // The search passes over record 30 to reach record 8, but ends at record 101 even though a
    // record 8 follows it.
    const Case cases[] = {
        {"no trailing size", shortRecord(8, ArialFields), Status::Ok, 200},
        {"trailing 10.5 points", shortRecord(8, ArialFields + Bytes{0, 0, 0, 210}), Status::Ok, 210},
        {"two bytes left", shortRecord(8, ArialFields + Bytes{0, 210}), Status::Ok, 200},
        {"after other records", shortRecord(30, {1, 2, 3}) + shortRecord(8, ArialFields + Bytes{0, 0, 1, 0x2C}),
         Status::Ok, 300},
        {"later fields skipped", shortRecord(8, ArialFields + Bytes{0, 0, 0, 210, 9, 9, 9}), Status::Ok, 210},
        {"newer version", newer, Status::BadVersion, 0},
        // A short length is raised to fit what is read: the stream ends.
        {"cut short", shortRecord(8, Bytes(ArialFields.begin(), ArialFields.end() - 2)), Status::EndOfFile, 0},
        {"stop tag first", shortRecord(101, {}) + shortRecord(8, ArialFields), Status::TslvRecordNotFound, 0},
    };
    for (const Case& c : cases) {
        DisplayPrinter printer;
        FontManager manager(&printer);
        auto archive = reader(c.bytes);
        // Starts as a pointer that is not null and not a font, so a failed read passes only if it
        // sets the pointer to null itself. It is never followed before the read has replaced it.
        LogicalFont* font = reinterpret_cast<LogicalFont*>(&manager);
        EXPECT_EQ(manager.readFontRecord(*archive, font), c.status) << c.name;
        // Size 0 marks the cases that must fail; the checks below would follow a null pointer.
        if (c.size == 0) {
            EXPECT_EQ(font, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_EQ(font->getFace()->getName(), CString(u"Arial")) << c.name;
        EXPECT_EQ(font->getFace()->getFamily(), 0x20u) << c.name;
        EXPECT_EQ(font->getFace()->getPitch(), 2u) << c.name;
        EXPECT_TRUE(font->matches(c.size, 1, 0, 1, 700)) << c.name;
    }
}

TEST_F(FontRecordTest, RecordsRoundTripIntoTheSharedFonts)
{
    struct Font {
        const char16_t* face;
        uint32_t family, pitch;
        int32_t size;
        uint16_t italic, underline, strikeOut, weight;
    };
    // The sizes reach the edges: 7 twips is less than half a point and survives only in the
    // trailing size, 655340 is 32767 points, and 0 must come back as 0. The last face name is not
    // ASCII, and the two Liberation Sans entries share one face.
    const Font fonts[] = {
        {u"Liberation Sans", 0x20, 2, 200, 0, 0, 0, 400},  {u"Liberation Serif", 0x10, 2, 210, 1, 1, 1, 700},
        {u"DejaVu Sans Mono", 0x30, 1, 7, 0, 1, 0, 100},   {u"Liberation Sans", 0x20, 2, 655340, 1, 0, 0, 900},
        {u"\u00C9criture \u4E2D\u6587", 0, 0, 0, 0, 0, 1, 0},
    };
    DisplayPrinter printer;
    FontManager first(&printer);
    auto archive = writer();
    // Filled in the order of fonts, so one index serves both lists and the records in the archive.
    std::vector<LogicalFont*> originals;
    for (const Font& f : fonts) {
        LogicalFont* font = first.getFont(f.face, f.family, f.pitch, f.size, f.italic, f.underline, f.strikeOut,
                                          f.weight);
        ASSERT_NE(font, nullptr) << originals.size();
        ASSERT_EQ(font->store(*archive), Status::Ok);
        originals.push_back(font);
    }
    const Bytes bytes = written(*archive);

    // Read by the same manager: the same fonts; by another: equal ones.
    FontManager second(&printer);
    for (FontManager* manager : {&first, &second}) {
        // Both managers read from the first byte, each through its own archive.
        auto in = reader(bytes);
        for (size_t i = 0; i < originals.size(); ++i) {
            LogicalFont* font = nullptr;
            // One archive gives all the records in turn, so each read must leave it at the start
            // of the next.
            ASSERT_EQ(manager->readFontRecord(*in, font), Status::Ok) << i;
            ASSERT_NE(font, nullptr) << i;
            // Only the manager that wrote the records already has these fonts, so only there must
            // the pointers be the same.
            if (manager == &first) {
                EXPECT_EQ(font, originals[i]) << i;
            }
            EXPECT_EQ(font->getFace()->getName(), originals[i]->getFace()->getName()) << i;
            EXPECT_EQ(font->getFace()->getPitchAndFamily(), originals[i]->getFace()->getPitchAndFamily()) << i;
            EXPECT_TRUE(font->matches(fonts[i].size, fonts[i].italic, fonts[i].underline, fonts[i].strikeOut,
                                      fonts[i].weight))
                << i;
        }
    }
    // Five fonts but four faces: equal name, family and pitch lead both Liberation Sans fonts to
    // one TypeFace.
    EXPECT_EQ(second.getFaces().getSize(), 4);
}

// The legacy bytes of a manager without a printer and with one face
// ("Arial", 0x20 | 0x02 given as two words, carried value 7) of two fonts.
ArchiveBytes legacyManager(WORD managerVersion = 0x500, WORD faceVersion = 0x500, WORD fontVersion = 0x500)
{
    ArchiveBytes bytes;
    // An archive numbers classes and objects together as they appear, from 1. A 0 where an object
    // is due is a null pointer, here the printer.
    bytes.newClass(0, "FontManager").word(managerVersion).word(0); // no printer
    // The count of faces comes first, then each face. A new class takes the next index, 3, and its
    // object the one after, 4.
    bytes.dword(1).newClass(0, "TypeFace").word(faceVersion);
    bytes.byte(5).text("Arial").word(0x20).word(0x02).word(0xBEEF).word(7);
    bytes.dword(2);
    // Object index 4 is the face: 1 and 3 are classes, 2 the manager.
    bytes.newClass(0, "LogicalFont").word(fontVersion).word(4).word(1).word(0).word(1).word(700).word(12);
    // 0x8005 is the class bit 0x8000 plus index 5, the LogicalFont class already seen. The 4 after
    // the version points back to the face, then come italic, underline, strike-out, weight and
    // whole points.
    bytes.word(0x8005).word(0x500).word(4).word(0).word(1).word(0).word(400).word(10);
    return bytes;
}

// Damage in the bytes comes back as a status, not as an exception. The caller's manager is
// replaced either way, by the loaded one or by null.
uint32_t loadLegacy(const std::vector<BYTE>& bytes, std::unique_ptr<FontManager>& manager)
{
    FixedMemFile file(bytes);
    CSArchive archive(&file, CArchive::load);
    CObject* object = nullptr;
    const uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(FontManager), object);
    manager.reset(static_cast<FontManager*>(object));
    return status;
}

TEST_F(FontRecordTest, LegacyFormLoadsFacesAndFonts)
{
    // Declared before the manager, which is given this printer below, so that it outlives it.
    DisplayPrinter printer;
    std::unique_ptr<FontManager> manager;
    ASSERT_EQ(loadLegacy(legacyManager(), manager), Status::Ok);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->getPrinter(), nullptr);
    ASSERT_EQ(manager->getFaces().getSize(), 1);
    const TypeFace& face = *manager->getFaces().face(0);
    EXPECT_EQ(face.getName(), CString(u"Arial"));
    EXPECT_EQ(face.getFamily(), 0x20u);
    EXPECT_EQ(face.getPitch(), 0x02u);
    EXPECT_EQ(face.getValue(), 7);
    ASSERT_EQ(face.getFonts().getSize(), 2);
    // The font's pointer back to its face was read from the archive as index 4 and must lead to
    // the very face that lists it.
    EXPECT_EQ(face.getFonts().font(0)->getFace(), &face);
    // The old form holds whole points: 12 becomes 240 twips, and 10 in the next font becomes 200.
    EXPECT_TRUE(face.getFonts().font(0)->matches(240, 1, 0, 1, 700));
    EXPECT_EQ(face.getFonts().font(1)->getFace(), &face);
    EXPECT_TRUE(face.getFonts().font(1)->matches(200, 0, 1, 0, 400));

    // Loaded fonts are the shared ones.
    EXPECT_EQ(manager->getFont(u"Arial", 0x20, 2, 200, 0, 1, 0, 400), face.getFonts().font(1));

    // The archive held no printer, so the fonts can be measured only once one is set.
    manager->setPrinter(&printer);
    EXPECT_GT(face.getFonts().font(0)->getHeight(), 240);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FontRecordTest, LegacyFormRefusesDamage)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        uint32_t status;
    };
    const std::vector<BYTE> whole = legacyManager();
    // The object cases turn on the index numbers: 2 is the manager, 3 the TypeFace class, 4 the
    // first face, 6 the first font. So a word(4) among the faces lists the first face again, a
    // word(6) gives the first font to a second face, and 0x8003 starts another face. A wrong kind
    // of object ends in BadClass; a right kind in the wrong place, or a font without a face, ends
    // in BadIndex.
    const Case cases[] = {
        {"manager version", legacyManager(0x501), Status::BadVersion},
        {"face version", legacyManager(0x500, 0x400), Status::BadVersion},
        {"font version", legacyManager(0x500, 0x500, 0x700), Status::BadVersion},
        {"cut short", std::vector<BYTE>(whole.begin(), whole.end() - 3), EndOfArchive},
        {"font among the faces",
         ArchiveBytes().newClass(0, "FontManager").word(0x500).word(0).dword(1).newClass(0, "LogicalFont"), BadClass},
        {"manager among the faces",
         ArchiveBytes().newClass(0, "FontManager").word(0x500).word(0).dword(1).word(2), BadClass},
        {"face held twice",
         ArchiveBytes()
             .newClass(0, "FontManager").word(0x500).word(0).dword(2)
             .newClass(0, "TypeFace").word(0x500).byte(1).text("A").word(0).word(0).word(0).word(0).dword(0)
             .word(4),
         BadIndex},
        {"font held by two faces",
         ArchiveBytes()
             .newClass(0, "FontManager").word(0x500).word(0).dword(2)
             .newClass(0, "TypeFace").word(0x500).byte(1).text("A").word(0).word(0).word(0).word(0).dword(1)
             .newClass(0, "LogicalFont").word(0x500).word(4).word(0).word(0).word(0).word(400).word(10)
             .word(0x8003).word(0x500).byte(1).text("B").word(0).word(0).word(0).word(0).dword(1).word(6),
         BadIndex},
        {"font of another, new face",
         ArchiveBytes()
             .newClass(0, "FontManager").word(0x500).word(0).dword(1)
             .newClass(0, "TypeFace").word(0x500).byte(1).text("A").word(0).word(0).word(0).word(0).dword(1)
             .newClass(0, "LogicalFont").word(0x500)
             .word(0x8003).word(0x500).byte(1).text("B").word(0).word(0).word(0).word(0).dword(0)
             .word(0).word(0).word(0).word(400).word(10),
         BadIndex},
        {"font of no face",
         ArchiveBytes()
             .newClass(0, "FontManager").word(0x500).word(0).dword(1)
             .newClass(0, "TypeFace").word(0x500).byte(1).text("A").word(0).word(0).word(0).word(0).dword(1)
             .newClass(0, "LogicalFont").word(0x500).word(0).word(0).word(0).word(0).word(400).word(10),
         BadIndex},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FontManager> manager;
        EXPECT_EQ(loadLegacy(c.bytes, manager), c.status) << c.name;
        // A refused load must hand out no manager, not even a partly filled one.
        EXPECT_FALSE(manager) << c.name;
    }
    EXPECT_TRUE(boxes().empty());
}

// The old form can only be read: manager, face and font each refuse to store.
TEST_F(FontRecordTest, LegacyFormIsNotWritten)
{
    CMemFile file;
    CSArchive archive(&file, CArchive::store);
    FontManager manager;
    TypeFace face(u"Arial", 0x20, 2, 0);
    LogicalFont font(&face, 200, 0, 0, 0, 400);
    EXPECT_EQ(manager.serialize(archive), Status::NotSupported);
    EXPECT_EQ(face.serialize(archive), Status::NotSupported);
    EXPECT_EQ(font.serialize(archive), Status::NotSupported);
    // Without the flush, bytes still waiting in the archive's buffer would go unnoticed and the
    // length would be 0 in any case.
    archive.Flush();
    EXPECT_EQ(file.GetLength(), 0u);
}

} // namespace
