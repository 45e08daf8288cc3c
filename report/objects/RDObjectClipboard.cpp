/*
 * Moves report objects between a report and clipboard blocks. Copying writes objects in their
 * legacy form to a memory archive and adds fixed-size descriptors of their sizes and positions.
 * Pasting reads the class from a copy of the bytes, makes that kind of object, loads it and then
 * settles its name. RDClipboardData stands between these steps and the system clipboard, holding
 * blocks by format and aspect. The descriptor writer and reader have to agree on the order and
 * width of each field, as the fields carry no marks of their own.
 */
#include "report/objects/RDObjectClipboard.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDContainerRef.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr const char16_t* TextTypeName = u"Lexavo.MetaData.MetaDataTextObject";
constexpr const char16_t* PictureTypeName = u"Lexavo.MetaData.MetaDataPictureObject";

// HiMetric units are hundredths of a millimetre, so 1000 of them are one centimetre, about 567
// twips. The product is formed in 64 bits to avoid overflow, and the division drops the fraction:
// 100 gives 56.
int32_t twipsFromHiMetric(int32_t value)
{
    return static_cast<int32_t>(static_cast<int64_t>(value) * 567 / 1000);
}

// Rounds to the nearest unit by adding half the divisor away from zero: 57 twips give (57000 +
// 283) / 567 = 101, and -57 give -101.
int32_t hiMetricFromTwips(int32_t value)
{
    int64_t scaled = static_cast<int64_t>(value) * 1000;
    return static_cast<int32_t>(scaled >= 0 ? (scaled + 283) / 567 : (scaled - 283) / 567);
}

// Appends values to a block low byte first, so the word 0x1234 becomes 34 12. The block is held by
// reference and must outlive the writer.
class ClipboardBlockWriter {
public:
    explicit ClipboardBlockWriter(RDClipboardBlock& block) : m_block(block) {}
    void word(uint16_t value) { bytes(value, 2); }
    void dword(uint32_t value) { bytes(value, 4); }
    void longValue(int32_t value) { bytes(static_cast<uint32_t>(value), 4); }
    void text(const CString& value)
    {
        // Writes UTF-16 units and a closing zero unit; a text of two units takes 6 bytes.
        for (int32_t i = 0; i < value.GetLength(); ++i)
            word(static_cast<uint16_t>(value[i]));
        word(0);
    }

private:
    void bytes(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            m_block.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    RDClipboardBlock& m_block;
};

// Reads little-endian values; every read checks what remains.
class ClipboardBlockReader {
public:
    // `at` is the byte offset where reading starts. The block is held by reference, so it must
    // outlive the reader.
    ClipboardBlockReader(const RDClipboardBlock& block, size_t at = 0) : m_block(block), m_at(at) {}
    bool word(uint16_t& value)
    {
        uint32_t read = 0;
        if (!bytes(read, 2))
            return false;
        value = static_cast<uint16_t>(read);
        return true;
    }
    bool dword(uint32_t& value) { return bytes(value, 4); }
    bool longValue(int32_t& value)
    {
        uint32_t read = 0;
        if (!bytes(read, 4))
            return false;
        value = static_cast<int32_t>(read);
        return true;
    }
    bool counted(CString& text)
    {
        uint32_t count = 0;
        // The count is compared with the units that remain before anything is allocated, so a
        // wrong count cannot ask for a huge string. Dividing what remains, instead of doubling the
        // count, avoids overflow: with 11 bytes left, at most 5 units pass.
        if (!dword(count) || count > (m_block.size() - m_at) / 2)
            return false;
        std::u16string units(count, u'\0');
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t unit = 0;
            if (!word(unit))
                return false;
            units[i] = static_cast<char16_t>(unit);
        }
        // Built from a zero-terminated pointer, so the text ends at the first zero unit even when
        // the count goes further.
        text = CString(units.c_str());
        return true;
    }

private:
    bool bytes(uint32_t& value, int count)
    {
        // The start offset may lie past the end, and the unsigned subtraction would then wrap to a
        // huge number; the first test prevents that. A failed read moves nothing and leaves
        // `value` as it was.
        if (m_block.size() < m_at || m_block.size() - m_at < static_cast<size_t>(count))
            return false;
        value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<uint32_t>(m_block[m_at + static_cast<size_t>(i)]) << (8 * i);
        m_at += static_cast<size_t>(count);
        return true;
    }
    const RDClipboardBlock& m_block;
    size_t m_at;
};

