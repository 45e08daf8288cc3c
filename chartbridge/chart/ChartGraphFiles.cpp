// Graphs as files: the chart templates of the module's resources, the chart
// streams of the report file ("CHART 12l"), the memory images the chart
// styles copy graphs with, and the record 4156 of older reports. All hold
// the engine's own graph file, which the bridge moves as opaque bytes
// through an engine RAM file.
#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "foundation/codecs/ExplodeItems.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/codecs/CSCompressor.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/records/DocumentKey.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/storage/StorageApi.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "resources/ModuleResources.h"

#include <cstring>
#include <new>

using namespace chartengine;

namespace {

constexpr DWORD StreamCreateMode = 0x1011; // create, exclusive, write
constexpr DWORD StreamReadMode = 0x10;     // exclusive, read
// Saving and loading must pass the same number, since each graph file is read back by
// Load_TIFFGraph.
constexpr ChartWord GraphFileFormat = 1247;
// What a chart stream or memory image may inflate to.
constexpr uint32_t MostGraphBytes = RDChartStyle::MostGraphBytes;

// Entry i is the colour of series i. The number of entries has to agree with PaletteSize, which
// the loops and the index arithmetic below use as their bound.
const COLORREF DefaultPalette[DSChartBridge::PaletteSize] = {
    RGB(99, 125, 165), RGB(222, 121, 115), RGB(123, 178, 115), RGB(255, 166, 74), RGB(239, 215, 0),
    RGB(156, 138, 165), RGB(148, 170, 198), RGB(231, 158, 148), RGB(181, 211, 173), RGB(255, 211, 165),
    RGB(255, 247, 148), RGB(206, 190, 206), RGB(82, 105, 140), RGB(173, 85, 0), RGB(90, 150, 82),
    RGB(255, 146, 33), RGB(231, 215, 0),
};

// The bytes of `size` at `bytes` as a file the compressors read.
class BorrowedBytes {
public:
    // The bytes stay the caller's and must outlive this object. The cast serves attach, which
    // takes a writable pointer; the compressors are given the file as their source.
    BorrowedBytes(const uint8_t* bytes, uint32_t size)
    {
        m_ready = m_file.attach(const_cast<BYTE*>(bytes), size, 0) == Status::Ok;
    }
    ~BorrowedBytes() { (void)m_file.detach(); }
    // A copy would detach the same borrowed bytes a second time.
    BorrowedBytes(const BorrowedBytes&) = delete;
    BorrowedBytes& operator=(const BorrowedBytes&) = delete;
    // To be tested before file() is used, as the constructor has no other way to tell that attach
    // failed.
    bool ready() const { return m_ready; }
    CSMemFile& file() { return m_file; }

private:
    CSMemFile m_file;
    bool m_ready = false;
};

// A saved graph's RAM file, freed when done with.
class SavedGraph {
public:
    // The handle is 0 after a failed save, because saveGraphToRamFile frees and clears it itself.
    // The destructor can thus go by the handle alone.
    explicit SavedGraph(DSChartBridge& bridge) { m_status = bridge.saveGraphToRamFile(m_ramFile, m_bytes, m_length); }
    ~SavedGraph()
    {
        if (m_ramFile)
            FreeRamFile(m_ramFile);
    }
    SavedGraph(const SavedGraph&) = delete;
    SavedGraph& operator=(const SavedGraph&) = delete;
    bool ok() const { return m_status == Status::Ok; }
    // Points into the RAM file, so it is valid no longer than this object. Whoever compresses from
    // it must finish first.
    const uint8_t* bytes() const { return m_bytes; }
    uint32_t length() const { return m_length; }

private:
    ChartWord m_ramFile = 0;
    const uint8_t* m_bytes = nullptr;
    uint32_t m_length = 0;
    uint32_t m_status = Status::NotSupported;
};

// Climbs to the outermost definition, so that nested definitions share the one warning object kept
// there. A null definition shows nothing.
void warnImplodeMissing(RDReportDefinition* definition)
{
    RDReportDefinition* main = definition;
    while (main && main->getParentDefinition())
        main = main->getParentDefinition();
    if (main)
        main->getImplodeWarning().show(main->getDocument());
}

// The 16 key bytes the document keeps for its streams.
DocumentKeyBytes documentKey(const CSDoc& document)
{
    // The archive state's key comes first; a document without one gets the common key of
    // GetDocumentKey.
    const CSRecordArchiveDocument& state = document.getArchiveState();
    return state.hasDocumentKey ? state.documentKey : GetDocumentKey();
}

} // namespace

