#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, showing the difference, when any C++ file of the project is not laid
# out as .clang-format says (scripts/format.sh lays it out so). CLANG_FORMAT
# names the program, as for scripts/format.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/cpp-files.sh"
differing=0
while IFS= read -r -d '' file; do
    if ! "$clang_format" --style=file "$file" | diff -u --label "a/$file" --label "b/$file" "$file" -
    then
        differing=$((differing + 1))
    fi
done < <(cpp_files)
if ((differing > 0)); then
    echo "$differing file(s) differ from .clang-format; scripts/format.sh lays them out." >&2
    exit 1
fi
