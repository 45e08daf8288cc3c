// Templates, chart streams, memory images and older records of a graph.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/records/DocumentKey.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/storage/StorageApi.h"
#include "report/document/RDReportDocument.h"
#include "resources/ModuleResources.h"
#include "tests/chartbridge/chart/ChartFeedSupport.h"
#include "tests/support/IndependentReportBody.h"
#include "tests/support/MissingTool.h"

#include <fstream>

using namespace chartengine;
using charttest::FeedFixture;

namespace {

// One of the failing reads below swaps the first byte, 9, for 1.
constexpr uint8_t StreamVector[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13, 14, 15, 16};

// Adds report documents to write chart streams into, and spare graphs to read them back into, so
// that a read cannot pass on what the writing graph still holds.
class ChartGraphFiles : public FeedFixture {
protected:
    void SetUp() override
    {
        FeedFixture::SetUp();
        // Templates are loaded as resources, so the module's instance handle has to be in place
        // before a test asks for one.
        AfxSetInstanceHandle(ModuleInstanceHandle());
    }
    // A report document over a compound file in memory (or at `path`).
    std::unique_ptr<RDReportDocument> documentOver(const std::filesystem::path* path = nullptr)
    {
        IStorage* root = nullptr;
        if (path) {
            EXPECT_TRUE(SUCCEEDED(StgCreateDocfile(CString::FromUtf8(path->string()).GetString(),
                STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root)));
        } else {
            // A null handle makes the call allocate the memory itself, and TRUE frees it with the
            // last release of the byte array.
            ILockBytes* bytes = nullptr;
            EXPECT_TRUE(SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)));
            EXPECT_TRUE(SUCCEEDED(StgCreateDocfileOnILockBytes(bytes,
                STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root)));
            // The storage holds its own reference, so the bytes live on until the storage goes.
            bytes->Release();
        }
        auto document = std::make_unique<RDReportDocument>();
        document->setReportErrors(false);
        // The stream is enciphered with this key; the independent reader further down has to be
        // given the same one to inflate it.
        document->getArchiveState().hasDocumentKey = true;
        document->getArchiveState().documentKey = DefaultDocumentKey();
        // The reference from the create call passes to the document, and nothing here releases it.
        document->m_lpRootStg = root;
        return document;
    }
    ChartWord secondGraph()
    {
        const ChartWord made = AllocGraphPtr();
        EXPECT_NE(made, 0);
        // Remembered so that TearDown frees the handle, even when the test stops at a failed
        // ASSERT.
        m_made.push_back(made);
        return made;
    }
    void TearDown() override
    {
        // The extra graphs go before the base fixture is torn down, the reverse of the order they
        // were made in.
        for (ChartWord made : m_made)
            FreeGraphPtr(made);
        FeedFixture::TearDown();
    }
    // A graph with something of everything in it.
    void fillGraph()
    {
        key.grid.rowLabels = {{0, u"first"}};
        key.style.setTitle(CString(u"Stored"));
        attach();
        ASSERT_EQ(bridge->pushData(), 1);
        // Two words are given nonzero values on purpose: the stream test expects both to read 0
        // after loading.
        bridge->setGraphWord(attr::Reset, 5);
        bridge->setGraphWord(259, 6);
    }

    std::vector<ChartWord> m_made;
};