// Picks the template resource. Black and white is colour mode 1 exactly; other values count as
// colour. Family 1 has a line template in black and white but shares the bar template in colour.
// An unlisted family gets DefaultChart in both modes.
const char16_t* DSChartBridge::templateName(int32_t family, int32_t colourMode)
{
    const bool blackAndWhite = colourMode == 1;
    switch (family) {
    case 0: case 2: case 11: case 13: return blackAndWhite ? u"BlackAndWhiteBarChart" : u"DefaultBarChart";
    case 1: return blackAndWhite ? u"BlackAndWhiteLineChart" : u"DefaultBarChart";
    case 3: case 4: case 12: return blackAndWhite ? u"BlackAndWhitePieChart" : u"DefaultPieChart";
    case 5: case 6: return blackAndWhite ? u"BlackAndWhiteThreeDChart" : u"DefaultThreeDChart";
    case 7: case 9: return blackAndWhite ? u"BlackAndWhiteScatterChart" : u"DefaultScatterChart";
    case 8: return blackAndWhite ? u"BlackAndWhiteRadarChart" : u"DefaultRadarChart";
    case 10: return blackAndWhite ? u"BlackAndWhiteStockChart" : u"DefaultStockChart";
    case 14: return blackAndWhite ? u"BlackAndWhiteFunnelChart" : u"DefaultFunnelChart";
    default: return u"DefaultChart";
    }
}

COLORREF DSChartBridge::defaultPaletteColour(int32_t index)
{
    // The second remainder brings negative indexes into range. With 17 entries, index -1 gives -1
    // + 17 = 16, the last colour, and index 17 gives 0 again.
    return DefaultPalette[((index % PaletteSize) + PaletteSize) % PaletteSize];
}

// Loads a graph file into the existing graph. The bytes are first written to a RAM file, since the
// engine loads from one, and that file is freed whether or not the load worked.
uint32_t DSChartBridge::loadGraphFromBuffer(const uint8_t* bytes, uint32_t length)
{
    if (!engineAvailable() || !m_graph || !bytes || !length)
        return ReportError(Status::NotSupported);
    const ChartWord ramFile = AllocRamFile(0);
    if (!ramFile)
        return ReportError(Status::NotSupported);
    // A short write ends the test before the engine is asked to load a truncated file. The load
    // counts as done when it returns the very graph it was given.
    const bool loaded = IOwrite(ramFile, WordOf(bytes), static_cast<ChartWord>(length)) == static_cast<ChartWord>(length)
        && Load_TIFFGraph(ramFile, m_graph, GraphFileFormat) == m_graph;
    FreeRamFile(ramFile);
    return loaded ? Status::Ok : ReportError(Status::NotSupported);
}

// On success the caller owns the RAM file, and `bytes` points into its buffer: both end with
// FreeRamFile. SavedGraph does this by scope. On failure all three outputs are 0 or null.
uint32_t DSChartBridge::saveGraphToRamFile(ChartWord& ramFile, const uint8_t*& bytes, uint32_t& length)
{
    ramFile = 0;
    bytes = nullptr;
    length = 0;
    if (!engineAvailable() || !m_graph)
        return ReportError(Status::NotSupported);
    ramFile = AllocRamFile(0);
    if (!ramFile)
        return ReportError(Status::NotSupported);
    if (!Save_TIFFGraph(m_graph, ramFile, GraphFileFormat, 1, 0)) {
        // The handle is cleared along with the free, or the destructor of SavedGraph would free it
        // again.
        FreeRamFile(ramFile);
        ramFile = 0;
        return ReportError(Status::NotSupported);
    }
    bytes = reinterpret_cast<const uint8_t*>(GetRamFileBuffer(ramFile));
    // The seek's return value serves as the length of the file.
    length = static_cast<uint32_t>(IOseek(ramFile, 0, 2));
    return Status::Ok;
}

