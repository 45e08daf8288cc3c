// Random trees of nested records written and read back, with records the
// reader does not know in between and records written in an older layout
// that lacks trailing fields.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include <random>
#include <string>

using namespace recordtest;

namespace {

enum class FieldType { byte, word, dword, dbl, packedWord, packedLong, pair, rect, bytes, string, count };

struct Field {
    FieldType type = FieldType::byte;
    // The value written, and the value a reader gets back.
    int64_t numbers[4] = {};
    double real = 0;
    Bytes block;
    std::u16string text;
    bool absent = false;
};

struct Node {
    uint16_t tag = 0;
    uint16_t version = 0;
    uint16_t lengthSize = 4;
    // The reader knows all fields; the writer writes the first `written`.
    std::vector<Field> fields;
    size_t written = 0;
    std::vector<Node> children;
    // Records the reader does not know, written before each child and at
    // the end.
    std::vector<uint16_t> unknownBefore;
};

constexpr uint16_t kStopTag = 101;

class Generator {
public:
    explicit Generator(uint32_t seed) : m_random(seed) {}

    Field field()
    {
        Field f;
        f.type = static_cast<FieldType>(pick(static_cast<int>(FieldType::count)));
        switch (f.type) {
        case FieldType::byte:
            f.numbers[0] = pick(256);
            break;
        case FieldType::word:
            f.numbers[0] = pick(65536);
            break;
        case FieldType::dword:
            f.numbers[0] = static_cast<uint32_t>(m_random());
            break;
        case FieldType::dbl:
            f.real = std::uniform_real_distribution<double>(-1e9, 1e9)(m_random);
            break;
        case FieldType::packedWord:
            f.numbers[0] = pick(2) ? pick(128) : pick(32768);
            break;
        case FieldType::packedLong:
        case FieldType::pair:
        case FieldType::rect:
            for (int64_t& n : f.numbers)
                n = pick(2) ? pick(0x8000) : static_cast<int64_t>(m_random() & 0x7FFFFFFF);
            break;
        case FieldType::bytes:
            f.block.resize(1 + pick(40));
            for (uint8_t& b : f.block)
                b = static_cast<uint8_t>(pick(256));
            break;
        case FieldType::string:
            f.absent = pick(6) == 0;
            for (int i = pick(12); i > 0; --i) {
                static const char16_t alphabet[] = u"abcXYZ \u00E9\u20AC\u4E2D";
                f.text.push_back(alphabet[pick(10)]);
                if (pick(8) == 0) {
                    f.text.push_back(0xD834);
                    f.text.push_back(0xDD1E);
                }
            }
            break;
        case FieldType::count:
            break;
        }
        return f;
    }

    Node node(int depth, uint16_t tag, bool shortLengths)
    {
        Node n;
        n.tag = tag;
        n.version = static_cast<uint16_t>(PlainVersion + pick(3));
        for (int i = pick(6); i > 0; --i)
            n.fields.push_back(field());
        n.written = n.fields.empty() ? 0 : static_cast<size_t>(pick(static_cast<int>(n.fields.size()) + 1));
        if (depth < 3) {
            for (int i = pick(4); i > 0; --i) {
                static const uint16_t tags[] = {10, 0x3FF, 0x400, 0x1234, 0x166};
                n.children.push_back(node(depth + 1, static_cast<uint16_t>(tags[n.children.size()]), shortLengths));
            }
        }
        for (size_t i = 0; i <= n.children.size(); ++i)
            n.unknownBefore.push_back(pick(3) == 0 ? static_cast<uint16_t>(0x2000 + pick(0x1000)) : 0);
        // Trailing fields can be missing only where nothing follows them in
        // the record, as in the older layouts of leaf records.
        const bool leaf = n.children.empty() && n.unknownBefore[0] == 0;
        if (!leaf)
            n.written = n.fields.size();
        const bool small = n.children.empty() && n.fields.size() < 3;
        n.lengthSize = shortLengths && small ? static_cast<uint16_t>(1 + pick(2)) : 4;
        if (n.lengthSize == 3)
            n.lengthSize = 4;
        return n;
    }