TEST_F(ChartGraphFiles, TheTemplateChoiceTable)
{
    // The families share names unevenly. Family 1 takes the bar template in colour but a line
    // template in black and white, and families 50 and 100 give DefaultChart in either mode.
    struct Case {
        int32_t family;
        const char16_t* colour;
        const char16_t* blackAndWhite;
    } cases[] = {
        {0, u"DefaultBarChart", u"BlackAndWhiteBarChart"}, {1, u"DefaultBarChart", u"BlackAndWhiteLineChart"},
        {2, u"DefaultBarChart", u"BlackAndWhiteBarChart"}, {3, u"DefaultPieChart", u"BlackAndWhitePieChart"},
        {4, u"DefaultPieChart", u"BlackAndWhitePieChart"}, {5, u"DefaultThreeDChart", u"BlackAndWhiteThreeDChart"},
        {6, u"DefaultThreeDChart", u"BlackAndWhiteThreeDChart"},
        {7, u"DefaultScatterChart", u"BlackAndWhiteScatterChart"}, {8, u"DefaultRadarChart", u"BlackAndWhiteRadarChart"},
        {9, u"DefaultScatterChart", u"BlackAndWhiteScatterChart"}, {10, u"DefaultStockChart", u"BlackAndWhiteStockChart"},
        {11, u"DefaultBarChart", u"BlackAndWhiteBarChart"}, {12, u"DefaultPieChart", u"BlackAndWhitePieChart"},
        {13, u"DefaultBarChart", u"BlackAndWhiteBarChart"}, {14, u"DefaultFunnelChart", u"BlackAndWhiteFunnelChart"},
        {50, u"DefaultChart", u"DefaultChart"}, {100, u"DefaultChart", u"DefaultChart"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::u16string(DSChartBridge::templateName(c.family, 0)), c.colour) << c.family;
        // Only mode 1 picks the black and white name; mode 2 gives the colour one just as 0 does.
        EXPECT_EQ(std::u16string(DSChartBridge::templateName(c.family, 2)), c.colour) << c.family;
        EXPECT_EQ(std::u16string(DSChartBridge::templateName(c.family, 1)), c.blackAndWhite) << c.family;
    }
}

TEST_F(ChartGraphFiles, EveryTemplateIsAResourceTheEngineLoads)
{
    // The last name is all capitals while templateName spells it in mixed case, so both spellings
    // have to find the resource.
    for (const char16_t* name : {u"DefaultChart", u"DefaultBarChart", u"DefaultPieChart", u"DefaultThreeDChart",
             u"DefaultScatterChart", u"DefaultRadarChart", u"DefaultStockChart", u"DefaultFunnelChart",
             u"BlackAndWhiteBarChart", u"BlackAndWhiteLineChart", u"BlackAndWhitePieChart",
             u"BlackAndWhiteThreeDChart", u"BlackAndWhiteScatterChart", u"BlackAndWhiteRadarChart",
             u"BlackAndWhiteStockChart", u"BLACKANDWHITEFUNNELCHART"}) {
        EXPECT_EQ(bridge->loadTemplate(name), 1) << CString(name).ToUtf8();
        const std::u16string text(name);
        // Leaving out the first letter lets "lack" match "Black"; the second search is for the
        // name in capitals.
        const bool blackAndWhite = text.find(u"lack") != std::u16string::npos || text.find(u"LACK") != std::u16string::npos;
        EXPECT_EQ(word(attr::ColourMode), blackAndWhite ? 1 : 0);
    }
    // A name with no template behind it gives 0.
    EXPECT_EQ(bridge->loadTemplate(u"ColourLineChart"), 0);
}

TEST_F(ChartGraphFiles, ApplyingAGraphTypeStartsFromItsTemplateAndSetsTheDefaults)
{
    // A pieDepth of -1 marks a type without pie depth, and the two depth checks are then skipped.
    // Codes 30 and 31 share the type 4, 0 and differ only in depth, 0 against 30.
    struct Case {
        int32_t family, code, colourMode;
        int16_t major, minor;
        COLORREF firstSeries;
        int16_t pieDepth, attribute211;
    } cases[] = {
        {1, 10, 0, 3, 0, RGB(99, 125, 165), -1, -1},
        {1, 10, 1, 3, 0, RGB(32, 32, 32), -1, -1},
        {3, 30, 0, 4, 0, RGB(99, 125, 165), 0, 0},
        {3, 31, 0, 4, 0, RGB(99, 125, 165), 30, 30},
        {4, 41, 1, 4, 4, RGB(32, 32, 32), 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << "/" << c.code << "/" << c.colourMode);
        // The cases run on one graph, so each call starts from what the previous type left and has
        // to replace it.
        bridge->applyGraphType(c.family, c.code, c.colourMode);
        int16_t type[2] = {};
        ASSERT_TRUE(bridge->getGraphAttribute(attr::GraphType, type));
        EXPECT_EQ(type[0], c.major);
        EXPECT_EQ(type[1], c.minor);
        // The black and white templates load with a colour mode of 1, as the test above shows, so
        // the 0 here has to be set after the template is in.
        EXPECT_EQ(word(attr::ColourMode), 0);
        EXPECT_EQ(bridge->elementColour(ChartElement{8, 0, 0}), c.firstSeries);
        EXPECT_EQ(bridge->elementColour(ChartElement{objects::Title, NoIndex, NoIndex}), RGB(0, 0, 0));
        EXPECT_EQ(bridge->elementColour(ChartElement{objects::Footnote, NoIndex, NoIndex}), RGB(128, 128, 128));
        if (c.pieDepth >= 0) {
            EXPECT_EQ(word(attr::PieDepth), c.pieDepth);
            EXPECT_EQ(word(211), c.attribute211);
        }
    }
}

