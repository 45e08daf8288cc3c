/*
 * Keeps a record as packed bytes plus a map, ordered by offset, of what its reference fields point
 * to, and writes both into an object table. The byte fields hold no handles here; publishing
 * places the record's block first, then what each reference reaches, and puts the resulting
 * handles into the table's copy. Setters either rewrite a text or raw block in place, noted for a
 * partial republish, or add, remove or replace a reference, which calls reshaped and makes the
 * next republish write every block. Republishing tries the cheap path first and depends on blocks
 * keeping the order in which they were placed.
 */
#include "export/records/ExportRecord.h"

// Checks at compile time that every record layout is packed.
#include "engines/exportlibs/ExportReportRecordLayouts.h"

#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string_view>

ExportRecord::ExportRecord(uint32_t size) : m_bytes(size, 0)
{
    // The first two bytes of a record hold its own size.
    exportlibs::WriteField(m_bytes.data(), size, 0, 2, size);
}

ExportRecord::~ExportRecord()
{
    // Shared records are only counted, so each use held here has to be given back by hand.
    for (auto& [offset, reference] : m_references)
        drop(reference);
}

uint32_t ExportRecord::get(uint32_t offset, uint32_t width) const
{
    return exportlibs::ReadField(m_bytes.data(), size(), offset, width);
}

void ExportRecord::set(uint32_t offset, uint32_t width, uint32_t value)
{
    // Writing the value already there counts as no change, so the mark still stands and a
    // republish can leave the record's block alone.
    if (get(offset, width) == value)
        return;
    exportlibs::WriteField(m_bytes.data(), size(), offset, width, value);
    m_bytesChanged = true;
    ++m_changes;
}

// The value is cut to 16 bits before it is widened: 0xFFFF is stored as 0xFFFFFFFF, and 0x18000
// loses its upper part and is stored as 0xFFFF8000.
void ExportRecord::setSigned16(uint32_t offset, int32_t value)
{
    set(offset, 4, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value))));
}

// Gives back every use held and resets the kind flags, whatever the reference was. The caller
// still has to erase the entry or discard the map.
void ExportRecord::drop(Reference& reference)
{
    ExportSharedRecord::release(reference.shared);
    reference.shared = nullptr;
    reference.owned.reset();
    reference.array.clear();
    for (ExportSharedRecord* shared : reference.sharedArray)
        ExportSharedRecord::release(shared);
    reference.sharedArray.clear();
    reference.isArray = false;
    reference.text.clear();
    reference.isText = false;
    reference.block.clear();
    reference.isBlock = false;
}

void ExportRecord::clearReference(uint32_t offset)
{
    if (const auto found = m_references.find(offset); found != m_references.end()) {
        drop(found->second);
        m_references.erase(found);
        // Called only when something was removed; the cached text pointer and the rewritten list
        // might still name the erased entry.
        reshaped();
    }
}