// Returns 1 when the template was loaded. A missing or unreadable one gives 0 with the error
// cleared, so the caller can quietly try another name.
int16_t DSChartBridge::loadTemplate(const char16_t* name)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC resource = module ? FindResourceW(module, name, ChartTemplateResourceType) : nullptr;
    if (!resource)
        return 0;
    const DWORD size = SizeofResource(module, resource);
    // LockResource returns null for a null handle, so one test below covers both calls. Resource
    // memory needs no release.
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
    if (!bytes || loadGraphFromBuffer(bytes, size) != Status::Ok) {
        ClearCurrentError();
        return 0;
    }
    return 1;
}

// Rebuilds the graph's look for a type. The template has to come first, as loading it replaces
// what the graph held; the type, the number formats, the colours and the palette are then laid
// over it in that order.
void DSChartBridge::applyGraphType(int32_t family, int32_t code, int32_t colourMode)
{
    if (!engineAvailable() || !m_graph)
        return;
    (void)TrimSeries(m_graph, 1);
    // If the default template fails too, the steps below go on with the graph as it stands.
    if (!loadTemplate(templateName(family, colourMode)))
        (void)loadTemplate(u"DefaultChart");
    (void)TrimSeries(m_graph, PaletteSize);
    (void)setGraphType(family, code);
    setGraphWord(attr::ColourMode, 0);
    uint8_t format[NumberFormatSize] = {};
    // Gives the record valid contents in case the data axis format can't be read. What was read,
    // with its kind set to 0, then goes to both data axes.
    InitAdvFormat(WordOf(format));
    (void)getGraphAttribute(attr::DataAxisFormat, format);
    WriteWordLE(format, NumberFormatKind, 0);
    (void)setGraphAttribute(attr::DataAxisFormat, format);
    (void)setGraphAttribute(attr::Data2AxisFormat, format);
    // These depths must follow setGraphType, which writes PieDepth itself for major type 4 with
    // minor type 0. For code 31 it sets 1, and the branch further down raises that to 30; for code
    // 30 both write 0.
    if (code == 32 || code == 33 || code == 41 || code == 42) {
        setGraphWord(206, 1);
        setGraphWord(attr::PieDepth, 30);
        setGraphWord(211, 30);
        setGraphWord(201, 3);
    } else if (code == 30) {
        setGraphWord(211, 0);
        setGraphWord(attr::PieDepth, 0);
    } else {
        if (code == 31 || code == 40) {
            setGraphWord(attr::PieDepth, 30);
            setGraphWord(211, 30);
        }
        if (code == 10 || code == 11 || code == 12) {
            // Covers all series, where setGraphType sets the marker field of the first series
            // alone.
            const int16_t markers[2] = {AllSeries, 2};
            (void)setGraphAttribute(attr::MarkerStyle, markers);
        }
    }
    if (family == 11)
        setGraphWord(25, 0);
    // The same cases for which setGraphType sets the first word of the axis record to 1. For
    // family 13 this replaces the format of kind 0 written to the data axis above.
    if (family == 11 && code >= 113)
        (void)setGraphAttribute(attr::DateFormatX, dateFormatRecord().data());
    else if (family == 13)
        (void)setGraphAttribute(attr::DataAxisFormat, dateFormatRecord().data());
    // Written after the template so that these three texts have fixed colours, whichever template
    // was loaded.
    setElementColour(ChartElement{objects::Title, NoIndex, NoIndex}, RGB(0, 0, 0));
    setElementColour(ChartElement{objects::Subtitle, NoIndex, NoIndex}, RGB(128, 128, 128));
    setElementColour(ChartElement{objects::Footnote, NoIndex, NoIndex}, RGB(128, 128, 128));
    // In other colour modes the series keep the colours that came with the template.
    if (colourMode == 0)
        applyDefaultPalette();
    int16_t frame[2] = {};
    // Clears the second word and writes the first back as it was read. Nothing is written if the
    // attribute can't be read or the word is 0 already.
    if (getGraphAttribute(39, frame) && frame[1] != 0) {
        frame[1] = 0;
        (void)setGraphAttribute(39, frame);
    }
}

