// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of any folder listing: readdir of one folder and one stat an
// entry, relative to the open folder. Prints the number of entries and of
// folders among them. Usage: vistamond_bare_listing FOLDER
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vistamond_bare_listing FOLDER\n");
        return 2;
    }
    DIR* dir = ::opendir(argv[1]);
    if (!dir) {
        std::perror(argv[1]);
        return 1;
    }
    const int fd = ::dirfd(dir);
    long entries = 0;
    long folders = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, 0) == 0) {
            ++entries;
            folders += S_ISDIR(info.st_mode) ? 1 : 0;
        }
    }
    ::closedir(dir);
    std::printf("%ld entries, %ld folders\n", entries, folders);
    return 0;
}