uint16_t descriptorFlag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

const RDClipboardBlock* RDClipboardData::getBlock(UINT format, UINT aspect) const
{
    // The pointer leads into this object's own storage, so it must not be used after the data is
    // gone.
    auto found = m_blocks.find(Key{format, aspect});
    return found == m_blocks.end() ? nullptr : &found->second;
}

bool RDClipboardData::putOnClipboard() const
{
    // Clears what the clipboard held before. The clipboard has to be open already, as nothing here
    // opens it.
    EmptyClipboard();
    for (const auto& [key, block] : m_blocks)
        if (key.aspect == ContentAspect && !SetClipboardBytes(key.format, block.data(), block.size()))
            return false;
    return true;
}

RDClipboardData RDClipboardData::fromClipboard()
{
    RDClipboardData data;
    for (UINT format : {RDObjectClipboard::objectFormat(), RDObjectClipboard::descriptorFormat(),
             RDObjectClipboard::repositoryFormat(), RDObjectClipboard::oleDescriptorFormat(),
             RDObjectClipboard::multiObjectsFormat(), RDObjectClipboard::multiObjectDescriptorsFormat(), UINT(CF_DIB),
             UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT)}) {
        RDClipboardBlock block;
        // A format that the clipboard does not give is simply absent from the result.
        if (GetClipboardBytes(format, block))
            data.setBlock(format, std::move(block));
    }
    return data;
}

namespace RDObjectClipboard {

UINT objectFormat()
{
    // Registering a name again returns the same number, so repeated calls agree.
    return RegisterClipboardFormatW(u"Lumora Reports Object");
}

UINT descriptorFormat()
{
    return RegisterClipboardFormatW(u"Lumora Reports Object Descriptor");
}

UINT repositoryFormat()
{
    // Registered once; the number is kept for the process.
    static const UINT format = RegisterClipboardFormatW(u"Lumora Repository Object 10.5");
    return format;
}

UINT oleDescriptorFormat()
{
    return RegisterClipboardFormatW(u"Object Descriptor");
}

UINT multiObjectsFormat()
{
    return RegisterClipboardFormatW(u"MultiLumoraObjects");
}

UINT multiObjectDescriptorsFormat()
{
    return RegisterClipboardFormatW(u"MultiLumoraObjectDescriptors");
}

uint32_t copyObjectsToDataSource(const std::vector<RDReportObject*>& objects, RDClipboardData& data)
{
    // Both blocks begin with a 16-bit count, which sets the upper limit of 65535; an empty list
    // would have no front object to start the origin from.
    if (objects.empty() || objects.size() > 0xFFFF)
        return ReportError(Status::NotSupported);
    // The origin takes the least left and the least top separately, so it need not be the corner
    // of any one object: tops-left at (100, 500) and (300, 200) give (100, 200).
    POINT origin{objects.front()->getBounds().left, objects.front()->getBounds().top};
    for (const RDReportObject* object : objects) {
        origin.x = std::min(origin.x, object->getBounds().left);
        origin.y = std::min(origin.y, object->getBounds().top);
    }
    const uint16_t count = static_cast<uint16_t>(objects.size());
    RDClipboardBlock descriptors;
    descriptors.reserve(2 + DescriptorSize * objects.size());
    ClipboardBlockWriter out(descriptors);
    out.word(count);
    CSMemFile file(4096);
    CSArchive archive(&file, CArchive::store, 4096);
    uint32_t status = archive.writeWordSafe(count);
    // Both blocks are filled in the same order, so a descriptor and an object with the same index
    // belong together. The first failure ends the loop.
    for (size_t i = 0; status == 0 && i < objects.size(); ++i) {
        RECT bounds = objects[i]->getBounds();
        // fillObjectDescriptor expects HiMetric and converts back to twips. The two conversions
        // can lose a twip: 100 becomes 176 and then 99.
        POINT offset{hiMetricFromTwips(bounds.left - origin.x), hiMetricFromTwips(bounds.top - origin.y)};
        RDClipboardBlock descriptor = fillObjectDescriptor(*objects[i], &offset);
        // Readers step through the block by DescriptorSize, so one descriptor of another length
        // would shift all that follow.
        if (descriptor.size() != DescriptorSize)
            status = ReportError(Status::MemoryFull);
        else
            descriptors.insert(descriptors.end(), descriptor.begin(), descriptor.end());
        if (status == 0)
            status = objects[i]->storeLegacy(archive);
    }
    if (status) {
        // Gives up the half-written archive, so that its destructor does not try to finish it.
        archive.Abort();
        return status;
    }
    // The archive buffers its output, so it must be closed before the file's bytes are taken.
    // `data` is changed only after this, which leaves it untouched by any earlier failure.
    if (uint32_t closed = RecordFormat::closeArchive(archive))
        return closed;
    data.setBlock(multiObjectsFormat(), RDClipboardBlock(file.data(), file.data() + file.getLength()));
    data.setBlock(multiObjectDescriptorsFormat(), std::move(descriptors));
    return 0;
}

bool readObjectDescriptors(const RDClipboardData& data, std::vector<ObjectDescriptor>& descriptors)
{
    descriptors.clear();
    // Gives the reader an empty block to refer to when the format is absent; the reader cannot
    // hold null.
    static const RDClipboardBlock none;
    const RDClipboardBlock* block = data.getBlock(multiObjectDescriptorsFormat());
    uint16_t count = 0;
    ClipboardBlockReader countWord(block ? *block : none);
    // The whole length is checked against the count up front, so each descriptor sliced out below
    // lies inside the block.
    if (!block || !countWord.word(count) || block->size() < 2 + DescriptorSize * count)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        size_t at = 2 + DescriptorSize * i;
        ClipboardBlockReader in(*block, at);
        uint16_t size = 0;
        // One wrong size word refuses the whole list, and the descriptors already read are
        // dropped.
        if (!in.word(size) || size != DescriptorSize) {
            descriptors.clear();
            return false;
        }
        // One descriptor read as the single-object reader reads it.
        RDClipboardData one;
        one.setBlock(descriptorFormat(), RDClipboardBlock(block->begin() + static_cast<ptrdiff_t>(at),
                                             block->begin() + static_cast<ptrdiff_t>(at + DescriptorSize)));
        ObjectDescriptor descriptor;
        (void)readObjectDescriptor(one, descriptor);
        descriptors.push_back(descriptor);
    }
    return true;
}

