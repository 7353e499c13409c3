// SPDX-License-Identifier: GPL-3.0-or-later
// The command `vistamond`: answers --help and --version by itself, without
// loading Qt, and hands every other command line to the verbs' part, which
// loads the windows' part when a window is wanted (app/ModuleLoader.h).
#include "app/ModuleLoader.h"
#include "app/Usage.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

bool isFile(const std::string& path)
{
    return access(path.c_str(), R_OK) == 0;
}

// The verbs' part: where it is installed relative to the program, or beside
// the program (the build tree).
std::string verbsModule()
{
    const std::string name = "/libvistamond-verbs.so";
    std::string folder = ".";
    char self[4096];
    if (const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1); length > 0) {
        const std::string program(self, size_t(length));
        folder = program.substr(0, program.rfind('/'));
    }
    const std::string installed = folder + "/" VISTAMOND_MODULE_FOLDER + name;
    if (isFile(installed)) {
        return installed;
    }
    return folder + name;
}

} // namespace

int main(int argc, char** argv)
{
    // Only a command line of that one word is answered here: every other
    // one is read by the full parser, which knows the verbs' own words.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(vistamond::app::plainUsageText().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vistamond %s\n", VISTAMOND_VERSION);
        return 0;
    }
    return vistamond::app::runModule(verbsModule(), argc, argv);
}