// Builds a number format record of kind 7 with a date pattern. It is returned by value; callers
// pass data() straight into a call, during which the temporary still lives.
std::vector<uint8_t> DSChartBridge::dateFormatRecord()
{
    std::vector<uint8_t> record(NumberFormatSize, 0);
    InitAdvFormat(WordOf(record.data()));
    // Has to follow InitAdvFormat, which fills in the record and would overwrite the kind.
    WriteWordLE(record.data(), NumberFormatKind, 7);
    // Our engine's format record keeps its pattern where other formats keep
    // their suffix.
    const char16_t pattern[] = u"M'/'d'/'yyyy";
    // Each unit takes two bytes, so the 12 units of the pattern fill 24. The bound leaves the last
    // unit of the field untouched, however long the pattern is.
    for (size_t i = 0; pattern[i] && i + 1 < NumberFormatSuffixUnits; ++i)
        WriteWordLE(record.data(), NumberFormatSuffix + 2 * i, static_cast<int16_t>(pattern[i]));
    return record;
}

void DSChartBridge::applyDefaultPalette()
{
    for (int16_t i = 0; i < PaletteSize; ++i) {
        // Series i is addressed with group i. capturePalette must read the same pairs to get these
        // colours back.
        setElementColour(ChartElement{DataObject, i, i}, DefaultPalette[i]);
        const int16_t on = 1;
        (void)setElementAttribute(ChartElement{DataObject, i, i}, 587, &on);
    }
}

// Replaces the saved colours with PaletteSize new ones. A colour that can't be read is stored as
// 0, so that later entries keep their index.
void DSChartBridge::capturePalette(RDChartStyle& style)
{
    style.savedSeriesColours().clear();
    for (int16_t i = 0; i < PaletteSize; ++i)
        style.savedSeriesColours().push_back(elementColour(ChartElement{DataObject, i, i}));
}

int16_t DSChartBridge::writeChartStream(CSDoc& document, uint32_t number, const uint8_t* initialVector)
{
    // Holds the RAM file until writeGraphBytes has returned; the bytes passed to it lie in that
    // file.
    SavedGraph saved(*this);
    return saved.ok() ? writeGraphBytes(document, number, initialVector, saved.bytes(), saved.length()) : 0;
}

// Compresses and enciphers graph file bytes into the numbered stream. It doesn't touch the engine,
// so saveGraphStreamBytes can use it for bytes kept from an earlier read. Returns 1 on success and
// 0 otherwise.
int16_t DSChartBridge::writeGraphBytes(CSDoc& document, uint32_t number, const uint8_t* initialVector,
    const uint8_t* bytes, uint32_t length)
{
    BorrowedBytes source(bytes, length);
    std::unique_ptr<CSOleStreamFile> stream = document.openNumberedStream(number, StreamCreateMode, ChartStreamPrefix,
        nullptr);
    if (!source.ready() || !stream)
        return 0;
    // The cipher is obfuscation the file format has always had: the key is
    // the document's, by default the same for every report.
    const DocumentKeyBytes key = documentKey(document);
    CSZCompressor compressor(nullptr, 0);
    uint32_t written = 0;
    // The last argument turns the cipher on, so the stream has to be read back with `enciphered`
    // set and the same initial vector.
    if (compressor.compress(&source.file(), 0, length, stream.get(), written, nullptr, key.data(), initialVector,
            true)
        != Status::Ok)
        return 0;
    return 1;
}

// Unpacks a chart stream into `inflated` without loading it. The current form goes through
// CSZCompressor with the document's key; the older form goes through the implode library and
// ignores `enciphered` and the initial vector. Each failure path clears the error and returns 0.
int16_t DSChartBridge::inflateChartStream(CSDoc& document, uint32_t number, bool currentForm, bool enciphered,
    const uint8_t* initialVector, CSMemFile& inflated)
{
    // Tested before the stream is opened: without the library an older stream can't be expanded,
    // and the user is told so.
    if (!currentForm && !LoadImplodeLibrary()) {
        ClearCurrentError();
        warnImplodeMissing(getDefinition());
        return 0;
    }
    std::unique_ptr<CSOleStreamFile> stream = document.openNumberedStream(number, StreamReadMode, ChartStreamPrefix,
        nullptr);
    if (!stream) {
        ClearCurrentError();
        return 0;
    }
    bool read = false;
    if (currentForm) {
        const DocumentKeyBytes key = documentKey(document);
        CSZCompressor decompressor(nullptr, 0);
        // Must be set before decompress, so that the limit applies while the data grows.
        decompressor.setOutputLimit(MostGraphBytes);
        uint32_t size = 0;
        read = decompressor.decompress(stream.get(), 0, stream->getLength(), &inflated, size, false, 0, enciphered,
                   key.data(), initialVector)
            == Status::Ok;
    } else {
        CSCompressor expander(stream.get(), &inflated, nullptr, 0);
        // Here the size is compared after the expansion; a result above the limit counts as a
        // failed read.
        read = expander.decompress(stream.get(), &inflated, false, 0) && inflated.getLength() <= MostGraphBytes;
    }
    if (!read)
        ClearCurrentError();
    return read ? 1 : 0;
}

