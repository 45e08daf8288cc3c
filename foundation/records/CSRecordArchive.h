#pragma once
// The tagged record archive: nested records, each a header of flag bits, a
// tag, an optional version word and a length that the writer back-patches,
// then its fields; every integer big-endian, strings as UTF-8 with their
// terminator. A UTF-16 unit that is not part of a surrogate pair is stored
// on its own as a three-byte sequence and reads back as that unit, so any
// text reads back exactly as it was written. An archive that begins with the
// header record (tag 0xFFFF) holds everything after it deflated and
// enciphered.
//
// The reader trusts nothing it reads: a field never reads past its record,
// a record's length never runs past the stream, and buffers grow only as
// bytes actually arrive. The reading limits (RecordArchiveLimits.h) bound
// each field (14563 "Invalid TLV record." beyond), the nesting of the
// records read (the same status) and how far a compressed body inflates
// (14570 "The compressed data is damaged." beyond).
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSObject.h"
#include "foundation/records/CSRecordArchiveDocument.h"
#include "foundation/records/RecordArchiveLimits.h"
#include "platform/com/Bstr.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

class CSFileBase;
class CSFileBuffer;
class DeflatingBodyFile;
class CSZFileBufferCompressor;

class CSRecordArchive : public CSObject {
    DECLARE_DYNAMIC(CSRecordArchive)
public:
    static constexpr uint16_t HeaderTag = 0xFFFF;
    // The record that closes a document's records; the header search stops
    // there.
    static constexpr uint16_t EndTag = 101;
    static constexpr uint32_t InitVectorSize = 16;

    class CSRecordInfo : public CSObject {
        DECLARE_DYNAMIC(CSRecordInfo)
    public:
        CSRecordInfo() = default;
        uint32_t position = 0;
        uint16_t lengthSize = 0;
        uint8_t scrambleByte = 0;
        uint16_t stringForm = 0;
        uint32_t length = 0;
    };

    // Owns its entries.
    class CSInfoList : public CSObjectArray {
        DECLARE_DYNAMIC(CSInfoList)
    public:
        CSInfoList() = default;
        ~CSInfoList() override { deleteAll(); }
        CSRecordInfo* entry(int32_t index) const { return static_cast<CSRecordInfo*>(getAt(index)); }
    };

    // Takes ownership of `file`, which may be null and be given later.
    CSRecordArchive(CSFileBase* file, uint16_t defaultVersion, uint16_t optionWord);
    ~CSRecordArchive() override;
    CSRecordArchive(const CSRecordArchive&) = delete;
    CSRecordArchive& operator=(const CSRecordArchive&) = delete;

    // Flushes and puts `file` (or none) under the archive; the archive owns
    // it from now on. The previous file is not deleted: callers detach the
    // files they own with setFile(nullptr).
    [[nodiscard]] uint32_t setFile(CSFileBase* file);
    [[nodiscard]] uint32_t flush();
    [[nodiscard]] uint32_t rewind();
    // In compressed reading, offsets in the inflated body.
    uint32_t getPosition()
    {
        if (readingAhead())
            return m_aheadStart + m_aheadCursor;
        return positionOutsideAhead();
    }
    [[nodiscard]] uint32_t seek(int32_t offset, uint32_t origin);
    void getInitVector(uint8_t* out) const;

    void setDocument(CSRecordArchiveDocument* document) { m_document = document; }
    CSRecordArchiveDocument* getDocument() const { return m_document; }
    void setCloseFileOnDestroy(bool close) { m_closeFileOnDestroy = close ? 1 : 0; }
    uint16_t getDefaultVersion() const { return m_defaultVersion; }
    uint16_t getOptionWord() const { return m_optionWord; }
    void setOptionWord(uint16_t word) { m_optionWord = word; }
    uint16_t getTrailerWord() const { return m_trailerWord; }
    uint16_t getReadStringForm() const { return m_readStringForm; }
    bool isCompressed() const { return m_compressed != 0; }
    void setWriteStringForm(uint16_t form) { m_writeStringForm = form; }
    uint16_t getWriteStringForm() const { return m_writeStringForm; }
    void setAlwaysWriteVersion(bool always) { m_alwaysWriteVersion = always ? 1 : 0; }
    void setScramble(bool scramble) { m_scramble = scramble ? 1 : 0; }
    void setShortLengthsAllowed(bool allowed) { m_shortLengthsAllowed = allowed ? 1 : 0; }