    int pick(int bound) { return static_cast<int>(m_random() % static_cast<uint32_t>(bound)); }

private:
    std::mt19937 m_random;
};

void writeField(CSRecordArchive& archive, const Field& f)
{
    uint32_t status = Status::Ok;
    switch (f.type) {
    case FieldType::byte:
        status = archive.writeByte(static_cast<uint8_t>(f.numbers[0]));
        break;
    case FieldType::word:
        status = archive.writeWord(static_cast<uint16_t>(f.numbers[0]));
        break;
    case FieldType::dword:
        status = archive.writeDword(static_cast<uint32_t>(f.numbers[0]));
        break;
    case FieldType::dbl:
        status = archive.writeDouble(f.real);
        break;
    case FieldType::packedWord:
        status = archive.writePackedWord(static_cast<uint32_t>(f.numbers[0]));
        break;
    case FieldType::packedLong:
        status = archive.writePackedLong(static_cast<int32_t>(f.numbers[0]));
        break;
    case FieldType::pair:
        status = archive.writePackedPair(static_cast<int32_t>(f.numbers[0]), static_cast<int32_t>(f.numbers[1]));
        break;
    case FieldType::rect:
        status = archive.writePackedRect(static_cast<int32_t>(f.numbers[0]), static_cast<int32_t>(f.numbers[1]),
            static_cast<int32_t>(f.numbers[2]), static_cast<int32_t>(f.numbers[3]));
        break;
    case FieldType::bytes:
        status = archive.writeBytes(f.block.data(), static_cast<uint32_t>(f.block.size()));
        break;
    case FieldType::string:
        status = archive.writeString(f.absent ? nullptr : f.text.c_str());
        break;
    case FieldType::count:
        break;
    }
    ASSERT_EQ(status, Status::Ok);
}

void writeUnknown(CSRecordArchive& archive, uint16_t tag)
{
    ASSERT_EQ(archive.beginRecord(tag, PlainVersion, 4), Status::Ok);
    ASSERT_EQ(archive.writeString(u"not for this reader"), Status::Ok);
    ASSERT_EQ(archive.beginRecord(10, PlainVersion, 4), Status::Ok);
    ASSERT_EQ(archive.writeDword(0xDEADBEEF), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
}

void writeNode(CSRecordArchive& archive, const Node& n)
{
    ASSERT_EQ(archive.beginRecord(n.tag, n.version, n.lengthSize), Status::Ok);
    for (size_t i = 0; i < n.written; ++i)
        writeField(archive, n.fields[i]);
    for (size_t i = 0; i <= n.children.size(); ++i) {
        if (n.unknownBefore[i] != 0)
            writeUnknown(archive, n.unknownBefore[i]);
        if (i < n.children.size())
            writeNode(archive, n.children[i]);
    }
    ASSERT_EQ(archive.endRecord(), Status::Ok);
}

// Reads a field the way loaders do: only while the record has bytes left,
// else the default (zero, empty) stays.
void readField(CSRecordArchive& archive, const Field& f, bool present, uint16_t stringForm)
{
    SCOPED_TRACE(static_cast<int>(f.type));
    int64_t expected[4] = {};
    if (present)
        std::copy(std::begin(f.numbers), std::end(f.numbers), expected);
    switch (f.type) {
    case FieldType::byte: {
        uint8_t v = 0;
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readByte(v), Status::Ok);
        }
        EXPECT_EQ(v, expected[0]);
        break;
    }
    case FieldType::word: {
        uint16_t v = 0;
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readWord(v), Status::Ok);
        }
        EXPECT_EQ(v, expected[0]);
        break;
    }
    case FieldType::dword: {
        uint32_t v = 0;
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readDword(v), Status::Ok);
        }
        EXPECT_EQ(v, expected[0]);
        break;
    }
    case FieldType::dbl: {
        double v = 0;
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readDouble(v), Status::Ok);
        }
        EXPECT_EQ(v, present ? f.real : 0.0);
        break;
    }
    case FieldType::packedWord: {
        uint16_t v = 0;
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readPackedWord(v), Status::Ok);
        }
        EXPECT_EQ(v, expected[0]);
        break;
    }
    case FieldType::packedLong: {
        int32_t v = 0;
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readPackedLong(v), Status::Ok);
        }
        EXPECT_EQ(v, expected[0]);
        break;
    }
    case FieldType::pair: {
        int32_t x = 0, y = 0;
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readPackedPair(x, y), Status::Ok);
        }
        EXPECT_EQ(x, expected[0]);
        EXPECT_EQ(y, expected[1]);
        break;
    }
    case FieldType::rect: {
        int32_t v[4] = {};
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readPackedRect(v[0], v[1], v[2], v[3]), Status::Ok);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], expected[i]);
        break;
    }
    case FieldType::bytes: {
        Bytes v;
        if (archive.bytesLeftInRecord() != 0) {
            const uint8_t* data = nullptr;
            uint32_t count = stringForm == 1 ? 0 : static_cast<uint32_t>(f.block.size());
            ASSERT_EQ(archive.readBytes(data, count), Status::Ok);
            v.assign(data, data + count);
        }
        EXPECT_EQ(v, present ? f.block : Bytes());
        break;
    }
    case FieldType::string: {
        CString v;
        if (archive.bytesLeftInRecord() != 0) {
            ASSERT_EQ(archive.readString(v), Status::Ok);
        }
        EXPECT_EQ(std::u16string(v.GetString()), present && !f.absent ? f.text : std::u16string());
        break;
    }
    case FieldType::count:
        break;
    }
}

