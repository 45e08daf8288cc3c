/*
 * Writes and reads nested, tagged records with big-endian fields. Opening a record pushes an entry
 * on the write or read stack; closing one patches its length when writing, or restores the outer
 * record's bounds when reading. writeHeader and readHeader divide the file into a plain header
 * record and a compressed body: later writes go through m_temporaryBuffer into m_body, later reads
 * come from m_compressor by way of the read-ahead buffer m_ahead. m_scrambleState, the XOR of the
 * open records' scramble bytes, is shared by both directions, so records must be closed in the
 * reverse order of opening.
 */
#include "foundation/records/CSRecordArchive.h"

#include "foundation/files/CSFileBuffer.h"
#include "foundation/codecs/CSZFileBufferCompressor.h"
#include "foundation/records/DeflatingBodyFile.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/RecordArchiveLimits.h"
#include "platform/base/Utf.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CSRecordArchive, CSObject)

// The run-time classes of the nested classes, spelt out because their
// qualified names cannot be pasted into identifiers.
const CRuntimeClass CSRecordArchive::CSRecordInfo::classCSRecordInfo = {"CSRecordArchive::CSRecordInfo",
    static_cast<int32_t>(sizeof(CSRecordArchive::CSRecordInfo)), 0xFFFF, nullptr, RUNTIME_CLASS(CSObject)};
const CRuntimeClass* CSRecordArchive::CSRecordInfo::GetRuntimeClass() const
{
    return &classCSRecordInfo;
}

const CRuntimeClass CSRecordArchive::CSInfoList::classCSInfoList = {"CSRecordArchive::CSInfoList",
    static_cast<int32_t>(sizeof(CSRecordArchive::CSInfoList)), 0xFFFF, nullptr, RUNTIME_CLASS(CSObjectArray)};
const CRuntimeClass* CSRecordArchive::CSInfoList::GetRuntimeClass() const
{
    return &classCSInfoList;
}

namespace {

// The top two bits of a header's first byte are a code for the size of the length field, not
// separate flags: 0xC0 is four bytes, 0x80 two, 0x40 one and 0 none.
constexpr uint8_t kFlagLength4 = 0xC0;
constexpr uint8_t kFlagLength2 = 0x80;
constexpr uint8_t kFlagLength1 = 0x40;
constexpr uint8_t kFlagVersion = 0x20;
constexpr uint8_t kFlagStringForm = 0x10;
constexpr uint8_t kFlagScrambled = 0x08;
// When this bit is clear, the two bits below it are the top of a short tag.
constexpr uint8_t kFlagLongTag = 0x04;
// A short tag has ten bits, two in the first byte and eight in the second.
constexpr uint16_t kLargestShortTag = 0x3FF;
constexpr uint32_t kNoLimit = 0xFFFFFFFF;
// Buffers for bytes being read grow by at most this much ahead of the bytes
// actually read, so a damaged count cannot make a large allocation.
constexpr uint32_t kReadChunk = 65536;
// The inflated bytes read ahead of the position in compressed reading.
constexpr uint32_t kAheadSize = 4096;

uint16_t lengthSizeOf(uint8_t flags)
{
    // Masks out the two-bit code before comparing, so 0xA0, which also has the version bit, still
    // gives 2.
    switch (flags & kFlagLength4) {
    case kFlagLength4:
        return 4;
    case kFlagLength2:
        return 2;
    case kFlagLength1:
        return 1;
    default:
        return 0;
    }
}

// Flags and tag, the long tag's word, the version word, the length.
constexpr uint32_t kLongestHeader = 2 + 2 + 2 + 4;

uint32_t headerSizeOf(uint8_t flags)
{
    // Needs the unscrambled first byte. A four-byte length with a version gives 2 + 2 + 4 = 8
    // bytes; with a long tag as well it is 10, which is kLongestHeader.
    return 2 + ((flags & kFlagLongTag) ? 2 : 0) + ((flags & kFlagVersion) ? 2 : 0) + lengthSizeOf(flags);
}

// A record from `position` of `length` bytes lies inside its parent, or the
// parent's length (1 or 2 bytes, raised as it is read) does not bound it.
bool insideParent(const CSRecordArchive::CSRecordInfo& parent, uint32_t position, uint32_t length)
{
    if (parent.lengthSize != 0 && parent.lengthSize != 4)
        return true;
    // Position is where the child's body starts, behind its header. In a parent at 100 with length
    // 50, a body at 110 may have 40 bytes but not 41. The sums are made in 64 bits so that a huge
    // length cannot wrap round to a small end.
    return position >= parent.position && uint64_t{position} + length <= uint64_t{parent.position} + parent.length;
}

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
// until the whole buffer is filled. Other errors are reported, and the buffer is then only partly
// filled.
uint32_t fillRandom(uint8_t* out, uint32_t count)
{
    uint32_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::getrandom(out + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ReportError(Status::NoSystemResources);
        }
        filled += static_cast<uint32_t>(got);
    }
    return Status::Ok;
}

} // namespace

// Expects a whole, unscrambled header of the size headerSizeOf gives. The bytes C1 05 00 00 00 0A
// mean tag 0x105, a four-byte length of 10 and, with no version bit, the default version.
CSRecordArchive::HeaderFields CSRecordArchive::decodeHeader(const uint8_t* header, uint16_t defaultVersion)
{
    HeaderFields fields;
    fields.flags = header[0];
    fields.lengthSize = lengthSizeOf(fields.flags);
    const uint8_t* next = header + 2;
    if (fields.flags & kFlagLongTag) {
        // A long tag stands in the word after the first two bytes; the second byte, written as 0,
        // is not looked at.
        fields.tag = static_cast<uint16_t>((next[0] << 8) | next[1]);
        next += 2;
    } else {
        fields.tag = static_cast<uint16_t>(((header[0] & 0x03) << 8) | header[1]);
    }
    fields.version = defaultVersion;
    if (fields.flags & kFlagVersion) {
        fields.version = static_cast<uint16_t>((next[0] << 8) | next[1]);
        next += 2;
    }
    fields.length = 0;
    // The highest byte comes first. Without a length field the loop does not run and the length is
    // 0.
    for (uint16_t i = 0; i < fields.lengthSize; ++i)
        fields.length = (fields.length << 8) | next[i];
    return fields;
}

// The archive takes over the file: the destructor deletes it, and closes it first when
// m_closeFileOnDestroy is set.
CSRecordArchive::CSRecordArchive(CSFileBase* file, uint16_t defaultVersion, uint16_t optionWord)
    : m_defaultVersion(defaultVersion), m_optionWord(optionWord), m_file(file)
{
    // The allocation may fail and leave m_main and m_sink null. Later calls report that as a
    // status, and setFile tries the allocation again.
    m_main.reset(new (std::nothrow) CSFileBuffer(file));
    m_sink = m_main.get();
}

CSRecordArchive::~CSRecordArchive()
{
    // The compressor and the main buffer work on m_file, so they go before the file is closed and
    // deleted. The temporary body is released after that, which is possible because
    // releaseTemporary abandons it first.
    m_compressor.reset();
    m_sink = nullptr;
    m_main.reset();
    if (m_file) {
        if (m_closeFileOnDestroy)
            (void)m_file->close();
        delete m_file;
    }
    releaseTemporary();
}

void CSRecordArchive::releaseTemporary()
{
    // The window's last flush must not reach the file, which may be gone.
    if (m_body)
        m_body->abandon();
    m_temporaryBuffer.reset();
    m_body.reset();
}

// Makes the main buffer if the constructor could not, else points the existing one at the new
// file. m_file changes only when that has succeeded, so a failure leaves the earlier file in
// place.
uint32_t CSRecordArchive::setFile(CSFileBase* file)
{
    if (!m_main) {
        m_main.reset(new (std::nothrow) CSFileBuffer(file));
        if (!m_main)
            return ReportError(Status::MemoryFull);
        m_file = file;
        // While a compressed body is being written the sink is the temporary buffer, and it has to
        // stay so.
        if (!m_temporaryBuffer)
            m_sink = m_main.get();
        return Status::Ok;
    }
    if (const uint32_t status = m_main->setFile(file))
        return status;
    m_file = file;
    return Status::Ok;
}

CSFileBase* CSRecordArchive::sink() const
{
    // In compressed reading the bytes come from the compressor; otherwise they pass through
    // m_sink, which is the main buffer or, during a compressed write, the temporary one.
    if (m_compressed && m_compressor)
        return m_compressor.get();
    return m_sink;
}

uint32_t CSRecordArchive::flush()
{
    return m_main ? m_main->flush() : Status::Ok;
}

uint32_t CSRecordArchive::rewind()
{
    return seek(0, CSFileBase::begin);
}

inline CSFileBuffer* CSRecordArchive::windowedSink() const
{
    // While reading ahead, the buffer's window holds compressed file bytes or none of use, so it
    // must not be offered as field data.
    if (readingAhead() || !m_sink || !m_sink->hasWindow())
        return nullptr;
    return m_sink;
}

