#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what the benchmarks need besides the build (Python, and ImageMagick
# to compare the conversion with), builds, then runs the command given, for
# example: bash scripts/bench.sh python3 bench/convert_benchmark.py --runs 9
set -euo pipefail
extra_packages=(python3 imagemagick)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$root"
exec "$@"