void readNode(CSRecordArchive& archive, const Node& n)
{
    uint16_t version = 0xFFFF;
    uint32_t length = 0;
    ASSERT_EQ(archive.findRecord(n.tag, version, kStopTag, length), Status::Ok) << n.tag;
    EXPECT_EQ(version, n.version);
    const uint16_t form = archive.getReadStringForm();
    for (size_t i = 0; i < n.fields.size(); ++i) {
        readField(archive, n.fields[i], i < n.written, form);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (const Node& child : n.children) {
        readNode(archive, child);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    ASSERT_EQ(archive.endRecordRead(), Status::Ok);
}

struct ArchiveSetup {
    Kind kind;
    bool header;
    bool form1AndScramble;
};

TEST_F(RecordArchiveTest, RandomNestedRecordsRoundTrip)
{
    const ArchiveSetup setups[] = {{Kind::plain, false, false}, {Kind::plain, false, true}, {Kind::reportFile, false, false},
        {Kind::reportFile, true, false}, {Kind::dataSource, true, false}, {Kind::page, false, false}};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const ArchiveSetup& setup = setups[seed % std::size(setups)];
        SCOPED_TRACE(seed);
        Generator generator(seed);
        Writer writer(setup.kind);
        CSRecordArchive& out = *writer.archive;
        if (setup.form1AndScramble) {
            out.setWriteStringForm(1);
            out.setScramble(true);
        }
        const bool shortLengths = setup.kind == Kind::plain || setup.kind == Kind::page;
        std::vector<Node> roots;
        for (int i = 1 + generator.pick(3); i > 0; --i)
            roots.push_back(generator.node(0, static_cast<uint16_t>(200 + roots.size()), shortLengths));
        CSRecordArchiveDocument document;
        out.setDocument(&document);
        if (setup.header) {
            ASSERT_EQ(out.writeHeader(), Status::Ok);
        }
        for (const Node& root : roots) {
            writeNode(out, root);
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_EQ(out.beginRecord(kStopTag, out.getDefaultVersion(), 0), Status::Ok);
        ASSERT_EQ(out.endRecord(), Status::Ok);
        ASSERT_EQ(out.finishCompressedWrite(), Status::Ok);
        const Bytes stored = writer.bytes();

        auto in = reader(setup.kind, stored);
        in->setDocument(&document);
        bool header = false;
        ASSERT_EQ(in->isHeaderRecordNext(header), Status::Ok);
        ASSERT_EQ(header, setup.header);
        if (header) {
            ASSERT_EQ(in->readHeader(), Status::Ok);
        }
        for (const Node& root : roots) {
            readNode(*in, root);
            ASSERT_FALSE(HasFatalFailure());
        }
        uint16_t version = 0xFFFF;
        uint32_t length = 0;
        ASSERT_EQ(in->findRecord(0x3FE, version, kStopTag, length), Status::TslvRecordNotFound);
        ASSERT_EQ(in->findRecord(kStopTag, version, kStopTag, length), Status::Ok);
        ASSERT_EQ(in->endRecordRead(), Status::Ok);
        EXPECT_EQ(in->endCompressedRead(), Status::Ok);
    }
}

} // namespace