// Loads an unpacked graph file and then sets two graph attributes to 0. They come after the load,
// which would otherwise bring back the values in the file. Shared by readChartStream and
// loadGraphBytes.
int16_t DSChartBridge::loadStreamGraph(const uint8_t* bytes, uint32_t length)
{
    if (loadGraphFromBuffer(bytes, length) != Status::Ok) {
        ClearCurrentError();
        return 0;
    }
    setGraphWord(attr::Reset, 0);
    setGraphWord(259, 0);
    return 1;
}

int16_t DSChartBridge::readChartStream(CSDoc& document, uint32_t number, bool currentForm, bool enciphered,
    const uint8_t* initialVector)
{
    CSMemFile inflated(1024);
    if (!inflateChartStream(document, number, currentForm, enciphered, initialVector, inflated))
        return 0;
    return loadStreamGraph(inflated.data(), inflated.getLength());
}

// Makes the compressed image that loadGraphFromMemoryImage reads: graph to RAM file, RAM file to
// compressed memory file, that to the vector. The image is emptied first, so a failed save or
// compression leaves it empty.
uint32_t DSChartBridge::copyGraphToMemory(std::vector<uint8_t>& image)
{
    image.clear();
    SavedGraph saved(*this);
    if (!saved.ok())
        return ReportError(Status::NotSupported);
    BorrowedBytes source(saved.bytes(), saved.length());
    if (!source.ready())
        return ReportError(Status::MemoryFull);
    // The image never leaves the process: it is compressed without a cipher.
    CSMemFile compressed(1024);
    CSZCompressor compressor(nullptr, 0);
    uint32_t written = 0;
    // Ok is 0, so any other status goes straight back to the caller.
    if (uint32_t status = compressor.compress(&source.file(), 0, saved.length(), &compressed, written, nullptr,
            nullptr, nullptr, false))
        return status;
    // Keeps the promise of a status result: running out of memory is returned as MemoryFull and
    // doesn't leave as an exception.
    try {
        image.assign(compressed.data(), compressed.data() + compressed.getLength());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSChartBridge::loadGraphFromMemoryImage(const uint8_t* image, uint32_t length)
{
    BorrowedBytes source(image, length);
    if (!image || !source.ready())
        return ReportError(Status::NotSupported);
    CSMemFile inflated(1024);
    CSZCompressor decompressor(nullptr, 0);
    decompressor.setOutputLimit(MostGraphBytes);
    uint32_t size = 0;
    // No cipher, key or initial vector, to match the way copyGraphToMemory compresses. An
    // enciphered chart stream can't be read through here.
    if (uint32_t status = decompressor.decompress(&source.file(), 0, length, &inflated, size, false, 0, false,
            nullptr, nullptr))
        return status;
    return loadGraphFromBuffer(inflated.data(), inflated.getLength());
}

uint32_t DSChartBridge::loadOlderChartRecord(uint32_t length, TLVDescriptor& reader, RDReportDefinition* definition)
{
    if (!LoadImplodeLibrary()) {
        ClearCurrentError();
        warnImplodeMissing(definition);
        // Moves the reader past the record, so that the caller can go on with the next one
        // although this chart is lost. If the skip fails, its status is returned in place of
        // DllUnusable.
        if (uint32_t status = reader.skipItem())
            return status;
        return ReportError(Status::DllUnusable);
    }
    // Tested before the allocation: it bounds the buffer and keeps length + 1 from wrapping, as
    // 0xFFFFFFFF + 1 would give 0.
    if (length > MostGraphBytes)
        return ReportError(Status::InvalidTlvRecord);
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[length + 1]);
    if (!bytes)
        return ReportError(Status::MemoryFull);
    // Passed to the expansion as the size of the buffer, then used as the length of the graph to
    // load.
    uint32_t expanded = length + 1;
    if (!ExplodeItemToMemory(reader, OlderChartRecordTag, bytes.get(), expanded)
        || loadGraphFromBuffer(bytes.get(), expanded) != Status::Ok) {
        // Whichever step failed, its own error is replaced, so the caller sees InvalidTlvRecord
        // for both.
        ClearCurrentError();
        return ReportError(Status::InvalidTlvRecord);
    }
    return Status::Ok;
}

bool DSChartBridge::saveGraphStream(RDReportDocument* document, uint32_t objectNumber, const uint8_t* initialVector)
{
    // Without the engine the call goes to the base class. The other overrides that need a live
    // graph begin the same way.
    if (!engineAvailable())
        return DSChartInterface::saveGraphStream(document, objectNumber, initialVector);
    return document && writeChartStream(*document, objectNumber, initialVector);
}

bool DSChartBridge::loadGraphStream(RDReportDocument* document, uint32_t objectNumber, int32_t currentForm,
    uint16_t enciphered, const uint8_t* initialVector)
{
    if (!engineAvailable())
        return DSChartInterface::loadGraphStream(document, objectNumber, currentForm, enciphered, initialVector);
    if (!document || !readChartStream(*document, objectNumber, currentForm != 0, enciphered != 0, initialVector))
        return false;
    // Runs after a successful load, here and in loadGraphBytes; the load from a memory image goes
    // without it.
    fixLegendAttribute();
    return true;
}

// Gets the graph file out of a stream without needing the engine, in the current form only.
// saveGraphStreamBytes can write the result back unchanged, and loadGraphBytes can load it.
bool DSChartBridge::readGraphStreamBytes(RDReportDocument* document, uint32_t objectNumber, uint16_t enciphered,
    const uint8_t* initialVector, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    CSMemFile inflated(1024);
    if (!document || !inflateChartStream(*document, objectNumber, true, enciphered != 0, initialVector, inflated))
        return false;
    try {
        bytes.assign(inflated.data(), inflated.data() + inflated.getLength());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DSChartBridge::saveGraphStreamBytes(RDReportDocument* document, uint32_t objectNumber,
    const uint8_t* initialVector, const std::vector<uint8_t>& bytes)
{
    // Empty bytes are refused before the stream is created.
    return document && !bytes.empty()
        && writeGraphBytes(*document, objectNumber, initialVector, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Expects an unpacked graph file. The compressed image from saveGraphToMemory belongs to
// loadGraphFromMemory instead.
bool DSChartBridge::loadGraphBytes(const uint8_t* bytes, uint32_t size)
{
    if (!engineAvailable())
        return DSChartInterface::loadGraphBytes(bytes, size);
    if (!loadStreamGraph(bytes, size))
        return false;
    fixLegendAttribute();
    return true;
}

bool DSChartBridge::saveGraphToMemory(std::vector<uint8_t>& bytes)
{
    if (!engineAvailable())
        return DSChartInterface::saveGraphToMemory(bytes);
    return copyGraphToMemory(bytes) == Status::Ok;
}

bool DSChartBridge::loadGraphFromMemory(const uint8_t* bytes, uint32_t size)
{
    if (!engineAvailable())
        return DSChartInterface::loadGraphFromMemory(bytes, size);
    if (loadGraphFromMemoryImage(bytes, size) == Status::Ok)
        return true;
    // The caller learns of the failure from the result alone, so no error is left pending.
    ClearCurrentError();
    return false;
}

bool DSChartBridge::loadTemplateForType(uint32_t type, uint32_t subtype, uint32_t colour)
{
    if (!engineAvailable())
        return DSChartInterface::loadTemplateForType(type, subtype, colour);
    // applyGraphType returns nothing, so true says that the engine was there, not that a template
    // was found.
    applyGraphType(static_cast<int32_t>(type), static_cast<int32_t>(subtype), static_cast<int32_t>(colour));
    return true;
}
