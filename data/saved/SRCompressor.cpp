/*
 * Passes construction and compress calls straight to the CSCompressor base, adding no state or
 * steps of its own.
 */
#include "data/saved/SRCompressor.h"

IMPLEMENT_DYNAMIC(SRCompressor, CSCompressor)

SRCompressor::SRCompressor(CSFileBase* source, CSFileBase* destination, CSStatusSink* statusSink,
    uint32_t progressContext)
    : CSCompressor(source, destination, statusSink, progressContext)
{
}

bool SRCompressor::compress(CSFileBase* source, CSFileBase* destination)
{
    return CSCompressor::compress(source, destination);
}