// Takes one of three ways: a text over a text is rewritten in place, null clears the field, and
// anything else replaces the field with a new entry.
uint32_t ExportRecord::setText(uint32_t offset, const char16_t* text)
{
    // A text in place of a text keeps its entry and its storage: records
    // refilled for every value do not allocate again.
    if (Reference* same = text ? textReference(offset) : nullptr) {
        // Measured once for the comparison and the copy.
        const std::u16string_view given(text);
        if (same->text == given)
            return Status::Ok;
        try {
            same->text = given;
            rewritten(*same);
            ++m_changes;
        } catch (const std::bad_alloc&) {
            // The entry is erased rather than left with an uncertain text, and reshaped then
            // forgets the pointers to it.
            m_references.erase(offset);
            reshaped();
            return XR_NO_MEMORY;
        }
        return Status::Ok;
    }
    // Whatever else the field held must go first: publishing tests isText before the other kinds,
    // so an entry has to be of one kind only.
    clearReference(offset);
    if (!text)
        return Status::Ok;
    // Needed although clearReference may have done it already, because a field that was empty
    // reports nothing there and the new entry changes the block order.
    reshaped();
    try {
        Reference& reference = m_references[offset];
        reference.isText = true;
        reference.text = text;
    } catch (const std::bad_alloc&) {
        m_references.erase(offset);
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

ExportRecord::Reference* ExportRecord::findTextReference(uint32_t offset)
{
    const auto found = m_references.find(offset);
    if (found == m_references.end() || !found->second.isText)
        return nullptr;
    // The pointer can be kept because map entries do not move when others are inserted; reshaped
    // forgets it when references come or go.
    m_lastText = {offset, &found->second};
    return &found->second;
}

uint32_t ExportRecord::setText(uint32_t offset, const CString& text)
{
    return setText(offset, text.GetString());
}

uint32_t ExportRecord::exchangeText(uint32_t offset, std::u16string& text)
{
    Reference* same = textReference(offset);
    // The string's units looked at four at a time: a zero unit is zero in
    // either byte order.
    const auto units = static_cast<uint32_t>(text.size());
    // Comparing the narrowed count with the real size turns away a text too long for 32 bits. A
    // terminator inside also leads to the copy, which stops there.
    if (!same || units != text.size()
        || exportlibs::WideUnitsBeforeTerminator(reinterpret_cast<const uint8_t*>(text.data()), units) != units)
        return setText(offset, text.c_str());
    // Texts of one length are seldom equal: the length tells most apart.
    if (same->text.size() == text.size() && same->text == text)
        return Status::Ok;
    // The swap allocates nothing and leaves the caller the old storage to fill with the next
    // value.
    same->text.swap(text);
    rewritten(*same);
    ++m_changes;
    return Status::Ok;
}

uint32_t ExportRecord::setBytes(uint32_t offset, const uint8_t* bytes, size_t count)
{
    // As with texts, a block in place of a block keeps its entry.
    if (const auto found = m_references.find(offset);
        bytes && count > 0 && found != m_references.end() && found->second.isBlock) {
        // Equal content returns early and keeps the published block current; different content
        // reuses the vector's capacity where it suffices.
        std::vector<uint8_t>& block = found->second.block;
        if (block.size() == count && std::equal(block.begin(), block.end(), bytes))
            return Status::Ok;
        try {
            block.assign(bytes, bytes + count);
            rewritten(found->second);
            ++m_changes;
        } catch (const std::bad_alloc&) {
            m_references.erase(found);
            reshaped();
            return XR_NO_MEMORY;
        }
        return Status::Ok;
    }
    clearReference(offset);
    if (!bytes || count == 0)
        return Status::Ok;
    reshaped();
    try {
        Reference& reference = m_references[offset];
        reference.isBlock = true;
        reference.block.assign(bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        m_references.erase(offset);
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

const std::vector<uint8_t>* ExportRecord::getBytes(uint32_t offset) const
{
    const auto found = m_references.find(offset);
    return found != m_references.end() && found->second.isBlock ? &found->second.block : nullptr;
}

// The pointer is into the record itself, so it lasts only until the field is cleared or replaced,
// and its content changes when the text is rewritten.
const std::u16string* ExportRecord::getText(uint32_t offset) const
{
    const auto found = m_references.find(offset);
    return found != m_references.end() && found->second.isText ? &found->second.text : nullptr;
}

uint32_t ExportRecord::setRecord(uint32_t offset, std::unique_ptr<ExportRecord> record)
{
    clearReference(offset);
    if (!record)
        return Status::Ok;
    reshaped();
    try {
        m_references[offset].owned = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t ExportRecord::setShared(uint32_t offset, ExportSharedRecord* record)
{
    clearReference(offset);
    if (!record)
        return Status::Ok;
    reshaped();
    try {
        m_references[offset].shared = record;
    } catch (const std::bad_alloc&) {
        ExportSharedRecord::release(record);
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t ExportRecord::setRecordArray(uint32_t offset, std::vector<std::unique_ptr<ExportRecord>> records)
{
    clearReference(offset);
    if (records.empty())
        return Status::Ok;
    reshaped();
    try {
        Reference& reference = m_references[offset];
        reference.isArray = true;
        reference.array = std::move(records);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t ExportRecord::setSharedArray(uint32_t offset, std::vector<ExportSharedRecord*> records)
{
    clearReference(offset);
    if (records.empty())
        return Status::Ok;
    reshaped();
    try {
        Reference& reference = m_references[offset];
        reference.isArray = true;
        reference.sharedArray = std::move(records);
    } catch (const std::bad_alloc&) {
        // Reached when the map entry cannot be made, which is before the move, so the list still
        // holds every use to be given back.
        for (ExportSharedRecord* shared : records)
            ExportSharedRecord::release(shared);
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Both array setters raise the same flag, so a field filled by setSharedArray gives an empty list
// here, not null; getSharedArray mirrors this.
const std::vector<std::unique_ptr<ExportRecord>>* ExportRecord::getRecordArray(uint32_t offset) const
{
    const auto found = m_references.find(offset);
    return found != m_references.end() && found->second.isArray ? &found->second.array : nullptr;
}

const std::vector<ExportSharedRecord*>* ExportRecord::getSharedArray(uint32_t offset) const
{
    const auto found = m_references.find(offset);
    return found != m_references.end() && found->second.isArray ? &found->second.sharedArray : nullptr;
}

ExportRecord* ExportRecord::getRecord(uint32_t offset) const
{
    const auto found = m_references.find(offset);
    if (found == m_references.end())
        return nullptr;
    if (found->second.owned)
        return found->second.owned.get();
    // A text, raw block or array field has no single record, so it ends here with null.
    return found->second.shared;
}

namespace {

// A block of the table holding `count` bytes: the next of `reuse`
// (rewritten in its own storage) while there is one, else a new one.
uint32_t placeBlock(exportlibs::TableBuilder& table, const uint8_t* bytes, size_t count, std::vector<uint32_t>* reuse,
    size_t& used)
{
    // With a reuse list the n-th block placed always takes the n-th handle, so callers must place
    // blocks in the same order each time.
    if (reuse && used < reuse->size()) {
        const uint32_t handle = (*reuse)[used++];
        table.assign(handle, bytes, count);
        return handle;
    }
    const uint32_t handle = table.addBytes(std::vector<uint8_t>(bytes, bytes + count));
    if (reuse) {
        // The new handle joins the list, so the next round finds it at this position.
        reuse->push_back(handle);
        ++used;
    }
    return handle;
}

uint32_t placeBlock(
    exportlibs::TableBuilder& table, const std::vector<uint8_t>& bytes, std::vector<uint32_t>* reuse, size_t& used)
{
    return placeBlock(table, bytes.data(), bytes.size(), reuse, used);
}

// The text as a zero-terminated little-endian UTF-16 block, handed to
// `place` as its bytes and their count.
template <typename Place>
uint32_t withTextBlock(const std::u16string& text, Place place)
{
    // Two bytes a unit, terminator included: "AB" takes 6 bytes, 41 00 42 00 00 00, and an empty
    // text takes 2.
    const size_t count = 2 * (text.size() + 1);
    if constexpr (std::endian::native == std::endian::little) {
        // The string's own units and terminator are already that block.
        return place(reinterpret_cast<const uint8_t*>(text.c_str()), count);
    }
    // The buffer keeps its capacity between calls, but its content holds only until the next text
    // on this thread, so place must finish with the bytes before returning.
    thread_local std::vector<uint8_t> bytes;
    bytes.resize(count);
    size_t at = 0;
    for (char16_t unit : text) {
        bytes[at++] = static_cast<uint8_t>(unit);
        bytes[at++] = static_cast<uint8_t>(unit >> 8);
    }
    bytes[at++] = 0;
    bytes[at] = 0;
    return place(bytes.data(), count);
}

uint32_t placeText(exportlibs::TableBuilder& table, const std::u16string& text, std::vector<uint32_t>* reuse,
    size_t& used)
{
    return withTextBlock(text,
        [&](const uint8_t* bytes, size_t count) { return placeBlock(table, bytes, count, reuse, used); });
}

} // namespace

uint32_t ExportRecord::publish(exportlibs::TableBuilder& table, ExportPublishedHandles& handles) const
{
    size_t used = 0;
    return publishInto(table, handles, nullptr, used);
}

uint32_t ExportRecord::republishWhole(exportlibs::TableBuilder& table, std::vector<uint32_t>& blocks) const
{
    size_t used = 0;
    if (const uint32_t handle = republishBytes(table, blocks, used)) {
        // Taken after the last write, so the record's own writes do not later look like someone
        // else's. With texts at offsets 8 and 20, used is 3: the record is block 0, the texts
        // blocks 1 and 2.
        m_published = {table.serial(), table.writes(), &blocks, used};
        m_bytesChanged = false;
        // The blocks are in the order republishBytes placed them: the
        // record, then its references by offset.
        size_t place = 1;
        for (const auto& entry : m_references) {
            entry.second.changed = false;
            entry.second.place = place++;
        }
        m_rewritten.clear();
        return handle;
    }
    // A record that reaches other records is not remembered as published, since a change inside
    // one of those would not show in this record's own state.
    m_published = {};
    // Both ways place the blocks in the same order, so this one writes
    // again over what the first began.
    used = 0;
    // The handles are fresh for each call: a shared record reached twice is written once in this
    // round, and again in the next.
    ExportPublishedHandles handles;
    return publishInto(table, handles, &blocks, used);
}

uint32_t ExportRecord::republishBytes(
    exportlibs::TableBuilder& table, std::vector<uint32_t>& blocks, size_t& used) const
{
    // Texts and raw blocks are reached once each, so no handles need
    // keeping.
    const uint32_t handle = placeBlock(table, m_bytes, &blocks, used);
    // A text or raw block cannot lead further, so one pass is enough. Any other reference ends it
    // with 0, and republishWhole starts over.
    for (const auto& [offset, reference] : m_references) {
        uint32_t target = 0;
        if (reference.isText)
            target = placeText(table, reference.text, &blocks, used);
        else if (reference.isBlock)
            target = placeBlock(table, reference.block, &blocks, used);
        else
            return 0;
        table.set(handle, offset, 4, target);
    }
    return handle;
}

uint32_t ExportRecord::republishText(
    exportlibs::TableBuilder& table, const std::vector<uint32_t>& blocks, uint32_t offset, std::u16string& text)
{
    // Other pending changes would need more blocks written than the one for this text, so the
    // caller has to use the full republish then.
    if (m_bytesChanged || !m_rewritten.empty() || !standsIn(table, blocks))
        return 0;
    Reference* same = textReference(offset);
    const auto units = static_cast<uint32_t>(text.size());
    if (!same || units != text.size()
        || exportlibs::WideUnitsBeforeTerminator(reinterpret_cast<const uint8_t*>(text.data()), units) != units)
        return 0;
    // The block first: when it cannot grow, the record is left as it was.
    const uint32_t block = blocks[same->place];
    (void)withTextBlock(text, [&](const uint8_t* bytes, size_t count) {
        table.assign(block, bytes, count);
        return block;
    });
    same->text.swap(text);
    // The text is not added to the rewritten list, as its block already holds it, but the change
    // still has to show against the mark.
    ++m_changes;
    m_published.writes = table.writes();
    return blocks[0];
}

uint32_t ExportRecord::republishChanges(exportlibs::TableBuilder& table, const std::vector<uint32_t>& blocks) const
{
    // A count of 0 in the remembered state, or a foreign write to one of the blocks, fails this
    // test and leads to republishWhole.
    if (!standsIn(table, blocks))
        return 0;
    if (m_bytesChanged) {
        table.assign(blocks[0], m_bytes.data(), m_bytes.size());
        // A rewritten record lost the handles its references put in it.
        for (const auto& [offset, reference] : m_references)
            table.set(blocks[0], offset, 4, blocks[reference.place]);
        m_bytesChanged = false;
    }
    for (const Reference* rewrittenReference : m_rewritten) {
        const Reference& reference = *rewrittenReference;
        const uint32_t block = blocks[reference.place];
        if (reference.isText) {
            (void)withTextBlock(reference.text, [&](const uint8_t* bytes, size_t count) {
                table.assign(block, bytes, count);
                return block;
            });
        } else {
            table.assign(block, reference.block.data(), reference.block.size());
        }
        reference.changed = false;
    }
    m_rewritten.clear();
    // Moves the reference point past the writes just made; otherwise the next call would take them
    // for foreign ones and rewrite everything.
    m_published.writes = table.writes();
    return blocks[0];
}

uint32_t ExportRecord::publishInto(exportlibs::TableBuilder& table, ExportPublishedHandles& handles,
    std::vector<uint32_t>* reuse, size_t& used) const
{
    if (const auto known = handles.find(this); known != handles.end())
        return known->second;
    const uint32_t handle = placeBlock(table, m_bytes, reuse, used);
    // Noted before the references are walked, so that a record reached again further down gets
    // this handle instead of a second block.
    handles[this] = handle;
    for (const auto& [offset, reference] : m_references) {
        uint32_t target = 0;
        if (reference.isText) {
            target = placeText(table, reference.text, reuse, used);
        } else if (reference.isBlock) {
            target = placeBlock(table, reference.block, reuse, used);
        } else if (reference.isArray) {
            std::vector<uint32_t> members;
            for (const auto& record : reference.array)
                members.push_back(record ? record->publishInto(table, handles, reuse, used) : 0);
            for (const ExportSharedRecord* shared : reference.sharedArray)
                members.push_back(shared ? shared->publishInto(table, handles, reuse, used) : 0);
            // An array becomes a block of 4-byte handles in order, owned records before shared
            // ones: three members take 12 bytes, at 0, 4 and 8.
            std::vector<uint8_t> bytes(4 * members.size(), 0);
            for (size_t i = 0; i < members.size(); ++i)
                exportlibs::WriteField(bytes.data(), static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(4 * i),
                    4, members[i]);
            if (bytes.empty())
                bytes.push_back(0);
            target = placeBlock(table, bytes, reuse, used);
        } else if (const ExportRecord* record = reference.owned ? reference.owned.get() : reference.shared) {
            target = record->publishInto(table, handles, reuse, used);
        }
        table.set(handle, offset, 4, target);
    }
    return handle;
}

void ExportSharedRecord::release(ExportSharedRecord* record)
{
    if (!record)
        return;
    // A count of 0, a record nobody has added a use to yet, is deleted just like a count of 1;
    // from 2 it drops to 1.
    if (record->m_uses <= 1) {
        delete record;
        return;
    }
    --record->m_uses;
}
