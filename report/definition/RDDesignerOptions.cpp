/*
 * Every call builds the options afresh from their defaults and lets the one process-wide source
 * overwrite them, so nothing is cached.
 */
#include "report/definition/RDDesignerOptions.h"

namespace {
RDDesignerOptionsSource g_source = nullptr;
}

RDDesignerOptionsSource SetDesignerOptionsSource(RDDesignerOptionsSource source)
{
    RDDesignerOptionsSource previous = g_source;
    g_source = source;
    return previous;
}

RDDesignerOptions GetDesignerOptions()
{
    RDDesignerOptions options;
    if (g_source)
        g_source(options);
    return options;
}
