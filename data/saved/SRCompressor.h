#pragma once
// The implode compressor of saved data of the older formats.
#include "foundation/codecs/CSCompressor.h"

class SRCompressor : public CSCompressor {
    DECLARE_DYNAMIC(SRCompressor)
public:
    SRCompressor(CSFileBase* source, CSFileBase* destination, CSStatusSink* statusSink, uint32_t progressContext);

    bool compress(CSFileBase* source, CSFileBase* destination) override;
};