TEST_F(ChartGraphFiles, ThePaletteIsTheSeventeenDefaultColoursAndIsCaptured)
{
    bridge->applyDefaultPalette();
    RDChartStyle style;
    // Three entries are already there; a count of 17 and not 20 shows that the capture replaces
    // them.
    style.savedSeriesColours() = {1, 2, 3};
    bridge->capturePalette(style);
    ASSERT_EQ(style.getSavedSeriesColours().size(), 17u);
    const COLORREF expected[] = {RGB(99, 125, 165), RGB(222, 121, 115), RGB(82, 105, 140), RGB(231, 215, 0)};
    const size_t at[] = {0, 1, 12, 16};
    for (size_t n = 0; n < 4; ++n)
        EXPECT_EQ(style.getSavedSeriesColours()[at[n]], expected[n]) << at[n];
    // The index wraps round: 17 gives the same colour as 0.
    EXPECT_EQ(DSChartBridge::defaultPaletteColour(17), DSChartBridge::defaultPaletteColour(0));
}

TEST_F(ChartGraphFiles, AChartStreamIsNamedByItsNumberAndRoundTripsWithTheCipher)
{
    fillGraph();
    auto document = documentOver();
    ASSERT_EQ(bridge->writeChartStream(*document, 12, StreamVector), 1);
    // The name is the number followed by a small l, so 12 becomes "CHART 12l".
    ComPtr<IStream> stream;
    EXPECT_TRUE(SUCCEEDED(document->getRootStorage()->OpenStream(u"CHART 12l", nullptr,
        STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out())));
    // The stream was opened for exclusive use, so it has to be let go before the bridge opens it
    // again.
    stream = ComPtr<IStream>();

    const ChartWord into = secondGraph();
    ASSERT_EQ(bridge->setGraph(into), S_OK);
    EXPECT_EQ(bridge->readChartStream(*document, 12, true, true, StreamVector), 1);
    EXPECT_EQ(word(attr::Reset), 0);
    EXPECT_EQ(word(259), 0);
    char16_t title[300] = {};
    ASSERT_EQ(GetGraphTitle(into, WordOf(title)), 1);
    EXPECT_EQ(std::u16string(title), u"Stored");

    // Each case spoils one thing and keeps the rest right. The second has the correct vector and
    // still fails, so enciphered bytes are not taken for a graph.
    struct Case {
        const char* name;
        uint32_t number;
        bool enciphered;
        uint8_t firstVectorByte;
    } failing[] = {
        {"another vector", 12, true, 1}, {"read without deciphering", 12, false, 9}, {"no such stream", 13, true, 9},
    };
    for (const Case& c : failing) {
        uint8_t vector[16];
        std::memcpy(vector, StreamVector, 16);
        vector[0] = c.firstVectorByte;
        EXPECT_EQ(bridge->readChartStream(*document, c.number, true, c.enciphered, vector), 0) << c.name;
    }
}

