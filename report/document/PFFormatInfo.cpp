/*
 * Creates format infos through a replaceable maker and matches them by kind and key.
 */
#include "report/document/PFFormatInfo.h"

#include "foundation/object/InstalledMaker.h"

namespace {

InstalledMaker<PFFormatInfo::Maker> installedFormatInfoMaker;

} // namespace

std::unique_ptr<PFFormatInfo> PFFormatInfo::create(RDReportDocument* document, int32_t kind, CSObject* key,
    uintptr_t extra)
{
    // Fetched on each call, so a new maker affects only later infos.
    if (Maker maker = installedFormatInfoMaker.get())
        return maker(document, kind, key, extra);
    return std::make_unique<PFFormatInfo>(document, kind, key, extra);
}

PFFormatInfo::Maker PFFormatInfo::setMaker(Maker maker)
{
    return installedFormatInfoMaker.exchange(maker);
}

bool PFFormatInfo::matches(int32_t kind, CSObject* key) const
{
    if (kind != m_kind)
        return false;
    // Two null keys match here; a single null key never does.
    if (key == m_key)
        return true;
    return key && m_key && m_key->isEqual(key);
}
