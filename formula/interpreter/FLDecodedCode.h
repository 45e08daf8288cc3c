#pragma once
// A code block's instructions, each decoded the first time the program
// counter reaches its offset and kept for every later visit, so a loop or
// a formula evaluated for every record decodes once. Decoding from any
// offset (a jump into the middle of an instruction included) reads exactly
// what FLInstructionDecoder reads there. What the run loop runs at an
// offset is the fused instruction that starts there (FLFusedInstruction.h),
// or the plain one where none does.
#include "formula/code/FLInstructionDecoder.h"
#include "formula/interpreter/FLFusedInstruction.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <vector>

class FLDecodedCode {
public:
    // Copies the bytes: the block may go while the decoded form is kept.
    // Without `fusing`, only plain instructions run.
    explicit FLDecodedCode(std::span<const uint8_t> code, bool fusing = true);

    uint32_t getLength() const { return static_cast<uint32_t>(m_bytes.size()); }
    // Whether `code` holds the same bytes.
    bool holds(std::span<const uint8_t> code) const
    {
        return code.size() == m_bytes.size() && std::memcmp(code.data(), m_bytes.data(), code.size()) == 0;
    }
    // The plain instruction at `offset` (below the length); 29331 (not
    // recorded) when none decodes there, 14594 without memory.
    [[nodiscard]] uint32_t instructionAt(uint32_t offset, const FLInstruction*& instruction)
    {
        if (offset < m_plain.size() && m_plain[offset]) {
            instruction = m_plain[offset];
            return Status::Ok;
        }
        return decodeAt(offset, instruction);
    }
    // What the run loop runs at `offset`: the fused instruction starting
    // there, else the plain one; the errors of instructionAt.
    [[nodiscard]] uint32_t runInstructionAt(uint32_t offset, const FLInstruction*& instruction);

    // Per offset below the length, what runs there (runInstructionAt),
    // none where nothing is decoded yet. The table never moves: the run
    // loop keeps its address while instructions run, and every visit after
    // the first reads it, the interpreter's hottest step.
    const FLInstruction* const* getRunIndex() const { return m_run.data(); }

    // Runs in progress on these instructions (FLDecodedCodeCache::Hold).
    void beginRun() { ++m_runs; }
    void endRun() { --m_runs; }
    bool isRunning() const { return m_runs > 0; }

private:
    [[nodiscard]] uint32_t decodeAt(uint32_t offset, const FLInstruction*& instruction);

    // The plain instruction at `offset`, none where none decodes.
    const FLInstruction* plainAt(uint32_t offset);

    std::vector<uint8_t> m_bytes;
    // Per byte offset, its plain instruction and what runs there; none
    // before decoding.
    std::vector<const FLInstruction*> m_plain;
    std::vector<const FLInstruction*> m_run;
    // Deques keep the instructions where they are as more are decoded.
    std::deque<FLInstruction> m_instructions;
    std::deque<FLFusedInstruction> m_fused;
    bool m_fusing;
    uint32_t m_runs = 0;
};

// The decoded forms of the last few code blocks run, found by their bytes.
// A form stays while a run uses it: a nested run that fills the cache up
// replaces only forms that no run holds. The holds are counted without
// atomics, as an evaluator serves one thread.
class FLDecodedCodeCache {
public:
    static constexpr size_t Capacity = 64;

    // Holds the form of a run and lets it go at the end of the run.
    class Hold {
    public:
        Hold() = default;
        ~Hold()
        {
            if (m_code)
                m_code->endRun();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        FLDecodedCode* get() const { return m_code; }

    private:
        friend class FLDecodedCodeCache;
        FLDecodedCode* m_code = nullptr;
    };

    // Holds the decoded form of `code` in `held`, made when none holds the
    // same bytes; false without memory. `serial` is the code's serial
    // (FLRunnableFormula::getCodeSerial), 0 for none.
    [[nodiscard]] bool find(std::span<const uint8_t> code, uint64_t serial, Hold& held)
    {
        // A formula evaluated for every record finds its form where it was
        // found the last time, without a call, and by its serial without
        // comparing its bytes.
        if (m_last < m_entries.size()) {
            Entry& entry = m_entries[m_last];
            if (entry.data == code.data() && entry.size == code.size() &&
                ((serial != 0 && entry.serial == serial) || entry.code->holds(code))) {
                foundFor(entry, serial);
                hold(*entry.code, held);
                return true;
            }
        }
        return findOther(code, serial, held);
    }
    // Holds in `held` the form last found for `serial` (not 0) when that
    // serial's formula had its variables noted then (noteVariables): the
    // formulas evaluated in turn for every record are each found by their
    // serial alone, without asking them for their code. False otherwise.
    bool findBySerial(uint64_t serial, Hold& held, bool& namesVariables)
    {
        if (serial == 0)
            return false;
        // Formulas evaluated in turn were made in turn: the form after the
        // last one found is most often the next one asked for.
        const size_t next = m_last + 1 < m_entries.size() ? m_last + 1 : 0;
        if (takeBySerial(m_last, serial, held, namesVariables) || takeBySerial(next, serial, held, namesVariables))
            return true;
        return findOtherBySerial(serial, held, namesVariables);
    }
    // Notes whether the formula of the code `serial` (not 0) names variables
    // (FLRunnableFormula::getReferencedVariables), which stays so while the
    // serial does. The note goes to the form that the serial's code is found
    // in next; one serial waits for its form at a time.
    void noteVariables(uint64_t serial, bool namesVariables)
    {
        m_notedSerial = serial;
        m_notedNamesVariables = namesVariables;
    }
    // Whether the forms made from now on run fused instructions (the
    // default). Code runs the same either way, only slower without; the
    // plain form is what the fused one is checked against.
    void setFusing(bool fusing) { m_fusing = fusing; }

private:
    struct Entry {
        const uint8_t* data;
        size_t size;
        std::unique_ptr<FLDecodedCode> code;
        // The serial of the code it was found for last; 0 for none.
        uint64_t serial = 0;
        // Whether that serial's formula had its variables noted, and
        // whether it names any.
        bool noted = false;
        bool namesVariables = false;
    };
    // Holds the form at `index` when it was last found for `serial` with
    // its note, and makes it the last one found.
    bool takeBySerial(size_t index, uint64_t serial, Hold& held, bool& namesVariables)
    {
        if (index >= m_entries.size())
            return false;
        const Entry& entry = m_entries[index];
        if (entry.serial != serial || !entry.noted)
            return false;
        m_last = index;
        hold(*entry.code, held);
        namesVariables = entry.namesVariables;
        return true;
    }
    // `entry` was found (or made) for `serial`: it takes the serial's note
    // when one waits, keeps its own while it stays with its serial, and has
    // none for another.
    void foundFor(Entry& entry, uint64_t serial) const
    {
        if (serial != 0 && serial == m_notedSerial) {
            entry.noted = true;
            entry.namesVariables = m_notedNamesVariables;
        } else if (entry.serial != serial) {
            entry.noted = false;
        }
        entry.serial = serial;
    }
    static void hold(FLDecodedCode& code, Hold& hold)
    {
        hold.m_code = &code;
        code.beginRun();
    }
    [[nodiscard]] bool findOther(std::span<const uint8_t> code, uint64_t serial, Hold& held);
    bool findOtherBySerial(uint64_t serial, Hold& held, bool& namesVariables);

    std::vector<Entry> m_entries;
    bool m_fusing = true;
    size_t m_next = 0;
    // The entry found or made last.
    size_t m_last = 0;
    uint64_t m_notedSerial = 0;
    bool m_notedNamesVariables = false;
};
