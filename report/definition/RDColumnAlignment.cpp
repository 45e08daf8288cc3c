/*
 * Holds one engine for the whole process and passes it the caller's modes unchanged; a null
 * document gives 0 without calling it.
 */
#include "report/definition/RDColumnAlignment.h"

#include "foundation/object/InstalledMaker.h"

namespace RDColumnAlignment {
namespace {

InstalledMaker<Engine>& installedEngine()
{
    // Local to the function so that it is constructed on first use, even when another file's
    // static initialiser installs the engine.
    static InstalledMaker<Engine> engine;
    return engine;
}

} // namespace

Engine install(Engine engine)
{
    return installedEngine().exchange(engine);
}

int32_t run(RDReportDocument* document, int32_t pageHeaderMode, int32_t pageFooterMode, int32_t layoutMode)
{
    Engine engine = installedEngine().get();
    return engine && document ? engine(document, pageHeaderMode, pageFooterMode, layoutMode) : 0;
}

} // namespace RDColumnAlignment
