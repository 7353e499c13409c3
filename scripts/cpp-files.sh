#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/format.sh and scripts/check-format.sh: the clang-format
# to run (in clang_format) and cpp_files, which lists every C++ source and
# header of the project that git knows, NUL-separated and relative to the
# project's root, which it makes the working folder.
clang_format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$clang_format" >/dev/null; then
    clang_format=clang-format
fi
if ! command -v "$clang_format" >/dev/null; then
    echo "clang-format is not installed (the Debian package clang-format-14)." >&2
    exit 1
fi
cd "$root"
cpp_files() {
    git ls-files -z -- '*.cpp' '*.h'
}