// Always inlined: every field read at hand asks it.
[[gnu::always_inline]] inline CSRecordArchive::AtHand CSRecordArchive::atHand() const
{
    // Gives the bytes that can be read without a file call, with their position in the record
    // stream. The pointer holds only until the next take, refill or seek. With neither read-ahead
    // nor a window the count is 0, which sends callers to their slower path.
    if (readingAhead())
        return {m_ahead.get() + m_aheadCursor, m_aheadCount - m_aheadCursor, m_aheadStart + m_aheadCursor};
    if (m_sink && m_sink->hasWindow()) {
        AtHand at{nullptr, 0, m_sink->heldPosition()};
        at.bytes = m_sink->heldBytes(at.count);
        return at;
    }
    return {nullptr, 0, 0};
}

inline const uint8_t* CSRecordArchive::heldBytes(uint32_t& count) const
{
    const AtHand at = atHand();
    count = at.count;
    return at.bytes;
}

// Moves past bytes that atHand has shown. The count is not checked here, so it must not exceed the
// count atHand gave.
inline void CSRecordArchive::takeHeld(uint32_t count)
{
    if (readingAhead())
        m_aheadCursor += count;
    else
        m_sink->takeHeld(count);
}

// Keeps the innermost record's bounds in plain members, so that a field can be tested without
// going to the stack. It has to run again after a change to the read depth, the open entry's
// length, m_inHeader or m_compressed; otherwise fields would be measured against the wrong record.
inline void CSRecordArchive::settleFieldRoom()
{
    m_recordStart = 0;
    m_recordLength = 0;
    m_fieldStart = 0;
    m_fieldRoom = 0;
    if (m_readDepth == 0)
        return;
    const CSRecordInfo& entry = *m_readStack.entry(m_readDepth - 1);
    m_recordStart = entry.position;
    m_recordLength = entry.length;
    // While a header is read the room stays 0, since the bytes of a header are not a field of the
    // open record.
    if (m_inHeader)
        return;
    m_fieldStart = entry.position;
    m_fieldRoom = entry.length;
    // The limit on inflated bytes may cut a record short: one at 100 with length 50 and a limit of
    // 120 has room for 20.
    if (m_compressed) {
        // A record starting past the limit has no room: every field's end
        // lies below m_fieldStart + 1 in the wrapped difference.
        if (m_inflatedLimit < entry.position)
            m_fieldStart = ~uint64_t{0}, m_fieldRoom = 0;
        else
            m_fieldRoom = std::min<uint64_t>(m_fieldRoom, m_inflatedLimit - entry.position);
    }
}

// Empties the read-ahead buffer and declares the position of the next byte the compressor will
// deliver. It must agree with the compressor, because positions in compressed reading are computed
// from it.
void CSRecordArchive::restartAhead(uint32_t position)
{
    m_aheadStart = position;
    m_aheadCursor = 0;
    m_aheadCount = 0;
}

// Keeps the unread bytes, moves them to the front and inflates into the space behind them. With
// the cursor at 4090 of 4096, 6 bytes are kept, the start moves up by 4090 and up to 4090 new
// bytes are asked for. Fewer may arrive, so callers look at the count again.
uint32_t CSRecordArchive::fillAhead()
{
    const uint32_t kept = m_aheadCount - m_aheadCursor;
    // The old and new places may overlap, which memmove allows and memcpy does not.
    if (kept != 0 && m_aheadCursor != 0)
        std::memmove(m_ahead.get(), m_ahead.get() + m_aheadCursor, kept);
    m_aheadStart += m_aheadCursor;
    m_aheadCursor = 0;
    m_aheadCount = kept;
    uint32_t got = 0;
    const uint32_t status = m_compressor->read(m_ahead.get() + kept, kAheadSize - kept, got);
    // Bytes that arrived are counted even when the read failed, so the positions still match the
    // compressor.
    m_aheadCount += got;
    return status;
}

inline void CSRecordArchive::copyUnscrambled(uint8_t* out, const uint8_t* in, uint32_t count) const
{
    // Most fields are a few bytes, for which a call to memcpy costs more
    // than the copy. The state is read once: the bytes written could be
    // any object's.
    const uint8_t scramble = m_scrambleState;
    if (scramble == 0 && count > 16) {
        std::memcpy(out, in, count);
        return;
    }
    // Eight bytes at a time, then the rest.
    const uint64_t mask = uint64_t{scramble} * 0x0101010101010101u;
    uint32_t i = 0;
    // The mask repeats the scramble byte in all eight places, so 0x5A becomes 0x5A5A5A5A5A5A5A5A,
    // and byte order plays no part. A scramble of 0 gives a plain copy. memcpy moves the words
    // because neither pointer need be aligned.
    for (; count - i >= 8; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, in + i, 8);
        word ^= mask;
        std::memcpy(out + i, &word, 8);
    }
    for (; i < count; ++i)
        out[i] = in[i] ^ scramble;
}

// The position for writing, taken from m_sink and not from the compressor. The sink must exist;
// beginRecord and closeRecord have made sure of that before they ask.
uint32_t CSRecordArchive::sinkPosition() const
{
    return m_sink->hasWindow() ? m_sink->heldPosition() : m_sink->getPosition();
}

uint32_t CSRecordArchive::positionOutsideAhead()
{
    if (const CSFileBuffer* buffer = windowedSink())
        return buffer->heldPosition();
    CSFileBase* current = sink();
    return current ? current->getPosition() : 0;
}

// Moves the reading or writing position and reports where it ended up. In read-ahead the
// compressor already stands beyond the bytes handed out, so a relative offset has to be counted
// from the archive's own position and not from the compressor's.
uint32_t CSRecordArchive::seekSink(int32_t offset, uint32_t origin, uint32_t& newPosition)
{
    CSFileBase* current = sink();
    if (!current)
        return ReportError(Status::NotSupported);
    if (!readingAhead() || (origin != CSFileBase::begin && origin != CSFileBase::current))
        return current->seek(offset, origin, newPosition);
    // Within the bytes read ahead only the cursor moves; elsewhere the
    // compressed body seeks from where it stands.
    newPosition = getPosition();
    const int64_t target = origin == CSFileBase::current ? int64_t{newPosition} + offset : int64_t{offset};
    if (target < 0 || target > 0x7FFFFFFF)
        return ReportError(Status::InvalidSeekAddress);
    // The end of the held bytes counts as inside and leaves the cursor with nothing to give. With
    // a buffer start of 4096, 4096 bytes held and the cursor at 10, a move of +100 goes from 4106
    // to 4206 and sets the cursor to 110.
    if (target >= m_aheadStart && target <= int64_t{m_aheadStart} + m_aheadCount) {
        m_aheadCursor = static_cast<uint32_t>(target - m_aheadStart);
        newPosition = static_cast<uint32_t>(target);
        return Status::Ok;
    }
    const uint32_t status = current->seek(static_cast<int32_t>(target), CSFileBase::begin, newPosition);
    // The buffer restarts where the compressor really stands, also after a failed seek.
    restartAhead(current->getPosition());
    return status;
}

uint32_t CSRecordArchive::seek(int32_t offset, uint32_t origin)
{
    uint32_t position = 0;
    return seekSink(offset, origin, position);
}

void CSRecordArchive::getInitVector(uint8_t* out) const
{
    std::memcpy(out, m_initVector.data(), m_initVector.size());
}

uint32_t CSRecordArchive::writeUnscrambled(const void* data, uint32_t count)
{
    if (!m_sink)
        return ReportError(Status::NotSupported);
    // The window takes the bytes when it can; the ordinary write is for those it refuses.
    if (m_sink->writeHeld(data, count))
        return Status::Ok;
    return m_sink->write(data, count);
}

// Scrambles in the caller's own memory to save a copy, so data must be writable even though it
// comes back unchanged.
uint32_t CSRecordArchive::writeRaw(void* data, uint32_t count)
{
    if (m_scrambleState == 0)
        return writeUnscrambled(data, count);
    auto* bytes = static_cast<uint8_t*>(data);
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] ^= m_scrambleState;
    const uint32_t status = writeUnscrambled(bytes, count);
    // The same XOR again restores the caller's bytes, and it is done before the status is returned
    // so that a failed write does not leave them scrambled.
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] ^= m_scrambleState;
    return status;
}

// Gives the entry for one more level and raises the depth only once that entry exists. Entries
// stay in the list after a record closes and are used again, so the caller must set all their
// fields.
uint32_t CSRecordArchive::pushEntry(CSInfoList& list, uint16_t& depth, CSRecordInfo*& entry)
{
    // Only what is read is bounded: a writer nests as deep as its caller
    // asks.
    if (&list == &m_readStack && depth >= GetRecordArchiveLimits().maxDepth)
        return ReportError(Status::InvalidTlvRecord);
    // The depth is a 16-bit count and would wrap to 0 with one more level.
    if (depth == 0xFFFF)
        return ReportError(Status::NotSupported);
    if (depth >= list.getSize()) {
        auto* created = new (std::nothrow) CSRecordInfo;
        if (!created || !list.add(created)) {
            delete created;
            return ReportError(Status::MemoryFull);
        }
    }
    entry = list.entry(depth++);
    return Status::Ok;
}

