#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that each folder's library (vistamond_library in CMakeLists.txt)
# links exactly the project's folders whose headers its files include: a
# link the code does not use, or an include of a folder that is not linked
# (and only reached through another's links), is reported, and the script
# fails. Qt and the other outside libraries are not checked.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Every vistamond_library(...) call on one line: "folder link link ...".
mapfile -t calls < <(tr '\n' ' ' <CMakeLists.txt | grep -o 'vistamond_library([^)]*)' |
                     sed 's/^vistamond_library(//; s/)$//; s/  */ /g')
folders=()
for call in "${calls[@]}"; do
    read -r folder _ <<<"$call"
    folders+=("$folder")
done

# The library folder a header path lies in: the longest folder that is one.
folder_of() {
    local best=""
    for folder in "${folders[@]}" resources; do
        if [[ $1 == "$folder"/* && ${#folder} -gt ${#best} ]]; then
            best=$folder
        fi
    done
    echo "$best"
}

failed=0
for call in "${calls[@]}"; do
    read -r folder links <<<"$call"
    linked=()
    for link in $links; do
        if [[ $link == vistamond_* ]]; then
            linked+=("$link")
        fi
    done
    included=()
    while IFS= read -r header; do
        owner=$(folder_of "$header")
        if [[ -n $owner && $owner != "$folder" ]]; then
            included+=("vistamond_${owner//\//_}")
        fi
    done < <(grep -ho '^#include "[^"]*"' "$folder"/*.cpp "$folder"/*.h 2>/dev/null |
             sed 's/^#include "//; s/"$//' | sort -u)
    want=$(printf '%s\n' ${included[@]+"${included[@]}"} | sort -u)
    have=$(printf '%s\n' ${linked[@]+"${linked[@]}"} | sort -u)
    if [[ $want != "$have" ]]; then
        echo "$folder: includes [$(echo $want)] but links [$(echo $have)]" >&2
        failed=1
    fi
done
exit "$failed"
