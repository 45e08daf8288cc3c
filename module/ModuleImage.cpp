// The loading of the module image: before anything else runs, the framework
// learns the module's instance handle, through which its own resources are found.
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"

namespace {

struct ModuleImage {
    ModuleImage() { AfxSetInstanceHandle(ModuleInstanceHandle()); }
};

const ModuleImage image;

} // namespace
