// The GL driver (Mesa) keeps a few allocations of its own until the process ends and unloads itself
// before LeakSanitizer looks, so its frames show as unknown modules. Pinning the driver keeps its
// name on those frames, and only the driver's own leaks are suppressed.
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kPinned = [] {
    for (const char* lib :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    return true;
}();

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\n";
}
