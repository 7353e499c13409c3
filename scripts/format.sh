#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats every C++ file of the project in place by .clang-format.
# CLANG_FORMAT names the program (default clang-format-14, the version the
# rules are tuned for; another version may lay a few lines out otherwise).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/cpp-files.sh"
cpp_files | xargs -0 -r "$clang_format" -i --style=file