    // Writing.
    [[nodiscard]] uint32_t beginRecord(uint16_t tag, uint16_t version, uint16_t lengthSize);
    [[nodiscard]] uint32_t endRecord();
    [[nodiscard]] uint32_t writeByte(uint8_t value);
    [[nodiscard]] uint32_t writeBool(bool value) { return writeByte(value ? 1 : 0); }
    [[nodiscard]] uint32_t writeChar(int8_t value) { return writeByte(static_cast<uint8_t>(value)); }
    [[nodiscard]] uint32_t writeShort(int16_t value) { return writeWord(static_cast<uint16_t>(value)); }
    [[nodiscard]] uint32_t writeWord(uint16_t value);
    [[nodiscard]] uint32_t writeLong(int32_t value) { return writeDword(static_cast<uint32_t>(value)); }
    [[nodiscard]] uint32_t writeDword(uint32_t value);
    [[nodiscard]] uint32_t writeDouble(double value);
    // Only the low 16 bits count; negative or above 32767 is written as 0.
    [[nodiscard]] uint32_t writePackedWord(int32_t value);
    [[nodiscard]] uint32_t writePackedWord(uint32_t value);
    // Negative or above 0x7FFFFFFF is written as 0.
    [[nodiscard]] uint32_t writePackedLong(int32_t value);
    [[nodiscard]] uint32_t writePackedLong(uint32_t value);
    [[nodiscard]] uint32_t writePackedPair(int32_t x, int32_t y);
    [[nodiscard]] uint32_t writePackedRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Form 1: a count, then the bytes; form 0: the bytes alone. A null
    // pointer is an absent block.
    [[nodiscard]] uint32_t writeBytes(const void* data, uint32_t count);
    [[nodiscard]] uint32_t writeString(const char16_t* text);
    // The header record, after which everything goes to the compressed body,
    // appended to the end of the file. Whether the body is enciphered, and
    // under which key, is settled here from the document. The body is
    // deflated into the file as its outermost records end, so bytes of a
    // record that has ended cannot be written over (14596).
    [[nodiscard]] virtual uint32_t writeHeader();
    // Deflates the rest of the body and ends it.
    [[nodiscard]] uint32_t finishCompressedWrite();

    // Reading.
    [[nodiscard]] uint32_t findRecord(uint16_t tag, uint16_t& version, uint16_t stopTag, uint32_t& length,
        uint32_t* counter = nullptr);
    [[nodiscard]] uint32_t readRecordHeader(uint16_t& tag, uint16_t& version, uint32_t& length,
        uint32_t* counter = nullptr)
    {
        if (readRecordHeaderInPlace(tag, version, length, counter))
            return Status::Ok;
        return readRecordHeaderOutOfLine(tag, version, length, counter);
    }
    uint32_t bytesLeftInRecord()
    {
        const uint32_t consumed = getPosition() - m_recordStart;
        return consumed < m_recordLength ? m_recordLength - consumed : 0;
    }
    [[nodiscard]] uint32_t skipRestOfRecord();
    [[nodiscard]] uint32_t endRecordRead(uint32_t = 0, uint32_t = 0) { return skipRestOfRecord(); }
    [[nodiscard]] uint32_t peekRecordTag(uint16_t tag, bool& found);
    [[nodiscard]] uint32_t isHeaderRecordNext(bool& found) { return peekRecordTag(HeaderTag, found); }