// Writes the header with an empty length field and opens the record. Fields written next belong to
// it until endRecord fills in the length. A lengthSize of 0 writes no length field, and such a
// record must stay empty.
uint32_t CSRecordArchive::beginRecord(uint16_t tag, uint16_t version, uint16_t lengthSize)
{
    // Asking for a short length is only a wish: unless short lengths are allowed, the field
    // becomes four bytes.
    if ((lengthSize == 1 || lengthSize == 2) && !m_shortLengthsAllowed)
        lengthSize = 4;
    uint8_t flags = 0;
    switch (lengthSize) {
    case 0:
        break;
    case 1:
        flags = kFlagLength1;
        break;
    case 2:
        flags = kFlagLength2;
        break;
    case 4:
        flags = kFlagLength4;
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    // A version equal to the default is left out, so a reader gets it back only when its archive
    // has the same default version.
    const bool withVersion = version != m_defaultVersion || m_alwaysWriteVersion;
    if (withVersion)
        flags |= kFlagVersion;
    // The string form goes into the flags because it changes how strings and byte fields are
    // stored, and the reader has to follow.
    if (m_writeStringForm == 1)
        flags |= kFlagStringForm;
    if (m_scramble)
        flags |= kFlagScrambled;

    uint8_t header[kLongestHeader];
    uint32_t size = 0;
    // Tag 0x1234 with a four-byte length and no other flag is stored as C4 00 12 34. The short tag
    // 0x105 with a two-byte length takes only 81 05.
    if (tag > kLargestShortTag) {
        flags |= kFlagLongTag;
        header[size++] = flags;
        header[size++] = 0;
        header[size++] = static_cast<uint8_t>(tag >> 8);
    } else {
        header[size++] = static_cast<uint8_t>(flags | (tag >> 8));
    }
    header[size++] = static_cast<uint8_t>(tag);
    if (withVersion) {
        header[size++] = static_cast<uint8_t>(version >> 8);
        header[size++] = static_cast<uint8_t>(version);
    }
    // The header is scrambled with the state of the records around it, since the reader learns
    // this record's own scramble byte only from the header. It is done here by hand, so the bytes
    // then go out through writeUnscrambled and are not scrambled twice.
    if (m_scrambleState != 0) {
        for (uint32_t i = 0; i < size; ++i)
            header[i] ^= m_scrambleState;
    }
    // The length, back-patched by endRecord, is left zero.
    std::memset(header + size, 0, lengthSize);
    size += lengthSize;
    if (const uint32_t status = writeUnscrambled(header, size))
        return status;
    // The scramble byte is the low byte of the tag and is added to the outer state by XOR: a
    // record 0x21 inside a record 0x13 is written with 0x32. Closing it applies 0x21 again and
    // returns to 0x13.
    const uint8_t scrambleByte = m_scramble ? static_cast<uint8_t>(tag) : 0;
    m_scrambleState ^= scrambleByte;

    // An entry of an earlier record at this depth is taken again.
    CSRecordInfo* entry = nullptr;
    if (m_writeDepth < m_writeStack.getSize()) {
        entry = m_writeStack.entry(m_writeDepth++);
    } else if (const uint32_t status = pushEntry(m_writeStack, m_writeDepth, entry)) {
        return status;
    }
    // The body starts here, directly behind the length field, which is how closeRecord finds that
    // field again.
    entry->position = sinkPosition();
    entry->lengthSize = lengthSize;
    entry->scrambleByte = scrambleByte;
    // Saved so that a change of string form inside the record ends with the record.
    entry->stringForm = m_writeStringForm;
    entry->length = 0;
    return Status::Ok;
}

uint32_t CSRecordArchive::endRecord()
{
    // The length is patched first; only then is the position before which nothing changes any more
    // passed on to the deflating body.
    if (const uint32_t status = closeRecord())
        return status;
    // With no record open, no length before the position is still to come.
    if (m_writeDepth == 0 && m_body && m_sink == m_temporaryBuffer.get())
        return m_body->settle(sinkPosition());
    return Status::Ok;
}

// Takes the entry off the stack before its checks, so the record counts as closed even when this
// fails. The body's length is the distance from the saved position to the present one.
uint32_t CSRecordArchive::closeRecord()
{
    if (m_writeDepth == 0 || !m_sink)
        return ReportError(Status::NotSupported);
    const CSRecordInfo& entry = *m_writeStack.entry(--m_writeDepth);
    // The scramble byte is removed before the length is written, because the length belongs to the
    // header and is read with the outer state.
    m_scrambleState ^= entry.scrambleByte;
    m_writeStringForm = entry.stringForm;
    const uint32_t end = sinkPosition();
    const uint32_t length = end - entry.position;
    // With no length field there is nowhere to record a body, so content in such a record is an
    // error.
    if (entry.lengthSize == 0)
        return length == 0 ? Status::Ok : ReportError(Status::NotSupported);
    // A body too long for its field is refused instead of being cut to the low bits: 256 bytes do
    // not fit a one-byte length.
    if ((entry.lengthSize == 1 && length > 0xFF) || (entry.lengthSize == 2 && length > 0xFFFF))
        return ReportError(Status::NotSupported);
    uint8_t bytes[4];
    // The highest byte comes first, so a length of 0x1234 in a two-byte field is 12 34 before
    // scrambling.
    for (uint16_t i = 0; i < entry.lengthSize; ++i)
        bytes[i] = static_cast<uint8_t>((length >> (8 * (entry.lengthSize - 1 - i))) ^ m_scrambleState);
    // The length field is most often still in the window.
    if (m_sink->overwriteHeld(entry.position - entry.lengthSize, bytes, entry.lengthSize))
        return Status::Ok;
    uint32_t position = 0;
    // When the window has moved on, the sink goes back to the length field, writes it and returns
    // to the end; without the last step the next record would overwrite this body.
    if (const uint32_t status = m_sink->seek(static_cast<int32_t>(entry.position - entry.lengthSize),
            CSFileBase::begin, position))
        return status;
    // The bytes were scrambled when they were built, so they go out as they are.
    if (const uint32_t status = writeUnscrambled(bytes, entry.lengthSize))
        return status;
    return m_sink->seek(static_cast<int32_t>(end), CSFileBase::begin, position);
}

uint32_t CSRecordArchive::writeByte(uint8_t value)
{
    // value is this call's own copy, so writeRaw may scramble it in place.
    return writeRaw(&value, 1);
}

uint32_t CSRecordArchive::writeWord(uint16_t value)
{
    // The highest byte goes first whatever the processor's order: 0x1234 is written 12 34.
    uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return writeRaw(bytes, 2);
}

uint32_t CSRecordArchive::writeDword(uint32_t value)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
        static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return writeRaw(bytes, 4);
}

uint32_t CSRecordArchive::writeDouble(double value)
{
    uint64_t bits = 0;
    // Copies the bit pattern instead of converting the number; 1.0 is written 3F F0 and six zero
    // bytes.
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * (7 - i)));
    return writeRaw(bytes, 8);
}

uint32_t CSRecordArchive::writePackedWord(int32_t value)
{
    // The low 16 bits are taken as a signed number, and a negative one is written as 0.
    const auto low = static_cast<int16_t>(static_cast<uint16_t>(value));
    return writePackedWord(static_cast<uint32_t>(low < 0 ? 0 : low));
}

// Writes a value of up to 0x7F in one byte and up to 0x7FFF in two, where the set top bit of the
// first byte announces the second. 300 is 0x12C and becomes 81 2C; readPacked clears the bit and
// gets 300 back.
uint32_t CSRecordArchive::writePackedWord(uint32_t value)
{
    uint16_t low = static_cast<uint16_t>(value);
    // The top bit is taken by the marker, so a low word that needs it cannot be stored and becomes
    // 0.
    if (low > 0x7FFF)
        low = 0;
    if (low <= 0x7F)
        return writeByte(static_cast<uint8_t>(low));
    uint8_t bytes[2] = {static_cast<uint8_t>((low >> 8) | 0x80), static_cast<uint8_t>(low)};
    return writeRaw(bytes, 2);
}

uint32_t CSRecordArchive::writePackedLong(int32_t value)
{
    // Negative numbers have no packed form and are written as 0.
    return writePackedLong(static_cast<uint32_t>(value < 0 ? 0 : value));
}

// The same scheme one size up: two bytes for values up to 0x7FFF, else four with the top bit set.
// 70000 is 0x11170 and becomes 80 01 11 70.
uint32_t CSRecordArchive::writePackedLong(uint32_t value)
{
    if (value > 0x7FFFFFFF)
        value = 0;
    if (value <= 0x7FFF)
        return writeWord(static_cast<uint16_t>(value));
    return writeDword(value | 0x80000000u);
}

uint32_t CSRecordArchive::writePackedPair(int32_t x, int32_t y)
{
    // x goes first and a failure ends the pair; readPackedPair depends on this order.
    if (const uint32_t status = writePackedLong(x))
        return status;
    return writePackedLong(y);
}

uint32_t CSRecordArchive::writePackedRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Stored as two corners, left and top before right and bottom, to match readPackedRect.
    if (const uint32_t status = writePackedPair(left, top))
        return status;
    return writePackedPair(right, bottom);
}

