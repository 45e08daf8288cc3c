#pragma once
// Which totals a test's report runs keep: in memory, or spilled to their
// image as the process setting "SpillTotals" forces it. A run takes the
// setting when it starts; the setting given back when the scope ends is
// the one every other test runs with.
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"
#include "totals/tree/DSTotaller.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

enum class TotalsKept { InMemory, Spilled };

inline std::ostream& operator<<(std::ostream& out, TotalsKept kept)
{
    return out << (kept == TotalsKept::Spilled ? "Spilled" : "InMemory");
}

inline std::string TotalsKeptName(const testing::TestParamInfo<TotalsKept>& info)
{
    return info.param == TotalsKept::Spilled ? "Spilled" : "InMemory";
}

// Writes the setting into the test's registry (1 forces spilling on, 2
// off); written() says whether the registry took it.
class ScopedTotalsKept {
public:
    explicit ScopedTotalsKept(TotalsKept kept)
    {
        HKEY key = nullptr;
        m_written = RegCreateKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) == ERROR_SUCCESS;
        if (!m_written)
            return;
        const DWORD spilling = kept == TotalsKept::Spilled ? 1 : 2;
        m_written = RegSetValueExW(key, u"SpillTotals", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&spilling),
                        sizeof spilling) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~ScopedTotalsKept() { DSTotaller::setSpilling(DSTotaller::Spilling::whenAllowed); }
    ScopedTotalsKept(const ScopedTotalsKept&) = delete;
    ScopedTotalsKept& operator=(const ScopedTotalsKept&) = delete;

    bool written() const { return m_written; }

private:
    bool m_written = false;
};