MultiObjectReader::MultiObjectReader() = default;

MultiObjectReader::~MultiObjectReader()
{
    close();
}

void MultiObjectReader::close()
{
    // The archive goes first because it refers to the file. The file is then detached before its
    // deletion, since the buffer belongs to m_bytes. Clearing both counts makes readNext refuse
    // until the next open.
    if (m_archive) {
        m_archive->Abort();
        delete m_archive;
        m_archive = nullptr;
    }
    if (m_file) {
        static_cast<void>(m_file->detach());
        delete m_file;
        m_file = nullptr;
    }
    m_count = 0;
    m_read = 0;
}

uint32_t MultiObjectReader::open(const RDClipboardData& data)
{
    close();
    const RDClipboardBlock* block = data.getBlock(multiObjectsFormat());
    if (!block)
        return ReportError(Status::NotImplemented);
    // The file reads straight from this copy, so the caller's data may change or go away while the
    // reader is open.
    m_bytes = *block;
    m_file = new (std::nothrow) CSMemFile;
    if (!m_file)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_file->attach(m_bytes.data(), static_cast<UINT>(m_bytes.size()), 0)) {
        close();
        return status;
    }
    m_archive = new (std::nothrow) CSArchive(m_file, CArchive::load, 4096);
    if (!m_archive) {
        close();
        return ReportError(Status::MemoryFull);
    }
    uint16_t count = 0;
    if (uint32_t status = m_archive->readWordSafe(count)) {
        close();
        return status;
    }
    m_count = count;
    return 0;
}

uint32_t MultiObjectReader::readNext(RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    // Covers a reader that is not open as well as one whose objects have all been read.
    if (!m_archive || m_read >= m_count)
        return ReportError(Status::NotSupported);
    // After a failed load the place of the next object in the stream is unknown, so the reader
    // closes and later calls are refused.
    if (uint32_t status = createObjectFromLegacyArchive(*m_archive, section, object)) {
        close();
        return status;
    }
    ++m_read;
    return 0;
}