    // The fixed-width readers take their bytes in place when they are read
    // ahead inside the record (inline, a few instructions); any other read
    // goes through readBigEndian.
    [[nodiscard]] uint32_t readByte(uint8_t& value, uint32_t& counter) { return readFixed(value, counter); }
    [[nodiscard]] uint32_t readByte(uint8_t& value) { return readFixed(value); }
    [[nodiscard]] uint32_t readBool(bool& value, uint32_t& counter)
    {
        uint8_t byte = 0;
        const uint32_t status = readFixed(byte, counter);
        if (status == Status::Ok)
            value = byte != 0;
        return status;
    }
    [[nodiscard]] uint32_t readBool(bool& value)
    {
        uint32_t ignored = 0;
        return readBool(value, ignored);
    }
    [[nodiscard]] uint32_t readChar(int8_t& value, uint32_t& counter) { return readFixed(value, counter); }
    [[nodiscard]] uint32_t readChar(int8_t& value) { return readFixed(value); }
    [[nodiscard]] uint32_t readShort(int16_t& value, uint32_t& counter) { return readFixed(value, counter); }
    [[nodiscard]] uint32_t readShort(int16_t& value) { return readFixed(value); }
    [[nodiscard]] uint32_t readWord(uint16_t& value, uint32_t& counter) { return readFixed(value, counter); }
    [[nodiscard]] uint32_t readWord(uint16_t& value) { return readFixed(value); }
    [[nodiscard]] uint32_t readLong(int32_t& value, uint32_t& counter) { return readFixed(value, counter); }
    [[nodiscard]] uint32_t readLong(int32_t& value) { return readFixed(value); }
    [[nodiscard]] uint32_t readDword(uint32_t& value, uint32_t& counter) { return readFixed(value, counter); }
    [[nodiscard]] uint32_t readDword(uint32_t& value) { return readFixed(value); }
    [[nodiscard]] uint32_t readDouble(double& value, uint32_t& counter) { return readFixed(value, counter); }
    [[nodiscard]] uint32_t readDouble(double& value) { return readFixed(value); }
    // A packed word of one byte read ahead inside the record is read in
    // place, any other through readPacked.
    [[nodiscard]] uint32_t readPackedWord(uint16_t& value, uint32_t& counter)
    {
        return readPackedWordOf(value, counter);
    }
    [[nodiscard]] uint32_t readPackedWord(uint16_t& value)
    {
        uint32_t ignored = 0;
        return readPackedWordOf(value, ignored);
    }
    [[nodiscard]] uint32_t readPackedWord(uint32_t& value, uint32_t& counter)
    {
        return readPackedWordOf(value, counter);
    }
    [[nodiscard]] uint32_t readPackedWord(uint32_t& value)
    {
        uint32_t ignored = 0;
        return readPackedWordOf(value, ignored);
    }
    [[nodiscard]] uint32_t readPackedLong(int32_t& value, uint32_t& counter);
    [[nodiscard]] uint32_t readPackedLong(int32_t& value);
    [[nodiscard]] uint32_t readPackedPair(int32_t& x, int32_t& y, uint32_t& counter);
    [[nodiscard]] uint32_t readPackedPair(int32_t& x, int32_t& y);
    [[nodiscard]] uint32_t readPackedRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom,
        uint32_t& counter);
    [[nodiscard]] uint32_t readPackedRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
    // Into the archive's byte buffer, valid until the next read; a count of
    // 0 gives a null pointer. In form 0 `count` bytes are read, in form 1
    // the stored count.
    [[nodiscard]] uint32_t readBytes(const uint8_t*& data, uint32_t& count, uint32_t& counter);
    [[nodiscard]] uint32_t readBytes(const uint8_t*& data, uint32_t& count);
    // Into the archive's UTF-16 buffer, valid until the next read; `length`
    // counts the terminator; null and 0 when absent.
    [[nodiscard]] uint32_t readWideString(const char16_t*& text, uint32_t& length, uint32_t& counter);
    [[nodiscard]] uint32_t readWideString(const char16_t*& text, uint32_t& length);
    // A copy the caller deletes with delete[]; null when absent.
    [[nodiscard]] uint32_t readStringCopy(char16_t*& text, uint32_t& counter);
    [[nodiscard]] uint32_t readStringCopy(char16_t*& text);
    // A BSTR the caller frees; null when absent.
    [[nodiscard]] uint32_t readBSTR(BSTR& text, uint32_t& counter);
    [[nodiscard]] uint32_t readBSTR(BSTR& text);
    // Empty when absent.
    [[nodiscard]] uint32_t readString(CString& text, uint32_t& counter);
    [[nodiscard]] uint32_t readString(CString& text);
    // Passes over a string as readString reads it, with the same checks and
    // statuses, without decoding it; a counted one read ahead inside the
    // record in place.
    [[nodiscard]] uint32_t skipString(uint32_t& counter)
    {
        const uint8_t* bytes = nullptr;
        uint32_t count = 0;
        if (m_readStringForm == 1 && countedStringInPlace(bytes, count)) {
            m_aheadCursor += 4 + count;
            counter += 4 + count;
            return Status::Ok;
        }
        return skipStringOutOfLine(counter);
    }
    [[nodiscard]] uint32_t skipString();
    [[nodiscard]] virtual uint32_t readHeader();
    [[nodiscard]] uint32_t endCompressedRead();

