#pragma once
// The process setting of bursting indexes, the DWORD value "BurstingIndexes"
// of the product's key under HKEY_LOCAL_MACHINE: 2 turns them off (saved
// records are not indexed and every changed selection is tested record by
// record); 1, any other value or none leaves them on.

constexpr const char16_t* BurstingIndexesValueName = u"BurstingIndexes";

bool AreBurstingIndexesOn();