// In string form 1 a four-byte count goes before the bytes. In the other form no length is stored,
// so whoever reads the field must know its size.
uint32_t CSRecordArchive::writeBytes(const void* data, uint32_t count)
{
    // Null data counts as no bytes, whatever count says; form 1 then still writes a count of 0.
    if (!data)
        count = 0;
    if (m_writeStringForm == 1) {
        if (const uint32_t status = writeDword(count))
            return status;
    }
    if (count == 0)
        return Status::Ok;
    if (m_scrambleState == 0)
        return writeUnscrambled(data, count);
    // The caller's bytes are const and writeRaw scrambles in place, so they pass through a local
    // buffer: 10000 bytes go out as 4096, 4096 and 1808.
    uint8_t chunk[4096];
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count != 0) {
        const uint32_t piece = std::min<uint32_t>(count, sizeof chunk);
        std::memcpy(chunk, bytes, piece);
        if (const uint32_t status = writeRaw(chunk, piece))
            return status;
        bytes += piece;
        count -= piece;
    }
    return Status::Ok;
}

// Stores the text as UTF-8 with its terminator. In form 1 a null text is a count of 0 and an empty
// one a count of 1 with its zero byte, so readWideString can give null back for the first. In the
// terminated form both are one zero byte and read alike.
uint32_t CSRecordArchive::writeString(const char16_t* text)
{
    if (!text) {
        if (m_writeStringForm == 1)
            return writeDword(0);
        return writeByte(0);
    }
    // The terminator is encoded with the text, so the count written includes it.
    const size_t units = std::char_traits<char16_t>::length(text) + 1;
    // Keeps the largest possible encoded size within 32 bits before it is multiplied out.
    if (units > 0xFFFFFFFFu / MaxUtf8BytesPerUnit)
        return ReportError(Status::MemoryFull);
    const auto capacity = static_cast<uint32_t>(units * MaxUtf8BytesPerUnit);
    // Straight into the file buffer's window when it has room and nothing
    // is scrambled; the count of form 1 goes before the bytes.
    const uint32_t prefix = m_writeStringForm == 1 ? 4 : 0;
    uint32_t room = 0;
    uint8_t* out = (m_scrambleState == 0 && m_sink) ? m_sink->writableRoom(room) : nullptr;
    // The test uses the largest size the text could take, since its real size is known only after
    // encoding. A text that fails it goes through m_encoded, even if it would have fitted.
    if (uint64_t{prefix} + capacity <= room) {
        const auto count = static_cast<uint32_t>(EncodeUtf8KeepingSurrogates(text, units, out + prefix));
        // The count is put in front afterwards, highest byte first, in the four bytes left free
        // for it.
        for (uint32_t i = 0; i < prefix; ++i)
            out[i] = static_cast<uint8_t>(count >> (8 * (3 - i)));
        // Until this call the window does not count the bytes as written.
        m_sink->keepWritten(prefix + count);
        return Status::Ok;
    }
    // The buffer is kept between calls and replaced only by a larger one; its old contents are not
    // needed.
    if (capacity > m_encodedCapacity) {
        std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[capacity]);
        if (!bigger)
            return ReportError(Status::MemoryFull);
        m_encoded = std::move(bigger);
        m_encodedCapacity = capacity;
    }
    const auto count = static_cast<uint32_t>(EncodeUtf8KeepingSurrogates(text, units, m_encoded.get()));
    return writeBytes(m_encoded.get(), count);
}

// Writes the plain header record and then switches the sink to a deflating body. The fields must
// come in the order in which readHeader takes them: three words, the initialization vector and the
// trailing word.
uint32_t CSRecordArchive::writeHeader()
{
    // A second header, or one while compressed data is being read, is refused, as the sink would
    // already be in use for a body.
    if (m_temporaryBuffer || m_compressed)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = beginRecord(HeaderTag, m_defaultVersion, 1))
        return status;
    if (const uint32_t status = writeWord(1))
        return status;
    if (const uint32_t status = writeWord(256))
        return status;
    if (m_document)
        m_document->formatWord = 256;
    if (const uint32_t status = writeWord(m_document ? m_document->secondHeaderWord : 1))
        return status;
    // A new random vector is drawn for each header written, and the body is started with the same
    // vector when it is enciphered.
    if (const uint32_t status = fillRandom(m_initVector.data(), InitVectorSize))
        return status;
    // writeRaw changes its buffer while it works, so it gets a copy and m_initVector stays whole.
    std::array<uint8_t, InitVectorSize> vector = m_initVector;
    if (const uint32_t status = writeRaw(vector.data(), InitVectorSize))
        return status;
    m_trailerWord = 1;
    if (const uint32_t status = writeWord(m_trailerWord))
        return status;
    if (const uint32_t status = endRecord())
        return status;

    if (!m_main || !m_file)
        return ReportError(Status::NotSupported);
    // The header reaches the file before the first deflated bytes.
    if (const uint32_t status = m_main->flush())
        return status;
    uint32_t end = 0;
    // The body goes straight to the file below the main buffer, so the file itself has to stand at
    // its end.
    if (const uint32_t status = m_file->seekToEnd(end))
        return status;
    m_body.reset(new (std::nothrow) DeflatingBodyFile);
    if (!m_body)
        return ReportError(Status::MemoryFull);
    // Without a document the body is enciphered; with one, either its wish for this save or the
    // word kept from an earlier header is enough.
    const bool encipher = !m_document || m_document->encipherOnSave || m_document->encipheredWord;
    const DocumentKeyBytes key = documentKey();
    if (const uint32_t status =
            m_body->start(m_file, encipher ? key.data() : nullptr, encipher ? m_initVector.data() : nullptr)) {
        // A body that did not start is dropped at once, so m_body is set only together with a
        // usable temporary buffer.
        m_body.reset();
        return status;
    }
    m_temporaryBuffer.reset(new (std::nothrow) CSFileBuffer(m_body.get()));
    // The buffer object may exist without its memory, and that counts as out of memory too.
    if (!m_temporaryBuffer || !m_temporaryBuffer->hasBuffer()) {
        releaseTemporary();
        return ReportError(Status::MemoryFull);
    }
    // From here on records are written into the compressed body until finishCompressedWrite puts
    // the main buffer back.
    m_sink = m_temporaryBuffer.get();
    return Status::Ok;
}

// Ends the body begun by writeHeader; without one it does nothing and succeeds. The buffered bytes
// must be flushed into the body before the body is finished, or the end of the last record would
// be lost.
uint32_t CSRecordArchive::finishCompressedWrite()
{
    if (!m_temporaryBuffer)
        return Status::Ok;
    uint32_t status = m_temporaryBuffer->flush();
    uint32_t compressedSize = 0;
    if (status == Status::Ok)
        status = m_body->finish(compressedSize);
    // The sink is switched back before the temporary buffer is destroyed, so it does not point at
    // freed memory. Both steps are also taken after a failure, which is returned only afterwards.
    m_sink = m_main.get();
    releaseTemporary();
    if (status)
        return status;
    // The document is marked as enciphered only when the whole body was written.
    if (m_document && m_document->encipherOnSave)
        m_document->encipheredWord = 1;
    // The body wrote to the file past the main buffer, so the buffer is attached anew and does not
    // go on from its old state.
    return m_main->setFile(m_file);
}

DocumentKeyBytes CSRecordArchive::documentKey() const
{
    // A key kept with the document takes precedence over the general one. Writing and reading both
    // ask here, so they agree on the choice.
    if (m_document && m_document->hasDocumentKey)
        return m_document->documentKey;
    return GetDocumentKey();
}

uint32_t CSRecordArchive::bytesLeftInStream()
{
    // The inflated length is not known before the end is reached, so nothing is bounded here; in
    // compressed reading checkInflatedRoom sets the limit.
    if (m_compressed)
        return kNoLimit;
    CSFileBase* current = sink();
    if (!current)
        return 0;
    const uint32_t length = current->getLength();
    const uint32_t position = current->getPosition();
    // A position beyond the end gives 0 instead of a wrapped difference.
    return length > position ? length - position : 0;
}

// Tests that count more bytes fit the innermost open record. Outside a record no field can be
// read, except while a header is being read, when the new record has no entry yet.
uint32_t CSRecordArchive::checkRecordRoom(uint32_t count)
{
    if (m_inHeader)
        return Status::Ok;
    if (m_readDepth == 0)
        return ReportError(Status::NotSupported);
    CSRecordInfo& entry = *m_readStack.entry(m_readDepth - 1);
    const uint64_t needed = uint64_t{getPosition() - entry.position} + count;
    if (needed <= entry.length)
        return Status::Ok;
    if (entry.lengthSize == 1 || entry.lengthSize == 2) {
        const uint64_t step = entry.lengthSize == 1 ? 256 : 65536;
        // A one-byte or two-byte length is raised in whole steps of 256 or 65536, so its stored
        // low bits stay the same. With length 10 and 300 bytes needed, 290 are lacking, which is
        // two steps, and the length becomes 522.
        const uint64_t raised = entry.length + (needed - entry.length + step - 1) / step * step;
        if (raised <= 0xFFFFFFFFu) {
            entry.length = static_cast<uint32_t>(raised);
            // The cached room was computed from the old length.
            settleFieldRoom();
            return Status::Ok;
        }
    }
    return ReportError(Status::ReadPastEndOfTslvRecord);
}

uint32_t CSRecordArchive::checkInflatedRoom(uint64_t count)
{
    if (!m_compressed)
        return Status::Ok;
    // The count is 64 bits wide, so the sum cannot wrap below the limit.
    if (getPosition() + count <= m_inflatedLimit)
        return Status::Ok;
    return ReportError(Status::CompressedDataDamaged);
}