uint32_t createFromDataObject(const RDClipboardData& data, uint16_t index, RDSection* section,
    RDReportObject*& object)
{
    object = nullptr;
    MultiObjectReader reader;
    if (uint32_t status = reader.open(data))
        return status;
    if (index >= reader.getCount())
        return ReportError(Status::NotSupported);
    // The stream has no table of offsets, so each object before the wanted one must be read in
    // full and then deleted. Index 2 reads three objects and hands out the third; the caller owns
    // it.
    for (uint16_t i = 0; i <= index; ++i) {
        RDReportObject* read = nullptr;
        if (uint32_t status = reader.readNext(section, read))
            return status;
        if (i < index)
            delete read;
        else
            object = read;
    }
    return 0;
}

// Writes a size word, eight longs, the baseline and six words: 2 + 32 + 4 + 12 = 50 bytes, in the
// order readObjectDescriptor takes them. A new field has to be added on both sides. `point` is in
// HiMetric and is stored in twips; null stores (0, 0).
RDClipboardBlock fillObjectDescriptor(const RDReportObject& object, const POINT* point)
{
    RDClipboardBlock block;
    block.reserve(DescriptorSize);
    ClipboardBlockWriter out(block);
    RECT bounds = object.getBounds();
    RECT outer = object.getOuterBounds();
    out.word(static_cast<uint16_t>(DescriptorSize));
    // Three pairs in twips: the size, the outer size and the inset of one in the other. Bounds
    // from (100, 100) to (500, 300) inside an outer (90, 95) to (510, 305) give 400, 200, 420,
    // 210, 10 and 5.
    out.longValue(bounds.right - bounds.left);
    out.longValue(bounds.bottom - bounds.top);
    out.longValue(outer.right - outer.left);
    out.longValue(outer.bottom - outer.top);
    out.longValue(bounds.left - outer.left);
    out.longValue(bounds.top - outer.top);
    out.longValue(point ? twipsFromHiMetric(point->x) : 0);
    out.longValue(point ? twipsFromHiMetric(point->y) : 0);
    int32_t baseline = RDReportObject::NoPosition;
    // Set again after a refusal, so that a value the call may have left behind is not written.
    if (!object.getBaseline(baseline))
        baseline = RDReportObject::NoPosition;
    out.longValue(baseline);
    // One word serves two purposes: for a field object it marks a summary field, for any other
    // object a cross-tab. The field-object flag written further down tells which one applies.
    if (object.isFieldObject()) {
        RDFieldDefinitionInterface* field = object.getFieldDefinition();
        out.word(descriptorFlag(field && field->isSummaryField()));
    } else {
        out.word(descriptorFlag(object.isCrossTabObject()));
    }
    uint16_t definitionValue = 0;
    uint16_t heldValue = 0xFFFF;
    if (object.isAnalysisObject())
        object.getAnalysisDescriptorValues(definitionValue, heldValue);
    out.word(definitionValue);
    out.word(heldValue);
    out.word(descriptorFlag(object.usesFormatPainter()));
    out.word(descriptorFlag(object.isFieldObject()));
    out.word(object.getObjectTypeCode());
    return block;
}

RDClipboardBlock buildOleObjectDescriptor(const CString& sourceOfCopy, const GUID& classId, UINT drawAspect,
    const SIZE& size, const POINT& point, uint32_t status, const CString& fullUserTypeName)
{
    // An empty source is replaced by the type name, so the block's last text is empty only when
    // both are.
    const CString& source = sourceOfCopy.IsEmpty() ? fullUserTypeName : sourceOfCopy;
    // Sizes are in bytes and include the closing zero unit. With a type name of two units and no
    // source, each text takes 6 bytes and the total is OleDescriptorSize + 12.
    size_t nameBytes = fullUserTypeName.IsEmpty() ? 0 : 2 * (static_cast<size_t>(fullUserTypeName.GetLength()) + 1);
    size_t total = OleDescriptorSize + nameBytes + 2 * (static_cast<size_t>(source.GetLength()) + 1);
    RDClipboardBlock block;
    block.reserve(total);
    ClipboardBlockWriter out(block);
    out.dword(static_cast<uint32_t>(total));
    uint8_t id[16];
    // The class id is copied as it lies in memory and not through the number writer.
    std::memcpy(id, &classId, sizeof id);
    for (uint8_t byte : id)
        block.push_back(byte);
    out.dword(drawAspect);
    out.longValue(size.cx);
    out.longValue(size.cy);
    out.longValue(point.x);
    out.longValue(point.y);
    out.dword(status);
    // Text positions count from the start of the block, and 0 means that there is no type name.
    // The source follows the type name directly, so its position moves by nameBytes.
    out.dword(nameBytes ? static_cast<uint32_t>(OleDescriptorSize) : 0);
    out.dword(static_cast<uint32_t>(OleDescriptorSize + nameBytes));
    if (nameBytes)
        out.text(fullUserTypeName);
    out.text(source);
    return block;
}