TEST_F(ChartGraphFiles, TheReportModelsStreamCallsGoThroughTheChartStream)
{
    fillGraph();
    auto document = documentOver();
    EXPECT_TRUE(bridge->saveGraphStream(document.get(), 7, StreamVector));
    // With no document the call answers false.
    EXPECT_FALSE(bridge->saveGraphStream(nullptr, 7, StreamVector));
    // The load goes into an empty graph, so its success does not lean on the one just saved.
    ASSERT_EQ(bridge->setGraph(secondGraph()), S_OK);
    EXPECT_TRUE(bridge->loadGraphStream(document.get(), 7, 1, 1, StreamVector));
    EXPECT_FALSE(bridge->loadGraphStream(document.get(), 8, 1, 1, StreamVector));
}

TEST_F(ChartGraphFiles, IndependentReadersFindAndInflateTheChartStream)
{
    // The outside tools may be absent, and the macro then decides between a skip and a failure.
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    fillGraph();
    const std::filesystem::path path = folder.path() / "chart.rpt";
    {
        // The inner block ends the document's life, and with it the exclusive hold on the file,
        // before another process opens it.
        auto document = documentOver(&path);
        ASSERT_EQ(bridge->writeChartStream(*document, 12, StreamVector), 1);
    }
    const std::filesystem::path listing = folder.path() / "streams.txt";
    ASSERT_EQ(independentbody::listStreams(path, listing), 0);
    std::ifstream list(listing);
    const std::string streams((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    EXPECT_NE(streams.find("CHART 12l"), std::string::npos) << streams;
    // The reader needs the key and the vector the stream was written with; neither is taken from
    // the bridge here.
    DocumentKeyBytes vector{};
    std::memcpy(vector.data(), StreamVector, 16);
    const std::filesystem::path inflated = folder.path() / "graph.bin";
    ASSERT_EQ(independentbody::inflatePictureStream(path, "CHART 12l", DefaultDocumentKey(), vector,
                  inflated),
        0);
    std::ifstream in(inflated, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GraphFileStatus status;
    // The inflated bytes have to be a whole graph file by themselves, loaded here without the
    // bridge.
    auto graph = LoadGraphFile(bytes.data(), bytes.size(), status);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->title(TitleKind::Title), u"Stored");
}

TEST_F(ChartGraphFiles, AMemoryImageCopiesTheGraphAndDamageIsRefused)
{
    fillGraph();
    std::vector<uint8_t> image;
    ASSERT_EQ(bridge->copyGraphToMemory(image), Status::Ok);
    ASSERT_FALSE(image.empty());
    // Graphs are compared through their saved form, taken before the template overwrites the
    // graph.
    const auto original = readBack();
    ASSERT_EQ(bridge->loadTemplate(u"DefaultPieChart"), 1);
    // Proves that the template really changed the graph; without it the equality after the load
    // would show nothing.
    EXPECT_FALSE(*readBack() == *original);
    ASSERT_TRUE(bridge->loadGraphFromMemory(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_TRUE(*readBack() == *original);
    std::vector<uint8_t> damaged = image;
    // An exclusive or with a nonzero value always changes the byte, so the image is sure to differ
    // in one place.
    damaged[damaged.size() / 2] ^= 0x5A;
    EXPECT_FALSE(bridge->loadGraphFromMemory(damaged.data(), static_cast<uint32_t>(damaged.size())));
    // A length of 3 cuts the image short although its bytes are intact.
    EXPECT_FALSE(bridge->loadGraphFromMemory(image.data(), 3));
}

TEST_F(ChartGraphFiles, ABufferThatIsNoGraphFileIsRefused)
{
    const uint8_t notAGraph[] = {'T', 'I', 'F', 'F', 'G', 'R', 'A', 'P', 'H', 0};
    EXPECT_EQ(bridge->loadGraphFromBuffer(notAGraph, sizeof notAGraph), Status::NotSupported);
    // A null buffer is refused even with a nonzero length.
    EXPECT_EQ(bridge->loadGraphFromBuffer(nullptr, 4), Status::NotSupported);
    // Clears the error state, so that the refusals above do not carry over into later tests.
    ClearCurrentError();
}

} // namespace
