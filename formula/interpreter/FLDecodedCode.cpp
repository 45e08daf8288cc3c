#include "formula/interpreter/FLDecodedCode.h"

#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

FLDecodedCode::FLDecodedCode(std::span<const uint8_t> code) : m_bytes(code.begin(), code.end()), m_index(code.size(), nullptr)
{
}

bool FLDecodedCode::holds(std::span<const uint8_t> code) const
{
    return code.size() == m_bytes.size() && std::equal(code.begin(), code.end(), m_bytes.begin());
}

uint32_t FLDecodedCode::decodeAt(uint32_t offset, const FLInstruction*& instruction)
{
    instruction = nullptr;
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
    m_index[offset] = instruction;
    return Status::Ok;
}

std::shared_ptr<FLDecodedCode> FLDecodedCodeCache::find(std::span<const uint8_t> code)
{
    for (const Entry& entry : m_entries) {
        if (entry.data == code.data() && entry.size == code.size() && entry.code->holds(code))
            return entry.code;
    }
    try {
        auto made = std::make_shared<FLDecodedCode>(code);
        Entry entry{code.data(), code.size(), made};
        if (m_entries.size() < Capacity) {
            m_entries.push_back(std::move(entry));
        } else {
            m_entries[m_next] = std::move(entry);
            m_next = (m_next + 1) % Capacity;
        }
        return made;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