// Tries the report's own descriptor first, then the OLE descriptor, and falls back to zero sizes.
// Each path answers true, so the result does not tell which source was used.
bool readObjectDescriptor(const RDClipboardData& data, ObjectDescriptor& descriptor)
{
    static const RDClipboardBlock none;
    const RDClipboardBlock* block = data.getBlock(descriptorFormat());
    ClipboardBlockReader sizeWord(block ? *block : none);
    uint16_t claimed = 0;
    // The claimed size may be smaller than the block but not larger, and has to reach the least
    // accepted size.
    if (block && sizeWord.word(claimed) && claimed >= DescriptorLeastSize && claimed <= block->size()) {
        ClipboardBlockReader in(*block, 2);
        int32_t values[8] = {};
        for (int32_t& value : values)
            static_cast<void>(in.longValue(value));
        descriptor.size = SIZE{values[0], values[1]};
        descriptor.outerSize = SIZE{values[2], values[3]};
        descriptor.contentOffset = POINT{values[4], values[5]};
        descriptor.point = POINT{values[6], values[7]};
        static_cast<void>(in.longValue(descriptor.baseline));
        for (uint16_t* value : {&descriptor.summaryOrCrossTab, &descriptor.analysisValue1, &descriptor.analysisValue2,
                 &descriptor.usesFormatPainter, &descriptor.isFieldObject})
            static_cast<void>(in.word(*value));
        descriptor.typeCode = 0;
        // A shorter descriptor has no type code, and the 0 set above stands.
        if (claimed >= DescriptorSize)
            static_cast<void>(in.word(descriptor.typeCode));
        return true;
    }
    // The OLE descriptor gives the outer size; its point is not taken.
    SIZE oleSize{0, 0};
    const RDClipboardBlock* ole = data.getBlock(oleDescriptorFormat());
    uint32_t oleClaimed = 0;
    ClipboardBlockReader oleSizeWord(ole ? *ole : none);
    if (ole && oleSizeWord.dword(oleClaimed) && oleClaimed >= OleDescriptorSize && oleClaimed <= ole->size()) {
        // The extent starts at byte 24, after the size (4), the class id (16) and the aspect (4).
        // It is in HiMetric: a width of 1000 becomes 567 twips.
        ClipboardBlockReader in(*ole, 24);
        int32_t width = 0;
        int32_t height = 0;
        static_cast<void>(in.longValue(width));
        static_cast<void>(in.longValue(height));
        oleSize = SIZE{twipsFromHiMetric(width), twipsFromHiMetric(height)};
    }
    descriptor.outerSize = oleSize;
    descriptor.size = oleSize;
    descriptor.point = POINT{0, 0};
    descriptor.summaryOrCrossTab = 0;
    descriptor.analysisValue1 = 0;
    // The same value that fillObjectDescriptor writes for an object that is no analysis object.
    descriptor.analysisValue2 = 0xFFFF;
    descriptor.usesFormatPainter = 1;
    descriptor.typeCode = 0;
    return true;
}

