// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModuleLoader.h"

#include <cstdio>

#include <dlfcn.h>

namespace vistamond::app {

std::string folderOfCode(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) {
        return {};
    }
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return path.substr(0, slash);
}

int runModule(const std::string& path, int argc, char** argv)
{
    // Local binding: each part keeps the code of the libraries it was built
    // from to itself, and only its main function is looked up.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "vistamond: cannot load %s: %s\n", path.c_str(), dlerror());
        return 1;
    }
    const auto entry = reinterpret_cast<ModuleEntry>(dlsym(module, moduleEntryName));
    if (!entry) {
        std::fprintf(stderr, "vistamond: %s has no %s\n", path.c_str(), moduleEntryName);
        return 1;
    }
    return entry(argc, argv);
}

} // namespace vistamond::app
