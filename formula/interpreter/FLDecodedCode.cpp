/*
 * Decodes code on demand by byte offset and finds the decoded forms of recently run code again.
 * Each form keeps one table of plain instructions and one of what runs at an offset, which is the
 * fused instruction where one can be made. The cache searches its entries by serial or by code;
 * when the search by code finds none, it makes a form, which at full capacity takes the place of
 * one that is not running.
 */
#include "formula/interpreter/FLDecodedCode.h"

#include "foundation/errors/StatusCodes.h"

#include <new>

FLDecodedCode::FLDecodedCode(std::span<const uint8_t> code, bool fusing)
    : m_bytes(code.begin(), code.end()), m_plain(code.size(), nullptr), m_run(code.size(), nullptr), m_fusing(fusing)
{
}

uint32_t FLDecodedCode::decodeAt(uint32_t offset, const FLInstruction*& instruction)
{
    instruction = nullptr;
    // An offset at or past the end gives Ok with no instruction, so a caller has to look at both.
    if (offset >= m_bytes.size())
        return Status::Ok;
    FLInstructionDecoder decoder(m_bytes);
    decoder.setPosition(offset);
    try {
        FLInstruction decoded;
        if (const uint32_t status = decoder.decode(decoded))
            return status;
        m_instructions.push_back(std::move(decoded));
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
    instruction = &m_instructions.back();
    // Recorded after a successful decode, so an offset that failed is decoded anew on the next
    // request.
    m_plain[offset] = instruction;
    return Status::Ok;
}

const FLInstruction* FLDecodedCode::plainAt(uint32_t offset)
{
    const FLInstruction* instruction = nullptr;
    if (offset >= m_bytes.size() || instructionAt(offset, instruction) != Status::Ok)
        return nullptr;
    return instruction;
}

uint32_t FLDecodedCode::runInstructionAt(uint32_t offset, const FLInstruction*& instruction)
{
    if (offset < m_run.size() && m_run[offset]) {
        instruction = m_run[offset];
        return Status::Ok;
    }
    if (const uint32_t status = instructionAt(offset, instruction); status || !instruction)
        return status;
    try {
        FLFusedInstruction fused;
        // A run whose later parts do not decode (or run out of memory) is
        // left plain: the loop reports that failure when it gets there.
        if (m_fusing && FuseInstructions(*instruction, [this](uint32_t at) { return plainAt(at); }, fused)) {
            m_fused.push_back(fused);
            instruction = &m_fused.back();
        }
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
    // A plain instruction is recorded too, so a finished attempt at fusing is not repeated for the
    // offset.
    m_run[offset] = instruction;
    return Status::Ok;
}

bool FLDecodedCodeCache::findOtherBySerial(uint64_t serial, Hold& held, bool& namesVariables)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (takeBySerial(i, serial, held, namesVariables))
            return true;
    }
    return false;
}

bool FLDecodedCodeCache::findOther(std::span<const uint8_t> code, uint64_t serial, Hold& held)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        // The address and size come first as a cheap filter; the bytes decide, since the memory
        // there may hold other code by now.
        if (entry.data == code.data() && entry.size == code.size() && entry.code->holds(code)) {
            foundFor(entry, serial);
            m_last = i;
            hold(*entry.code, held);
            return true;
        }
    }
    try {
        // Made before any entry is replaced, so running out of memory here leaves the cached forms
        // as they were.
        Entry made{code.data(), code.size(), std::make_unique<FLDecodedCode>(code, m_fusing)};
        foundFor(made, serial);
        // The next form that no run holds makes room; when every one is
        // held (runs nested that deep) the cache grows past its capacity.
        for (size_t tried = 0; m_entries.size() >= Capacity && tried < m_entries.size(); ++tried) {
            Entry& candidate = m_entries[m_next];
            m_next = (m_next + 1) % m_entries.size();
            if (!candidate.code->isRunning()) {
                m_last = static_cast<size_t>(&candidate - m_entries.data());
                // Frees the old form with all its instructions, hence the isRunning test before
                // it.
                candidate = std::move(made);
                hold(*candidate.code, held);
                return true;
            }
        }
        // Growing may move the entries but not the forms, which sit behind unique pointers, so
        // existing holds stay good.
        m_entries.push_back(std::move(made));
        m_last = m_entries.size() - 1;
        hold(*m_entries.back().code, held);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