uint32_t putObjectDescriptors(const RDReportObject& object, RDClipboardData& data, const POINT* point)
{
    RDClipboardBlock descriptor = fillObjectDescriptor(object, point);
    if (descriptor.size() != DescriptorSize)
        return ReportError(Status::MemoryFull);
    data.setBlock(descriptorFormat(), std::move(descriptor));
    // An OLE descriptor already in the data is kept.
    if (!data.offers(oleDescriptorFormat())) {
        RECT outer = object.getOuterBounds();
        SIZE size{hiMetricFromTwips(outer.right - outer.left), hiMetricFromTwips(outer.bottom - outer.top)};
        RDClipboardBlock ole = buildOleObjectDescriptor(u"Lumora Reports Object", GUID{}, ContentAspect, size,
            point ? *point : POINT{0, 0}, 0, u"Lumora Reports Object");
        if (ole.empty())
            return ReportError(Status::MemoryFull);
        data.setBlock(oleDescriptorFormat(), std::move(ole));
    }
    return 0;
}

uint32_t copyToDataSource(RDReportObject& object, RDClipboardData& data, const POINT* point)
{
    // The object's own bytes come first; without them no descriptor is added.
    if (uint32_t status = object.copyToClipboardArchive(data))
        return status;
    return putObjectDescriptors(object, data, point);
}

namespace {

// Another object of the report of `section` has the object's name; names
// compare ignoring case.
bool isNameTakenElsewhere(RDReportObject& object, RDSection* section)
{
    // Without a section or a report there are no other names to compare with, and the name counts
    // as free.
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition)
        return false;
    const CString name = object.getName();
    bool taken = false;
    (void)definition->forEveryObject([&](RDReportObject& other) {
        // Returning false ends the walk at the first match, so a later object cannot overwrite
        // `taken`.
        taken = &other != &object && other.hasName(name);
        return !taken;
    });
    return taken;
}

// A pasted object keeps its name only while no object of the report holds
// it; else it takes a new generated one. The names of objects read from a
// file are not in the name registry yet, which the generator asks: they
// are entered first.
void giveUniqueName(RDReportObject& object, RDSection* section)
{
    if (!isNameTakenElsewhere(object, section))
        return;
    // Out of the registry first, where the pasted name may keep the
    // original from entering its own.
    (void)object.clearName();
    (void)section->getReportDefinition()->forEveryObject([&object](RDReportObject& other) {
        // Results are ignored, and the walk goes on to the last object, so that as many names as
        // possible are known to the generator.
        if (&other != &object)
            (void)other.registerName();
        return true;
    });
    constexpr int MaxTries = 1000;
    // Clearing the name makes getName generate another, which is checked against the report again.
    // The limit keeps the loop from running without end.
    for (int i = 0; i < MaxTries && isNameTakenElsewhere(object, section); ++i) {
        (void)object.clearName();
        (void)object.getName();
    }
}

} // namespace

uint32_t createObjectFromLegacyArchive(CSArchive& archive, RDSection* section, RDReportObject*& object,
    const RDClipboardData* source)
{
    object = nullptr;
    const CRuntimeClass* runtimeClass = nullptr;
    UINT schema = 0;
    // The class comes before the object's content in the stream and decides which maker is used.
    if (uint32_t status = archive.readClassSafe(runtimeClass, schema))
        return status;
    RDReportObjectKinds::Maker maker = RDReportObjectKinds::makerForClass(runtimeClass);
    if (!maker) {
        CString detail = CString::FromUtf8(std::string("the pasted class ")
            + (runtimeClass ? runtimeClass->m_lpszClassName : "(none)") + " is no report object kind");
        return ReportError(Status::NotSupported, 0, detail);
    }
    std::unique_ptr<RDReportObject> made(maker());
    if (!made)
        return ReportError(Status::MemoryFull);
    // The object is held by `made` until it is complete, so a failed load deletes it and `object`
    // stays null. The name is checked only afterwards, because loading may bring it in.
    if (uint32_t status = made->loadLegacyForPaste(archive, source, section))
        return status;
    giveUniqueName(*made, section);
    object = made.release();
    return 0;
}

uint32_t pasteLegacyObject(const RDClipboardData& data, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    const RDClipboardBlock* block = data.getBlock(objectFormat());
    if (!block)
        return ReportError(Status::NotImplemented);
    // The archive reads a copy: the data stays as it was given.
    RDClipboardBlock bytes = *block;
    // Declared after `bytes` and before the archive, so that destruction runs in reverse: archive,
    // file, buffer.
    CSMemFile file;
    if (uint32_t status = file.attach(bytes.data(), static_cast<UINT>(bytes.size()), 0))
        return status;
    CSArchive archive(&file, CArchive::load, 4096);
    uint32_t status = createObjectFromLegacyArchive(archive, section, object, &data);
    // Done after success and failure alike. The archive lets go of the file first, and the file
    // then gives up the buffer, which `bytes` owns.
    archive.Abort();
    static_cast<void>(file.detach());
    return status;
}