private:
    CSFileBase* sink() const;
    // Compressed reading, where the inflated bytes are read ahead.
    bool readingAhead() const { return m_compressed && m_compressor; }
    uint32_t positionOutsideAhead();
    // Keeps the innermost record's bounds below (m_recordStart on) in step
    // with the read stack, the header flag and the compressed reading.
    void settleFieldRoom();
    // The `count` bytes (1 or more) of a field wholly read ahead and inside
    // the record's room, taken, still scrambled; null, with nothing taken,
    // for any other read (and always outside compressed reading, where
    // nothing is read ahead).
    [[gnu::always_inline]] const uint8_t* takeFieldInPlace(uint32_t count)
    {
        const uint8_t* bytes = fieldInPlace(count);
        if (bytes)
            m_aheadCursor += count;
        return bytes;
    }
    // The same bytes, not taken.
    [[gnu::always_inline]] const uint8_t* fieldInPlace(uint32_t count) const
    {
        const uint32_t cursor = m_aheadCursor;
        if (m_aheadCount - cursor < count || uint64_t{m_aheadStart} + cursor + count - m_fieldStart > m_fieldRoom)
            return nullptr;
        return m_ahead.get() + cursor;
    }
    template <typename T> [[gnu::always_inline]] uint32_t readFixed(T& value, uint32_t& counter)
    {
        const uint8_t* in = takeFieldInPlace(sizeof(T));
        if (!in)
            return readBigEndian(value, counter);
        const uint8_t scramble = m_scrambleState;
        uint64_t bits = 0;
        for (uint32_t i = 0; i < sizeof(T); ++i)
            bits = (bits << 8) | static_cast<uint8_t>(in[i] ^ scramble);
        storeBits(value, bits);
        counter += sizeof(T);
        return Status::Ok;
    }
    template <typename T> [[gnu::always_inline]] uint32_t readFixed(T& value)
    {
        uint32_t ignored = 0;
        return readFixed(value, ignored);
    }
    template <typename T> [[gnu::always_inline]] uint32_t readPackedWordOf(T& value, uint32_t& counter)
    {
        if (const uint8_t* in = fieldInPlace(1)) {
            const auto first = static_cast<uint8_t>(*in ^ m_scrambleState);
            if (!(first & 0x80)) {
                m_aheadCursor += 1;
                value = first;
                counter += 1;
                return Status::Ok;
            }
        }
        return readPacked(value, counter);
    }
    template <typename T> static void storeBits(T& value, uint64_t bits)
    {
        if constexpr (sizeof(T) == 1) {
            value = static_cast<T>(bits);
        } else {
            using Unsigned = std::conditional_t<sizeof(T) == 2, uint16_t,
                std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
            const auto raw = static_cast<Unsigned>(bits);
            std::memcpy(&value, &raw, sizeof(T));
        }
    }
    // readRecordHeader for a header wholly read ahead that opens a record
    // the general path would open without a failure; false, with nothing
    // read, for any other.
    bool readRecordHeaderInPlace(uint16_t& tag, uint16_t& version, uint32_t& length, uint32_t* counter);
    // The fields of a record header, unscrambled.
    struct HeaderFields {
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        uint16_t lengthSize = 0;
        uint8_t flags = 0;
    };
    static HeaderFields decodeHeader(const uint8_t* header, uint16_t defaultVersion);
    // Fills the entry of the record the header opens, and takes on its
    // scramble and string form.
    void openReadEntry(CSRecordInfo& entry, uint32_t position, const HeaderFields& fields);
    [[nodiscard]] uint32_t readRecordHeaderOutOfLine(uint16_t& tag, uint16_t& version, uint32_t& length,
        uint32_t* counter);
    // countedStringAtHand in compressed reading, against the record's room;
    // false outside it, where nothing is read ahead.
    [[gnu::always_inline]] bool countedStringInPlace(const uint8_t*& bytes, uint32_t& count) const
    {
        const uint32_t cursor = m_aheadCursor;
        const uint32_t held = m_aheadCount - cursor;
        if (held < 4)
            return false;
        const uint8_t* in = m_ahead.get() + cursor;
        const uint8_t scramble = m_scrambleState;
        uint32_t stored = 0;
        for (uint32_t i = 0; i < 4; ++i)
            stored = (stored << 8) | static_cast<uint8_t>(in[i] ^ scramble);
        const uint64_t taken = uint64_t{4} + stored;
        if (taken > held || uint64_t{m_aheadStart} + cursor + taken - m_fieldStart > m_fieldRoom
            || stored > GetRecordArchiveLimits().maxFieldLength)
            return false;
        bytes = in + 4;
        count = stored;
        return true;
    }
    [[nodiscard]] uint32_t skipStringOutOfLine(uint32_t& counter);
    // The sink when it is a file buffer with a window whose bytes are the
    // stream's (not in compressed reading), else null.
    CSFileBuffer* windowedSink() const;
    // The stream's bytes from the position that are at hand without a call
    // (the file buffer's window, or in compressed reading the bytes read
    // ahead), with the position; takeHeld moves the position over some of
    // them.
    struct AtHand {
        const uint8_t* bytes;
        uint32_t count;
        uint32_t position;
    };
    AtHand atHand() const;
    const uint8_t* heldBytes(uint32_t& count) const;
    void takeHeld(uint32_t count);
    // Compressed reading: nothing read ahead, the body standing at
    // `position`; fillAhead keeps what is held and reads more after it.
    void restartAhead(uint32_t position);
    [[nodiscard]] uint32_t fillAhead();
    void copyUnscrambled(uint8_t* out, const uint8_t* in, uint32_t count) const;
    // The position of the file buffer written to (or read from in plain
    // reading); there is one.
    uint32_t sinkPosition() const;
    // The owner document's key, else the engine's.
    DocumentKeyBytes documentKey() const;
    [[nodiscard]] uint32_t writeRaw(void* data, uint32_t count);
    [[nodiscard]] uint32_t writeUnscrambled(const void* data, uint32_t count);
    [[nodiscard]] uint32_t readRaw(void* data, uint32_t count);
    // Reads a field inside its record whose bytes are at hand; false, with
    // nothing read, for any other read.
    bool readFieldAtHand(uint8_t* data, uint32_t count);
    // Reads a whole record header that is at hand into `header` (room for
    // the longest) and gives its size; false, with nothing read, when it is
    // not at hand.
    bool readHeaderAtHand(uint8_t* header, uint32_t& size);
    // A terminated, unscrambled string wholly at hand inside its record and
    // within the limits: its bytes in place (not taken) and their count with
    // the terminator; false when it is not.
    bool terminatedStringAtHand(const uint8_t*& bytes, uint32_t& count);
    // A counted string wholly at hand inside its record and within the
    // limits: its bytes in place (not taken, still scrambled) and their
    // count, which the four bytes of the stored count precede; false when
    // it is not.
    bool countedStringAtHand(const uint8_t*& bytes, uint32_t& count) const;
    // Reads a field of `count` bytes into the byte buffer, growing it only
    // as the bytes come.
    [[nodiscard]] uint32_t readIntoByteBuffer(uint32_t count);
    [[nodiscard]] uint32_t ensureByteBuffer(uint32_t capacity);
    [[nodiscard]] uint32_t checkRecordRoom(uint32_t count);
    // In compressed reading, refuses to go past the inflated length the
    // limits allow.
    [[nodiscard]] uint32_t checkInflatedRoom(uint64_t count);
    // Bytes left in the stream after the position; 0xFFFFFFFF when the
    // compressed body does not tell.
    uint32_t bytesLeftInStream();
    [[nodiscard]] uint32_t seekSink(int32_t offset, uint32_t origin, uint32_t& newPosition);
    [[nodiscard]] uint32_t skipBytes(uint32_t count);
    // Pops the innermost read entry without skipping, undoing its scramble.
    void popReadEntry();
    [[nodiscard]] uint32_t pushEntry(CSInfoList& list, uint16_t& depth, CSRecordInfo*& entry);
    // Refuses a field longer than the limits allow.
    [[nodiscard]] uint32_t checkFieldLength(uint32_t count);
    [[nodiscard]] uint32_t readStringBytes(uint32_t& count, uint32_t& counter);
    // A form-0 string: the bytes up to and with its terminator.
    [[nodiscard]] uint32_t readTerminatedBytes(uint32_t& count, uint32_t& counter);
    template <typename T> [[nodiscard]] uint32_t readBigEndian(T& value, uint32_t& counter);
    // A packed word: one byte below 0x80, else two, the high bit dropped.
    template <typename T> [[nodiscard]] uint32_t readPacked(T& value, uint32_t& counter);
    // endRecord without settling the compressed body.
    [[nodiscard]] uint32_t closeRecord();
    void releaseTemporary();

    std::unique_ptr<CSFileBuffer> m_main;
    std::unique_ptr<CSFileBuffer> m_temporaryBuffer;
    CSFileBuffer* m_sink = nullptr;
    std::unique_ptr<CSZFileBufferCompressor> m_compressor;
    uint16_t m_compressed = 0;
    CSInfoList m_writeStack;
    uint16_t m_writeDepth = 0;
    CSInfoList m_readStack;
    uint16_t m_readDepth = 0;
    uint16_t m_closeFileOnDestroy = 0;
    uint16_t m_defaultVersion;
    CSRecordArchiveDocument* m_document = nullptr;
    uint16_t m_readStringForm = 0;
    uint16_t m_writeStringForm = 0;
    uint16_t m_alwaysWriteVersion = 0;
    uint16_t m_scramble = 0;
    uint8_t m_scrambleState = 0;
    uint16_t m_shortLengthsAllowed = 1;
    uint16_t m_inHeader = 0;
    uint16_t m_optionWord;
    std::unique_ptr<uint8_t[]> m_bytes;
    uint32_t m_bytesCapacity = 0;
    std::unique_ptr<char16_t[]> m_text;
    uint32_t m_textCapacity = 0;
    // In compressed reading, inflated bytes read ahead: the position is
    // m_aheadStart + m_aheadCursor, and the body stands at m_aheadStart +
    // m_aheadCount. Outside it all three are 0, so the in-place readers
    // find nothing held there.
    std::unique_ptr<uint8_t[]> m_ahead;
    uint32_t m_aheadStart = 0;
    uint32_t m_aheadCursor = 0;
    uint32_t m_aheadCount = 0;
    // The limit in force when compressed reading began.
    uint64_t m_inflatedLimit = 0;
    // The UTF-8 of the string being written, kept for the next one.
    std::unique_ptr<uint8_t[]> m_encoded;
    uint32_t m_encodedCapacity = 0;
    std::array<uint8_t, InitVectorSize> m_initVector{};
    uint16_t m_trailerWord = 0;
    // The innermost record read: its start and length (0 and 0 outside
    // any); and where a field may be taken in place: the stream positions
    // from m_fieldStart up to m_fieldRoom bytes on (the record's length, cut
    // at the inflated limit), none (0 and 0) while a header is read or
    // outside a record.
    uint32_t m_recordStart = 0;
    uint32_t m_recordLength = 0;
    uint64_t m_fieldStart = 0;
    uint64_t m_fieldRoom = 0;

    CSFileBase* m_file = nullptr;
    // The compressed body being written, under m_temporaryBuffer.
    std::unique_ptr<DeflatingBodyFile> m_body;
};