// The quick way for small fields: it succeeds only when the bytes are held and lie inside the
// record and the inflated limit. False takes nothing and reports nothing, so the caller can turn
// to readRaw, which raises short lengths, refills the buffer or names the error.
inline bool CSRecordArchive::readFieldAtHand(uint8_t* data, uint32_t count)
{
    if (m_inHeader || m_readDepth == 0)
        return false;
    const AtHand at = atHand();
    if (at.count < count)
        return false;
    const CSRecordInfo& entry = *m_readStack.entry(m_readDepth - 1);
    const uint64_t end = uint64_t{at.position} + count;
    // Before the record's start the difference wraps and fails too.
    if (end - entry.position > entry.length || (m_compressed && end > m_inflatedLimit))
        return false;
    // The state is read once, since the bytes stored through data could otherwise be taken for a
    // change to the member.
    const uint8_t scramble = m_scrambleState;
    for (uint32_t i = 0; i < count; ++i)
        data[i] = at.bytes[i] ^ scramble;
    takeHeld(count);
    return true;
}

// Takes a whole header from the held bytes or nothing. The first byte is unscrambled alone to
// learn the size, and only when that many bytes are held are they copied and passed over.
bool CSRecordArchive::readHeaderAtHand(uint8_t* header, uint32_t& size)
{
    const AtHand at = atHand();
    if (at.count < 2)
        return false;
    size = headerSizeOf(static_cast<uint8_t>(at.bytes[0] ^ m_scrambleState));
    if (at.count < size || (m_compressed && uint64_t{at.position} + size > m_inflatedLimit))
        return false;
    for (uint32_t i = 0; i < size; ++i)
        header[i] = at.bytes[i] ^ m_scrambleState;
    takeHeld(size);
    return true;
}

// Reads a field of known length from wherever its bytes are: held ones, a refilled read-ahead
// buffer, or the file or compressor directly. Room in the record and under the inflated limit is
// checked before any byte is taken.
uint32_t CSRecordArchive::readRaw(void* data, uint32_t count)
{
    if (readFieldAtHand(static_cast<uint8_t*>(data), count))
        return Status::Ok;
    if (const uint32_t status = checkRecordRoom(count))
        return status;
    if (const uint32_t status = checkInflatedRoom(count))
        return status;
    auto* bytes = static_cast<uint8_t*>(data);
    uint32_t held = 0;
    const uint8_t* window = heldBytes(held);
    // A refill helps only when the field fits the buffer; longer ones go directly into the
    // caller's memory. If the refilled buffer is still too short, the data has ended.
    if (held < count && readingAhead() && count <= kAheadSize) {
        if (const uint32_t status = fillAhead())
            return status;
        window = heldBytes(held);
        if (held < count)
            return ReportError(Status::EndOfFile);
    }
    if (held >= count) {
        copyUnscrambled(bytes, window, count);
        takeHeld(count);
        return Status::Ok;
    }
    // Longer than what is at hand: what is held, then the rest from the
    // file or the compressed body.
    uint32_t done = 0;
    // The held bytes are the start of the field and must be used first, since the compressor
    // already stands behind them. With 500 held of 10000 wanted, 500 are copied and 9500 are
    // inflated straight into place.
    if (readingAhead()) {
        copyUnscrambled(bytes, window, held);
        done = held;
        restartAhead(m_aheadStart + m_aheadCount);
    }
    CSFileBase* current = sink();
    if (!current)
        return ReportError(Status::NotSupported);
    uint32_t got = 0;
    const uint32_t status = current->read(bytes + done, count - done, got);
    // The buffer is empty now, so its start alone carries the position; it moves by what arrived
    // even when the read failed.
    if (readingAhead())
        restartAhead(m_aheadStart + got);
    if (status)
        return status;
    if (got < count - done)
        return ReportError(Status::EndOfFile);
    // Starts at done, because the bytes before it were unscrambled as they were copied, and a
    // second XOR would scramble them again.
    if (m_scrambleState != 0) {
        for (uint32_t i = done; i < count; ++i)
            bytes[i] ^= m_scrambleState;
    }
    return Status::Ok;
}

uint32_t CSRecordArchive::ensureByteBuffer(uint32_t capacity)
{
    if (capacity <= m_bytesCapacity)
        return Status::Ok;
    // Doubles the buffer, but goes at most 65536 bytes beyond the need: from 100000 with 100010
    // needed it takes 165546, not 200000.
    const uint32_t grown = std::max(capacity, std::min<uint32_t>(m_bytesCapacity * 2, capacity + kReadChunk));
    std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[grown]);
    if (!bigger)
        return ReportError(Status::MemoryFull);
    // A field is gathered piece by piece, so the earlier pieces must move along. Pointers into the
    // old buffer end here.
    if (m_bytesCapacity != 0)
        std::memcpy(bigger.get(), m_bytes.get(), m_bytesCapacity);
    m_bytes = std::move(bigger);
    m_bytesCapacity = grown;
    return Status::Ok;
}

// Reads a field whose length came from the data itself. The length is tested against the record,
// the stream and the field limit first, and the buffer then grows only as pieces arrive; in
// compressed reading the stream test sets no bound, so this matters most there.
uint32_t CSRecordArchive::readIntoByteBuffer(uint32_t count)
{
    if (const uint32_t status = checkRecordRoom(count))
        return status;
    if (count > bytesLeftInStream())
        return ReportError(Status::EndOfFile);
    if (const uint32_t status = checkFieldLength(count))
        return status;
    uint32_t done = 0;
    while (done < count) {
        const uint32_t piece = std::min(count - done, kReadChunk);
        if (const uint32_t status = ensureByteBuffer(done + piece))
            return status;
        if (const uint32_t status = readRaw(m_bytes.get() + done, piece))
            return status;
        done += piece;
    }
    return Status::Ok;
}

// Makes a decoded header the open record. It must run after the header is unscrambled, since from
// here the state also includes this record's own byte, the low byte of its tag, just as
// beginRecord chose it. Position is the start of the body.
void CSRecordArchive::openReadEntry(CSRecordInfo& entry, uint32_t position, const HeaderFields& fields)
{
    const uint8_t scrambleByte = (fields.flags & kFlagScrambled) ? static_cast<uint8_t>(fields.tag) : 0;
    m_scrambleState ^= scrambleByte;
    entry.position = position;
    entry.lengthSize = fields.lengthSize;
    entry.scrambleByte = scrambleByte;
    entry.stringForm = (fields.flags & kFlagStringForm) ? 1 : 0;
    entry.length = fields.length;
    // Strings and byte fields read next follow the form this record's flags give, until a nested
    // record opens or this one closes.
    m_readStringForm = entry.stringForm;
}

bool CSRecordArchive::readRecordHeaderInPlace(uint16_t& tag, uint16_t& version, uint32_t& length,
    uint32_t* counter)
{
    // Every check of the general path is made before anything is taken, so
    // that any header the general path would refuse, or could only open by
    // growing the stack, is left to it.
    const uint32_t cursor = m_aheadCursor;
    const uint32_t held = m_aheadCount - cursor;
    // The stack must already have an entry for this depth, since this path does not allocate. The
    // maximum depth is tested as in pushEntry.
    if (!readingAhead() || held < 2 || m_readDepth >= m_readStack.getSize()
        || m_readDepth >= GetRecordArchiveLimits().maxDepth)
        return false;
    const uint8_t* in = m_ahead.get() + cursor;
    const uint8_t scramble = m_scrambleState;
    const uint32_t size = headerSizeOf(static_cast<uint8_t>(in[0] ^ scramble));
    // Where the body will start. A header that would end beyond the inflated limit is left to the
    // general path to report.
    const uint32_t position = m_aheadStart + cursor + size;
    if (held < size || position > m_inflatedLimit)
        return false;
    uint8_t header[kLongestHeader];
    for (uint32_t i = 0; i < size; ++i)
        header[i] = in[i] ^ scramble;
    const HeaderFields fields = decodeHeader(header, m_defaultVersion);
    // A body must end within the limit and, below the top level, inside its parent.
    if (uint64_t{position} + fields.length > m_inflatedLimit
        || (m_readDepth != 0 && !insideParent(*m_readStack.entry(m_readDepth - 1), position, fields.length)))
        return false;

    // The point of no return: the checks have passed, and the cursor, the results and the stack
    // now change together.
    m_aheadCursor = cursor + size;
    tag = fields.tag;
    version = fields.version;
    length = fields.length;
    if (counter)
        *counter += size;
    openReadEntry(*m_readStack.entry(m_readDepth++), position, fields);
    settleFieldRoom();
    return true;
}