uint32_t pasteObjectOfFormat(const RDClipboardData& data, UINT format, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    if (format != objectFormat())
        return ReportError(Status::NotImplemented);
    return pasteLegacyObject(data, section, object);
}

uint32_t pasteObject(const RDClipboardData& data, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    // The full legacy form is preferred when both formats are offered; a repository block holds
    // only an id and a few values from which the object has to be fetched.
    if (data.offers(objectFormat()))
        return pasteLegacyObject(data, section, object);
    if (data.offers(repositoryFormat()))
        return pasteRepositoryObject(data, section, object);
    // Pictures and OLE data become graphic objects once that kind exists.
    return ReportError(Status::NotImplemented);
}

bool readRepositoryBlock(const RDClipboardBlock& block, RepositoryBlock& fields)
{
    // The fields are read in their stored order, and the chain stops at the first one that is cut
    // short; fields read before it keep their new values.
    ClipboardBlockReader in(block);
    return in.counted(fields.objectId) && in.dword(fields.unused) && in.dword(fields.repositoryValue)
        && in.counted(fields.unusedText) && in.counted(fields.typeName);
}

uint32_t pasteRepositoryObject(const RDClipboardData& data, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    const RDClipboardBlock* block = data.getBlock(repositoryFormat());
    RepositoryBlock fields;
    if (!block || !readRepositoryBlock(*block, fields))
        return ReportError(Status::NotSupported);
    bool text = fields.typeName == CString(TextTypeName);
    if (!text && fields.typeName != CString(PictureTypeName))
        return ReportError(Status::NotImplemented);
    RDReportObjectKinds::Maker maker
        = RDReportObjectKinds::makerForRecord(text ? RDReportObjectKinds::TextRecord : RDReportObjectKinds::OleRecord);
    if (!maker)
        return ReportError(Status::NotSupported);
    std::unique_ptr<RDReportObject> made(maker());
    // The reference is created only if the object was, so the single check below covers both
    // allocations.
    auto* reference = made ? new (std::nothrow) RDSectionContainerRef(section, POINT{0, 0}) : nullptr;
    if (!reference)
        return ReportError(Status::MemoryFull);
    // Set before the refresh, so that the object already has its section while its content is
    // fetched.
    made->setContainerRef(reference);
    made->setRepositoryId(fields.objectId);
    uint32_t status = made->refreshFromRepository(true);
    // A text is handed out even when its refresh fails; a picture is not.
    if (status && !text)
        return status;
    made->setRepositoryValue1(fields.repositoryValue);
    made->setRepositoryLocked(true);
    // For a text, a failing status can come together with an object, which the caller then owns; a
    // non-zero status does not mean that `object` is null.
    object = made.release();
    return status;
}

} // namespace RDObjectClipboard

uint32_t RDReportObject::copyToClipboardArchive(RDClipboardData& data)
{
    CSMemFile file(4096);
    CSArchive archive(&file, CArchive::store, 4096);
    uint32_t status = storeLegacy(archive);
    if (status) {
        archive.Abort();
        return status;
    }
    // Closing comes before the length is asked for, since buffered bytes would be missing from it.
    // The block is set only once all bytes are there.
    if (uint32_t closed = RecordFormat::closeArchive(archive))
        return closed;
    uint32_t length = file.getLength();
    if (length == 0)
        return ReportError(Status::MemoryFull);
    data.setBlock(RDObjectClipboard::objectFormat(), RDClipboardBlock(file.data(), file.data() + length));
    return 0;
}

void RDReportObject::getAnalysisDescriptorValues(uint16_t& definitionValue, uint16_t& heldValue) const
{
    // The same defaults fillObjectDescriptor starts with; a kind with analysis values overrides
    // this.
    definitionValue = 0;
    heldValue = 0xFFFF;
}

uint32_t RDReportObject::refreshFromRepository(bool)
{
    // The repository lookup of this system answers with no object.
    return ReportError(Status::NotSupported);
}
