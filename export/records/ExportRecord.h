#pragma once
// A record being built for a format library: its public bytes, and for
// each reference field what it refers to: a text it owns, a record it owns
// or a shared record it holds one use of. Publishing writes the record and
// everything it reaches into an object table, a shared record once however
// many records refer to it.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CSObject;
class CString;
class ExportSharedRecord;

// The low 16 bits of a twips value, as 16-bit record fields hold it.
inline uint32_t Low16(int32_t value)
{
    return static_cast<uint32_t>(value) & 0xFFFF;
}

// The handle each record got in one table.
using ExportPublishedHandles = std::map<const void*, uint32_t>;

class ExportRecord {
public:
    // `size` public bytes, zero but the size word.
    explicit ExportRecord(uint32_t size);
    // Frees the texts and owned records, releases the shared ones.
    virtual ~ExportRecord();
    ExportRecord(const ExportRecord&) = delete;
    ExportRecord& operator=(const ExportRecord&) = delete;

    uint32_t size() const { return static_cast<uint32_t>(m_bytes.size()); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    uint32_t get(uint32_t offset, uint32_t width) const;
    void set(uint32_t offset, uint32_t width, uint32_t value);
    // A 16-bit option, sign-extended into a 32-bit field.
    void setSigned16(uint32_t offset, int32_t value);

    // A copy of the text at a reference field; null clears it. 0, or 2
    // when memory runs out (the field is then cleared).
    [[nodiscard]] uint32_t setText(uint32_t offset, const char16_t* text);
    [[nodiscard]] uint32_t setText(uint32_t offset, const CString& text);
    // The same for `text` in place of a text already at `offset`, taken by
    // exchanging storage instead of by a copy: `text` is left holding the
    // text the field held before, or its own when the two were equal. A
    // text with a terminator inside, or a field holding none yet, is
    // copied up to the terminator as setText does and `text` is left as
    // it is.
    [[nodiscard]] uint32_t exchangeText(uint32_t offset, std::u16string& text);
    // A copy of a raw block (a printer's settings) at a reference field; an
    // empty block clears it. 0, or 2 when memory runs out.
    [[nodiscard]] uint32_t setBytes(uint32_t offset, const uint8_t* bytes, size_t count);
    const std::vector<uint8_t>* getBytes(uint32_t offset) const;
    // The text of a reference field, null when it has none.
    const std::u16string* getText(uint32_t offset) const;
    // Owns `record` (null clears the field). 0, or 2 when memory runs out
    // (the record is then deleted).
    [[nodiscard]] uint32_t setRecord(uint32_t offset, std::unique_ptr<ExportRecord> record);
    // Keeps the use of `record` that the caller hands over (released when
    // memory runs out: 2).
    [[nodiscard]] uint32_t setShared(uint32_t offset, ExportSharedRecord* record);
    // Owns an array of records at a reference field (an empty one clears
    // it; a null entry is published as handle 0): 0, or 2 when memory runs
    // out.
    [[nodiscard]] uint32_t setRecordArray(uint32_t offset, std::vector<std::unique_ptr<ExportRecord>> records);
    // Keeps an array of shared records, one use of each handed over (all
    // released when memory runs out: 2).
    [[nodiscard]] uint32_t setSharedArray(uint32_t offset, std::vector<ExportSharedRecord*> records);
    // The records of an array field, null for none.
    const std::vector<std::unique_ptr<ExportRecord>>* getRecordArray(uint32_t offset) const;
    const std::vector<ExportSharedRecord*>* getSharedArray(uint32_t offset) const;
    // The record of a reference field, owned or shared; null for none.
    ExportRecord* getRecord(uint32_t offset) const;
    void clearReference(uint32_t offset);

    // This record's handle in `table`, adding it and what it reaches when
    // `handles` does not hold it yet.
    uint32_t publish(exportlibs::TableBuilder& table, ExportPublishedHandles& handles) const;
    // The record and what it reaches written again into the blocks of
    // `blocks` in order, more added when it holds too few: a record handed
    // out anew for every value takes the same blocks each time. Its handle.
    uint32_t republish(exportlibs::TableBuilder& table, std::vector<uint32_t>& blocks) const
    {
        // Most records are handed out again into the blocks they left.
        if (const uint32_t handle = republishChanges(table, blocks))
            return handle;
        return republishWhole(table, blocks);
    }

    // exchangeText of `text` at `offset` and republish into `blocks` in one
    // step, for a record that stands in them as it was last republished
    // there with nothing else of it changed since: only the text's block is
    // written, a copy of the text. Its handle; 0 when that does not hold or
    // the text has a terminator inside, and nothing is done then.
    uint32_t republishText(
        exportlibs::TableBuilder& table, const std::vector<uint32_t>& blocks, uint32_t offset, std::u16string& text);

    // The model object the record describes (a section, an area, a report
    // object), by which the job's services find it again when a library
    // hands the record back; not owned.
    const CSObject* subject() const { return m_subject; }
    void setSubject(const CSObject* subject) { m_subject = subject; }

    // One mark of what the record holds for the code that fills it: after
    // mark(), isUnchangedSinceMark() tells whether nothing was written to
    // the record since (a number, a text or a reference changed). False
    // before the first mark.
    void mark() { m_marked = m_changes; }
    bool isUnchangedSinceMark() const { return m_marked == m_changes; }

private:
    struct Reference {
        // Rewritten since the record was last republished.
        mutable bool changed = true;
        // Where its block is among the blocks the record was last
        // republished into.
        mutable size_t place = 0;
        bool isText = false;
        std::u16string text;
        bool isBlock = false;
        std::vector<uint8_t> block;
        std::unique_ptr<ExportRecord> owned;
        ExportSharedRecord* shared = nullptr;
        bool isArray = false;
        std::vector<std::unique_ptr<ExportRecord>> array;
        std::vector<ExportSharedRecord*> sharedArray;
    };
    void drop(Reference& reference);
    // A text or block rewritten in place; the caller counts the change.
    void rewritten(Reference& reference)
    {
        if (reference.changed)
            return;
        m_rewritten.push_back(&reference);
        reference.changed = true;
    }
    // A reference added, removed or made another kind: the next republish
    // writes every block again.
    void reshaped()
    {
        m_published = {};
        m_rewritten.clear();
        m_lastText = {};
        ++m_changes;
    }
    // The text reference at `offset`, null when there is none there.
    Reference* textReference(uint32_t offset)
    {
        if (m_lastText.reference && m_lastText.offset == offset)
            return m_lastText.reference;
        return findTextReference(offset);
    }
    Reference* findTextReference(uint32_t offset);
    // republish of a record whose references are all texts or raw
    // blocks; 0 as soon as one refers to a record.
    uint32_t republishBytes(exportlibs::TableBuilder& table, std::vector<uint32_t>& blocks, size_t& used) const;
    // republish into blocks that still hold this record as it was last
    // republished there: only what changed is written; 0 when they do not.
    uint32_t republishChanges(exportlibs::TableBuilder& table, const std::vector<uint32_t>& blocks) const;
    // Whether `blocks` still hold the record as it was last republished
    // there.
    bool standsIn(const exportlibs::TableBuilder& table, const std::vector<uint32_t>& blocks) const
    {
        if (m_published.blocks != &blocks || m_published.table != table.serial() || blocks.size() < m_published.used
            || m_published.used != 1 + m_references.size())
            return false;
        // A table that took no write at all since needs no look at each
        // block: a value handed out after the one before finds it so.
        return table.writes() == m_published.writes
            || table.isUnwrittenSince(blocks, m_published.used, m_published.writes);
    }
    // republish that writes every block.
    uint32_t republishWhole(exportlibs::TableBuilder& table, std::vector<uint32_t>& blocks) const;
    // Places each block (a new one, or one of `reuse` in turn).
    uint32_t publishInto(exportlibs::TableBuilder& table, ExportPublishedHandles& handles,
        std::vector<uint32_t>* reuse, size_t& used) const;

    // Where the record was last republished and how far that table had
    // been written then.
    struct Published {
        uint64_t table = 0;
        uint64_t writes = 0;
        const std::vector<uint32_t>* blocks = nullptr;
        size_t used = 0;
    };

    std::vector<uint8_t> m_bytes;
    mutable bool m_bytesChanged = true;
    mutable Published m_published;
    std::map<uint32_t, Reference> m_references;
    // While m_published holds, the references rewritten since, each once:
    // a republish writes only their blocks instead of walking them all.
    mutable std::vector<const Reference*> m_rewritten;
    // The text reference last found, until references come or go: a
    // record refilled for every value sets the same text each time.
    struct FoundText {
        uint32_t offset = 0;
        Reference* reference = nullptr;
    };
    FoundText m_lastText;
    const CSObject* m_subject = nullptr;
    // Writes that changed the record, and their count at the last mark.
    uint64_t m_changes = 0;
    uint64_t m_marked = ~uint64_t{0};
};

// A record shared by use count: whoever obtains it holds one use.
class ExportSharedRecord : public ExportRecord {
public:
    using ExportRecord::ExportRecord;
    uint32_t useCount() const { return m_uses; }
    void addUse() { ++m_uses; }
    // Drops one use; the last deletes the record. Null does nothing.
    static void release(ExportSharedRecord* record);

private:
    uint32_t m_uses = 0;
};