uint32_t CSRecordArchive::readRecordHeaderOutOfLine(uint16_t& tag, uint16_t& version, uint32_t& length,
    uint32_t* counter)
{
    // Lifts the record check for the header's own bytes. They are not tested against the parent
    // beforehand; a body found inside the parent shows that the header in front of it was inside
    // too.
    m_inHeader = 1;
    // Clears the flag on every way out, failures included, and then computes the field room again.
    // As the destructor runs last, it sees the entry opened at the end of this method.
    struct HeaderScope {
        CSRecordArchive& archive;
        ~HeaderScope()
        {
            archive.m_inHeader = 0;
            archive.settleFieldRoom();
        }
    } scope{*this};

    // The whole header at once when it is at hand, else its first two
    // bytes, which tell how long it is, then the rest.
    uint8_t header[kLongestHeader];
    uint32_t consumed = 0;
    if (!readHeaderAtHand(header, consumed)) {
        if (const uint32_t status = readRaw(header, 2))
            return status;
        // readRaw has unscrambled the first byte, so it can be asked for the size. A short header
        // without version and length is complete with two bytes, and the next read is then of 0
        // bytes.
        consumed = headerSizeOf(header[0]);
        if (const uint32_t status = readRaw(header + 2, consumed - 2))
            return status;
    }
    const HeaderFields fields = decodeHeader(header, m_defaultVersion);
    tag = fields.tag;
    version = fields.version;
    length = fields.length;
    if (counter)
        *counter += consumed;

    // The header is consumed, so this is where the body starts. The length is now tested against
    // the stream, the inflated limit and the parent before the record is opened.
    const uint32_t position = getPosition();
    if (length > bytesLeftInStream())
        return ReportError(Status::EndOfFile);
    if (const uint32_t status = checkInflatedRoom(length))
        return status;
    if (m_readDepth != 0 && !insideParent(*m_readStack.entry(m_readDepth - 1), position, length))
        return ReportError(Status::ReadPastEndOfTslvRecord);

    CSRecordInfo* entry = nullptr;
    // The depth is raised only here, so after a failed check no record has been opened, though the
    // header's bytes are used up.
    if (const uint32_t status = pushEntry(m_readStack, m_readDepth, entry))
        return status;
    openReadEntry(*entry, position, fields);
    return Status::Ok;
}

// Closes the innermost record without moving the position; callers skip or seek on their own. A
// record must be open. The entry's memory stays in the list for the next record at this depth.
void CSRecordArchive::popReadEntry()
{
    const CSRecordInfo& entry = *m_readStack.entry(--m_readDepth);
    m_scrambleState ^= entry.scrambleByte;
    // The string form goes back to that of the outer record; at the top level there is none to
    // return to and the last form stays.
    if (m_readDepth != 0)
        m_readStringForm = m_readStack.entry(m_readDepth - 1)->stringForm;
    settleFieldRoom();
}

// Opens the next record with the wanted tag on this level and skips others on the way. The version
// goes in as the highest one accepted and comes out as the one found. The counter takes in the
// headers read and the bodies skipped: after a skipped record of 6 and 20 bytes, a found one with
// a 6-byte header makes it 32.
uint32_t CSRecordArchive::findRecord(uint16_t tag, uint16_t& version, uint16_t stopTag, uint32_t& length,
    uint32_t* counter)
{
    for (;;) {
        const uint32_t start = getPosition();
        uint16_t found = 0;
        uint16_t foundVersion = 0;
        uint32_t foundLength = 0;
        uint32_t headerBytes = 0;
        if (const uint32_t status = readRecordHeader(found, foundVersion, foundLength, &headerBytes))
            return status;
        if (counter)
            *counter += headerBytes;
        if (found == tag) {
            // A newer record than the caller can read is refused, but it has been opened and is
            // still on the stack.
            if (foundVersion > version)
                return ReportError(Status::BadVersion);
            version = foundVersion;
            length = foundLength;
            return Status::Ok;
        }
        // The stop record is closed again and the position returns to its first byte, so the
        // caller can read it next; its header is taken off the counter too. The wanted tag is
        // tested first, so looking for the stop tag itself succeeds.
        if (found == stopTag) {
            popReadEntry();
            if (counter)
                *counter -= headerBytes;
            if (const uint32_t status = seek(static_cast<int32_t>(start), CSFileBase::begin))
                return status;
            return ReportError(Status::TslvRecordNotFound);
        }
        if (const uint32_t status = skipRestOfRecord())
            return status;
        if (counter)
            *counter += foundLength;
    }
}

// Passes over bytes without the record check; the inflated limit still applies.
uint32_t CSRecordArchive::skipBytes(uint32_t count)
{
    const uint32_t target = getPosition() + count;
    if (const uint32_t status = checkInflatedRoom(count))
        return status;
    if (readingAhead()) {
        const uint32_t held = m_aheadCount - m_aheadCursor;
        if (count <= held) {
            m_aheadCursor += count;
            return Status::Ok;
        }
        // The held bytes have been inflated already, so the compressor skips only the others. With
        // 100 held and 250 to skip it passes over 150.
        const uint32_t status = m_compressor->skip(count - held);
        // Positions follow the compressor again, also when the skip failed; only then is the
        // status looked at.
        restartAhead(m_compressor->getPosition());
        if (status)
            return status;
        // A skip that ends elsewhere than at the target means the data has run out.
        return getPosition() == target ? Status::Ok : ReportError(Status::EndOfFile);
    }
    if (count > bytesLeftInStream())
        return ReportError(Status::EndOfFile);
    uint32_t position = 0;
    if (const uint32_t status = seekSink(static_cast<int32_t>(target), CSFileBase::begin, position))
        return status;
    return position == target ? Status::Ok : ReportError(Status::EndOfFile);
}

// Closes the innermost record and moves to its end, however much of it was read. A length that
// checkRecordRoom has raised counts as raised.
uint32_t CSRecordArchive::skipRestOfRecord()
{
    if (m_readDepth == 0)
        return ReportError(Status::NotSupported);
    const CSRecordInfo& entry = *m_readStack.entry(m_readDepth - 1);
    const uint32_t position = entry.position;
    const uint32_t length = entry.length;
    // The record is closed before the position moves, so the state already belongs to the outer
    // record when its next header is read.
    popReadEntry();
    const uint32_t consumed = getPosition() - position;
    // The rest read ahead is passed over in place.
    if (readingAhead() && consumed < length && length - consumed <= m_aheadCount - m_aheadCursor
        && uint64_t{getPosition()} + (length - consumed) <= m_inflatedLimit) {
        m_aheadCursor += length - consumed;
        return Status::Ok;
    }
    // More was consumed than the record holds, so there is no way forward to its end.
    if (consumed > length)
        return ReportError(Status::BadVersion);
    if (consumed == length)
        return Status::Ok;
    // A record of 100 bytes with 30 read has 70 left to pass over.
    return skipBytes(length - consumed);
}

// Looks at the next record's tag and leaves the position and the stack as they were. To do so it
// really opens the record, so it can fail as any header read can, for instance at the end of the
// data.
uint32_t CSRecordArchive::peekRecordTag(uint16_t tag, bool& found)
{
    found = false;
    const uint32_t start = getPosition();
    uint16_t read = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (const uint32_t status = readRecordHeader(read, version, length))
        return status;
    // The record is closed before the seek, which also takes its scramble byte out of the state;
    // the header can then be read a second time with the right one.
    popReadEntry();
    if (const uint32_t status = seek(static_cast<int32_t>(start), CSFileBase::begin))
        return status;
    found = read == tag;
    return Status::Ok;
}

template <typename T> uint32_t CSRecordArchive::readBigEndian(T& value, uint32_t& counter)
{
    uint8_t bytes[sizeof(T)];
    // When the bytes are not held, readRaw does the full checks and gives the status.
    if (!readFieldAtHand(bytes, sizeof(T))) {
        if (const uint32_t status = readRaw(bytes, sizeof(T)))
            return status;
    }
    uint64_t bits = 0;
    // The highest byte comes first; 64 bits are enough for the widest type read here, a double.
    for (uint8_t byte : bytes)
        bits = (bits << 8) | byte;
    storeBits(value, bits);
    // Counted only after success, so a failed field does not change the caller's counter.
    counter += sizeof(T);
    return Status::Ok;
}

// The template's body is in this file, so calls from other files link only for the types listed
// here.
template uint32_t CSRecordArchive::readBigEndian(uint8_t&, uint32_t&);
template uint32_t CSRecordArchive::readBigEndian(int8_t&, uint32_t&);
template uint32_t CSRecordArchive::readBigEndian(int16_t&, uint32_t&);
template uint32_t CSRecordArchive::readBigEndian(uint16_t&, uint32_t&);
template uint32_t CSRecordArchive::readBigEndian(int32_t&, uint32_t&);
template uint32_t CSRecordArchive::readBigEndian(uint32_t&, uint32_t&);
template uint32_t CSRecordArchive::readBigEndian(double&, uint32_t&);

template <typename T> uint32_t CSRecordArchive::readPacked(T& value, uint32_t& counter)
{
    // The top bit of the first byte tells whether a second follows. 05 is 5 in one byte; 81 2C
    // loses its marker bit and gives 0x12C, which is 300.
    uint8_t first = 0;
    if (const uint32_t status = readFixed(first, counter))
        return status;
    if (!(first & 0x80)) {
        value = first;
        return Status::Ok;
    }
    uint8_t second = 0;
    if (const uint32_t status = readFixed(second, counter))
        return status;
    value = static_cast<T>((uint32_t{first & 0x7Fu} << 8) | second);
    return Status::Ok;
}

template uint32_t CSRecordArchive::readPacked(uint16_t&, uint32_t&);
template uint32_t CSRecordArchive::readPacked(uint32_t&, uint32_t&);

