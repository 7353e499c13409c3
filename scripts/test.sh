#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test; exits non-zero on any failure.
set -euo pipefail
# GoogleTest; a font for the windows drawn on the offscreen platform; the
# validators and tools that the check of the installed tree runs (desktop
# entry, AppStream data, manual page, bash completion, and the Debian
# package, whose dependencies dpkg-shlibdeps finds in files that `file`
# picks, and lintian, Debian's check of it; the MIME database's tools, with
# which it finds the type of logo files); the FAT tools with which tests make
# disk images as machines; and qemu-img (qemu-utils) to convert them to
# emulators' formats, which the program reaches through qemu-storage-daemon
# (qemu-system-common) and FUSE (fuse3); and fusefat, whose mounts the program
# lists and leaves unwritten; clang-format, which checks the layout of every
# C++ file.
extra_packages=(clang-format-14 libgtest-dev fonts-dejavu-core desktop-file-utils appstream man-db groff-base
                bash-completion dpkg-dev file lintian shared-mime-info libglib2.0-bin libxml2-utils
                mtools dosfstools qemu-utils qemu-system-common fuse3 fusefat)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 600

# The picture tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build of their own, so that the corpus of
# hostile pictures is read under their watch. Only that test program is
# built; the others show up as *_NOT_BUILT and are left out, and so is the
# check of the installed tree, which needs the whole build.
SANITIZE_DIR=${SANITIZE_DIR:-"$BUILD_DIR-sanitize"}
cmake -S "$root" -B "$SANITIZE_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTAMOND_SANITIZE=ON \
      -DVISTAMOND_BENCH=OFF ${CMAKE_ARGS:-} >/dev/null
cmake --build "$SANITIZE_DIR" -j"$(nproc)" --target test_pictures
ctest --test-dir "$SANITIZE_DIR" --output-on-failure -j"$(nproc)" --timeout 900 \
      -E '_NOT_BUILT$|^installed_tree$'
