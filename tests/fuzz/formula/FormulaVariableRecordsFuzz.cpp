// Reads arbitrary bytes through the readers of the formula language's own
// records in "Contents": the first byte picks the reader (its low two bits
// 2: the older archive form of a state; otherwise bit 0: 0 the variable
// manager's records, 1 a state's), the rest is the stream. Every reader must end with a status, never a crash, and whatever
// it made must be deletable.
#include "formula/state/FLFormulaVariableState.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 18))
        return 0;
    auto* file = new CSMemFile(4096);
    if (size > 1 && file->write(data + 1, static_cast<uint32_t>(size - 1)) != 0) {
        delete file;
        return 0;
    }
    if (file->seekToBegin() != 0) {
        delete file;
        return 0;
    }
    FLFormulaVariableManager manager(nullptr);
    const auto makeVariables = [&manager] {
        for (FLValueType type = FLType::Number; type <= FLType::StringRangeArray; ++type) {
            if (type != FLType::Unassigned)
                (void)manager.createVariable(u"v", type, FLVariableScope::Global, nullptr);
        }
        (void)manager.createVariable(u"l", FLType::Number, FLVariableScope::Local, nullptr);
    };
    if ((data[0] & 3) == 2) {
        makeVariables();
        FLFormulaVariableState* state = nullptr;
        {
            CSArchive legacy(file, CArchive::load, 4096);
            if (FLFormulaVariableState::loadLegacy(legacy, manager, state) == 0) {
                state->addRef();
                state->release();
            }
            legacy.Abort();
        }
        delete file;
        ClearCurrentError();
        return 0;
    }
    CSRecordArchive archive(file, 0x700, 0);
    if ((data[0] & 1) == 0) {
        // A count read from the stream never makes more variables than
        // records 280 follow, each at least two bytes.
        (void)manager.load(archive);
        if (manager.countVariables(false) > static_cast<int32_t>(size / 2))
            __builtin_trap();
    } else {
        makeVariables();
        FLFormulaVariableState* state = nullptr;
        bool dropped = false;
        if (FLFormulaVariableState::load(archive, manager, state, dropped) == 0) {
            state->addRef();
            state->release();
        }
    }
    ClearCurrentError();
    return 0;
}