uint32_t CSRecordArchive::readPackedLong(int32_t& value, uint32_t& counter)
{
    // The same with words: 80 01 11 70 gives 0x11170, which is 70000. The marker bit is cleared,
    // so the result is never negative.
    uint16_t first = 0;
    if (const uint32_t status = readFixed(first, counter))
        return status;
    if (!(first & 0x8000)) {
        value = first;
        return Status::Ok;
    }
    uint16_t second = 0;
    // The first word has already been counted, also when this second one cannot be read.
    if (const uint32_t status = readFixed(second, counter))
        return status;
    value = static_cast<int32_t>((uint32_t{first & 0x7FFFu} << 16) | second);
    return Status::Ok;
}

uint32_t CSRecordArchive::readPackedPair(int32_t& x, int32_t& y, uint32_t& counter)
{
    if (const uint32_t status = readPackedLong(x, counter))
        return status;
    return readPackedLong(y, counter);
}

uint32_t CSRecordArchive::readPackedRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom,
    uint32_t& counter)
{
    if (const uint32_t status = readPackedPair(left, top, counter))
        return status;
    return readPackedPair(right, bottom, counter);
}

// In string form 1 count is a result, read from the data; in the other form it is what the caller
// asks for. The bytes stay in the archive's own buffer and are good only until a later read uses
// it. A count of 0 succeeds with null data.
uint32_t CSRecordArchive::readBytes(const uint8_t*& data, uint32_t& count, uint32_t& counter)
{
    data = nullptr;
    if (m_readStringForm == 1) {
        uint32_t stored = 0;
        if (const uint32_t status = readDword(stored, counter)) {
            count = 0;
            return status;
        }
        count = stored;
    }
    if (count == 0)
        return Status::Ok;
    if (const uint32_t status = readIntoByteBuffer(count))
        return status;
    counter += count;
    data = m_bytes.get();
    return Status::Ok;
}

uint32_t CSRecordArchive::checkFieldLength(uint32_t count)
{
    return count <= GetRecordArchiveLimits().maxFieldLength ? Status::Ok : ReportError(Status::InvalidTlvRecord);
}

// Brings a stored string into the byte buffer, in whichever of the two forms the open record has.
// The count includes the terminator when one is stored.
uint32_t CSRecordArchive::readStringBytes(uint32_t& count, uint32_t& counter)
{
    count = 0;
    if (m_readStringForm == 1) {
        const uint8_t* bytes = nullptr;
        // The quick way needs the string held whole and a buffer already large enough. Otherwise
        // nothing has been taken, and the general way starts again at the count.
        if (countedStringAtHand(bytes, count) && count <= m_bytesCapacity) {
            copyUnscrambled(m_bytes.get(), bytes, count);
            takeHeld(4 + count);
            counter += 4 + count;
            return Status::Ok;
        }
        // The quick test may have left a count here although the string was not taken.
        count = 0;
        if (const uint32_t status = readDword(count, counter))
            return status;
        if (count == 0)
            return Status::Ok;
        if (const uint32_t status = readIntoByteBuffer(count))
            return status;
        counter += count;
        return Status::Ok;
    }
    return readTerminatedBytes(count, counter);
}

// Finds a counted string among the held bytes without taking it. The bytes it points to are still
// scrambled; only the count is unscrambled here.
inline bool CSRecordArchive::countedStringAtHand(const uint8_t*& bytes, uint32_t& count) const
{
    if (readingAhead())
        return countedStringInPlace(bytes, count);
    if (m_inHeader || m_readDepth == 0)
        return false;
    const AtHand at = atHand();
    if (at.count < 4)
        return false;
    uint32_t stored = 0;
    for (uint32_t i = 0; i < 4; ++i)
        stored = (stored << 8) | static_cast<uint8_t>(at.bytes[i] ^ m_scrambleState);
    // The sum is made in 64 bits, so a damaged count near the 32-bit maximum cannot wrap and seem
    // to fit.
    const uint64_t taken = uint64_t{4} + stored;
    const CSRecordInfo& entry = *m_readStack.entry(m_readDepth - 1);
    const uint64_t end = uint64_t{at.position} + taken;
    // Held bytes, record, field limit and inflated limit must all allow the string; if one does
    // not, the general way deals with it.
    if (taken > at.count || end - entry.position > entry.length || stored > GetRecordArchiveLimits().maxFieldLength
        || (m_compressed && end > m_inflatedLimit))
        return false;
    bytes = at.bytes + 4;
    count = stored;
    return true;
}

inline bool CSRecordArchive::terminatedStringAtHand(const uint8_t*& bytes, uint32_t& count)
{
    // The caller decodes the string where it lies, so this is only for bytes that are not
    // scrambled.
    if (m_readStringForm != 0 || m_scrambleState != 0 || m_inHeader || m_readDepth == 0)
        return false;
    const AtHand at = atHand();
    const CSRecordInfo& entry = *m_readStack.entry(m_readDepth - 1);
    if (at.count == 0 || at.position < entry.position)
        return false;
    uint64_t room = std::min<uint64_t>(at.count, uint64_t{entry.position} + entry.length - at.position);
    // The search must not run past the record, the field limit or the inflated limit, so the
    // smallest of them bounds it.
    room = std::min<uint64_t>(room, GetRecordArchiveLimits().maxFieldLength);
    if (m_compressed)
        room = std::min(room, m_inflatedLimit > at.position ? m_inflatedLimit - at.position : 0);
    // No terminator within the room may only mean that the string goes on beyond the held bytes,
    // so false is not yet an error.
    const auto* end = static_cast<const uint8_t*>(std::memchr(at.bytes, 0, static_cast<size_t>(room)));
    if (!end)
        return false;
    bytes = at.bytes;
    // The terminator is counted, as the writer stored it with the text.
    count = static_cast<uint32_t>(end - at.bytes) + 1;
    return true;
}

uint32_t CSRecordArchive::readTerminatedBytes(uint32_t& count, uint32_t& counter)
{
    // In pieces up to the record's end, searched for the terminator among
    // the bytes at hand; a file without a window is read ahead and stepped
    // back to just after the terminator.
    constexpr uint32_t piece = 256;
    CSFileBase* current = sink();
    if (!current)
        return ReportError(Status::NotSupported);
    const uint32_t limit = GetRecordArchiveLimits().maxFieldLength;
    for (;;) {
        // A string without a terminator ends in an error at the limit instead of filling the
        // buffer without end.
        if (count >= limit)
            return ReportError(Status::InvalidTlvRecord);
        // One byte at a time past the record's end, where a short length is
        // raised to fit.
        const uint32_t want = std::min(std::clamp(bytesLeftInRecord(), 1u, piece), limit - count);
        // With 1000 bytes left in the record 256 are wanted, with 100 left 100, and with none left
        // 1, for which this call either raises a short length or refuses.
        if (const uint32_t status = checkRecordRoom(want))
            return status;
        if (const uint32_t status = checkInflatedRoom(want))
            return status;
        if (const uint32_t status = ensureByteBuffer(count + want))
            return status;
        // Taken after the buffer has grown, since growing may move it.
        uint8_t* bytes = m_bytes.get() + count;
        uint32_t held = 0;
        const uint8_t* window = heldBytes(held);
        if (held < want && readingAhead()) {
            if (const uint32_t status = fillAhead())
                return status;
            window = heldBytes(held);
        }
        if (held >= want || readingAhead()) {
            // The terminator is the byte that unscrambles to 0.
            const uint32_t scan = std::min(held, want);
            const auto* end = static_cast<const uint8_t*>(std::memchr(window, m_scrambleState, scan));
            // Only the bytes up to and including the terminator are taken, so the next field
            // starts right behind it. Without one the whole piece is taken and the search goes on
            // with the next.
            const uint32_t taken = end ? static_cast<uint32_t>(end - window) + 1 : scan;
            copyUnscrambled(bytes, window, taken);
            takeHeld(taken);
            count += taken;
            counter += taken;
            if (end)
                return Status::Ok;
            // The buffer was just refilled and still held less than wanted, so the data ended
            // before the terminator.
            if (scan < want)
                return ReportError(Status::EndOfFile);
            continue;
        }
        // The start is noted because the read may go beyond the terminator, and the position has
        // to come back.
        const uint32_t start = current->getPosition();
        uint32_t got = 0;
        if (const uint32_t status = current->read(bytes, want, got))
            return status;
        if (m_scrambleState != 0) {
            for (uint32_t i = 0; i < got; ++i)
                bytes[i] ^= m_scrambleState;
        }
        // These bytes are already unscrambled, so the search is for 0 and not for the scramble
        // state.
        const auto* end = static_cast<const uint8_t*>(std::memchr(bytes, 0, got));
        if (end) {
            const auto taken = static_cast<uint32_t>(end - bytes) + 1;
            count += taken;
            counter += taken;
            if (taken == got)
                return Status::Ok;
            uint32_t reached = 0;
            // With a start of 1000 and the terminator as the tenth byte, 10 bytes are taken and
            // the file goes back to 1010.
            return current->seek(static_cast<int32_t>(start + taken), CSFileBase::begin, reached);
        }
        if (got < want)
            return ReportError(Status::EndOfFile);
        count += got;
        counter += got;
    }
}

// Decodes the next string to UTF-16 in a buffer the archive keeps, so text is good only until the
// next string is read this way. The length includes the terminator. A stored count of 0 succeeds
// with a null text, which the callers below tell apart from an empty one.
uint32_t CSRecordArchive::readWideString(const char16_t*& text, uint32_t& length, uint32_t& counter)
{
    text = nullptr;
    length = 0;
    // A terminated string wholly at hand, or an unscrambled counted one read
    // ahead inside the record, is decoded where it is; a scrambled counted
    // one is unscrambled into the byte buffer when that has room, as
    // readStringBytes does. The counted one is taken at once, as
    // readStringBytes takes it.
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    const bool atHand = terminatedStringAtHand(bytes, count);
    if (!atHand) {
        if (m_readStringForm == 1 && countedStringInPlace(bytes, count)
            && (m_scrambleState == 0 || count <= m_bytesCapacity)) {
            if (m_scrambleState != 0) {
                copyUnscrambled(m_bytes.get(), bytes, count);
                bytes = m_bytes.get();
            }
            // This string was found in the read-ahead buffer, so the cursor itself moves, past the
            // four bytes of the count as well.
            m_aheadCursor += 4 + count;
            counter += 4 + count;
        } else {
            if (const uint32_t status = readStringBytes(count, counter))
                return status;
            bytes = m_bytes.get();
        }
        if (count == 0)
            return Status::Ok;
    }
    // Never more units than bytes, and room for a terminator.
    const uint32_t capacity = count + 1;
    // The buffer is kept from string to string and only grows.
    if (capacity > m_textCapacity) {
        std::unique_ptr<char16_t[]> bigger(new (std::nothrow) char16_t[capacity]);
        if (!bigger)
            return ReportError(Status::MemoryFull);
        m_text = std::move(bigger);
        m_textCapacity = capacity;
    }
    // The stored terminator decodes with the text; an ill-formed sequence
    // ends the text before it, and a terminator is put there.
    auto units = static_cast<uint32_t>(DecodeUtf8KeepingSurrogates(bytes, count, m_text.get()));
    // A string found in place is taken only after it was decoded, because taking it earlier could
    // let its bytes go. If the text buffer could not be allocated, it is still unread.
    if (atHand) {
        takeHeld(count);
        counter += count;
    }
    // "Hi" is stored as 48 69 00 and decodes to three units, so nothing is added. If the first
    // sequence is already ill-formed, the result is just the terminator.
    if (units == 0 || m_text[units - 1] != 0)
        m_text[units++] = 0;
    text = m_text.get();
    length = units;
    return Status::Ok;
}

// Gives the caller a copy of its own, to be freed with delete[]. Success with a null text means
// that the stored count was 0.
uint32_t CSRecordArchive::readStringCopy(char16_t*& text, uint32_t& counter)
{
    text = nullptr;
    const char16_t* read = nullptr;
    uint32_t length = 0;
    if (const uint32_t status = readWideString(read, length, counter))
        return status;
    if (!read)
        return Status::Ok;
    // The length already includes the terminator, so no extra unit is needed.
    text = new (std::nothrow) char16_t[length];
    if (!text)
        return ReportError(Status::MemoryFull);
    std::copy_n(read, length, text);
    return Status::Ok;
}

// As readStringCopy, but the caller frees the text with SysFreeString.
uint32_t CSRecordArchive::readBSTR(BSTR& text, uint32_t& counter)
{
    text = nullptr;
    const char16_t* read = nullptr;
    uint32_t length = 0;
    if (const uint32_t status = readWideString(read, length, counter))
        return status;
    if (!read)
        return Status::Ok;
    // SysAllocString copies up to the first zero unit.
    text = SysAllocString(read);
    return text ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t CSRecordArchive::skipStringOutOfLine(uint32_t& counter)
{
    // A string wholly at hand is passed over in place; any other is read as
    // readString reads it, so that it fails as a read would.
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    // The four bytes of the count are passed over with the string.
    if (m_readStringForm == 1 && countedStringAtHand(bytes, count)) {
        takeHeld(4 + count);
        counter += 4 + count;
        return Status::Ok;
    }
    if (terminatedStringAtHand(bytes, count)) {
        takeHeld(count);
        counter += count;
        return Status::Ok;
    }
    return readStringBytes(count, counter);
}

uint32_t CSRecordArchive::readString(CString& text, uint32_t& counter)
{
    // Emptied first, so the text is empty after a failure and after a stored count of 0.
    text.Empty();
    const char16_t* read = nullptr;
    uint32_t length = 0;
    if (const uint32_t status = readWideString(read, length, counter))
        return status;
    if (read)
        text = CString(read);
    return Status::Ok;
}

// The readers without a counter.
uint32_t CSRecordArchive::readPackedLong(int32_t& value)
{
    uint32_t ignored = 0;
    return readPackedLong(value, ignored);
}

uint32_t CSRecordArchive::readPackedPair(int32_t& x, int32_t& y)
{
    uint32_t ignored = 0;
    return readPackedPair(x, y, ignored);
}

uint32_t CSRecordArchive::readPackedRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    uint32_t ignored = 0;
    return readPackedRect(left, top, right, bottom, ignored);
}

uint32_t CSRecordArchive::readBytes(const uint8_t*& data, uint32_t& count)
{
    uint32_t ignored = 0;
    return readBytes(data, count, ignored);
}

uint32_t CSRecordArchive::readWideString(const char16_t*& text, uint32_t& length)
{
    uint32_t ignored = 0;
    return readWideString(text, length, ignored);
}

uint32_t CSRecordArchive::readStringCopy(char16_t*& text)
{
    uint32_t ignored = 0;
    return readStringCopy(text, ignored);
}

uint32_t CSRecordArchive::readBSTR(BSTR& text)
{
    uint32_t ignored = 0;
    return readBSTR(text, ignored);
}

uint32_t CSRecordArchive::readString(CString& text)
{
    uint32_t ignored = 0;
    return readString(text, ignored);
}

uint32_t CSRecordArchive::skipString()
{
    uint32_t ignored = 0;
    return skipString(ignored);
}

// Reads the plain header record and then switches to the compressed body behind it. The fields are
// taken in the order writeHeader stores them. Once this has succeeded, reading goes through the
// read-ahead buffer until endCompressedRead.
uint32_t CSRecordArchive::readHeader()
{
    if (m_compressed || !m_main || !m_file)
        return ReportError(Status::NotSupported);
    // The default version is the highest header version accepted; a newer one fails in findRecord.
    uint16_t version = m_defaultVersion;
    uint32_t length = 0;
    if (const uint32_t status = findRecord(HeaderTag, version, EndTag, length))
        return status;
    uint16_t cipher = 0;
    uint16_t format = 0;
    uint16_t second = 0;
    if (const uint32_t status = readWord(cipher))
        return status;
    if (const uint32_t status = readWord(format))
        return status;
    if (const uint32_t status = readWord(second))
        return status;
    // The words are kept with the document, and writeHeader uses them again when it is saved.
    if (m_document) {
        m_document->encipheredWord = cipher;
        m_document->formatWord = format;
        m_document->secondHeaderWord = second;
    }
    // The vector is stored only when the first word is not 0; reading it regardless would swallow
    // the bytes that follow.
    if (cipher != 0) {
        if (const uint32_t status = readRaw(m_initVector.data(), InitVectorSize))
            return status;
    }
    m_trailerWord = 0;
    // The trailing word may be absent, so it is read only if the record has bytes left, and is 0
    // otherwise.
    if (bytesLeftInRecord() != 0) {
        if (const uint32_t status = readWord(m_trailerWord))
            return status;
    }
    if (const uint32_t status = endRecordRead())
        return status;

    // The body starts at the buffer's position, not at the file's, which may be further on because
    // the buffer reads ahead.
    const uint32_t start = m_main->getPosition();
    m_compressor.reset(new (std::nothrow) CSZFileBufferCompressor(m_file, start));
    if (!m_compressor)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = m_compressor->openForReading()) {
        // Each failure from here on drops the compressor again, so the archive stays in plain
        // reading.
        m_compressor.reset();
        return status;
    }
    const DocumentKeyBytes key = documentKey();
    if (const uint32_t status = m_compressor->setKeys(key.data(), m_initVector.data())) {
        m_compressor.reset();
        return status;
    }
    // The buffer is made once and kept for a later body.
    if (!m_ahead) {
        m_ahead.reset(new (std::nothrow) uint8_t[kAheadSize]);
        if (!m_ahead) {
            m_compressor.reset();
            return ReportError(Status::MemoryFull);
        }
    }
    restartAhead(m_compressor->getPosition());
    m_inflatedLimit = GetRecordArchiveLimits().maxInflatedLength;
    // Set only when everything is ready, because the flag sends reads to the compressor and the
    // read-ahead buffer.
    m_compressed = 1;
    settleFieldRoom();
    return Status::Ok;
}

uint32_t CSRecordArchive::endCompressedRead()
{
    if (!m_compressor)
        return Status::Ok;
    // The result is kept while the archive goes back to plain reading, so the switch happens even
    // when the end of the body was damaged.
    const uint32_t status = m_compressor->endReading();
    m_compressor.reset();
    m_compressed = 0;
    // Nothing inflated may be left in the buffer, and the field room has to be computed without
    // the inflated limit.
    restartAhead(0);
    settleFieldRoom();
    return status;
}
