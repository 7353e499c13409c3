#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what the benchmarks need besides the build (Python, the picture
# tools the conversion is compared with, the FAT tools of the image
# benchmark), builds, then runs the command given, for example:
#   bash scripts/bench.sh python3 bench/convert_benchmark.py --runs 9
# Without a command it prints every figure (bench/figures.py) beside its
# peers and floor, once on all cores and once pinned to two
# (taskset -c 0,1); FIGURES_ARGS passes options to it (--runs, --sets).
set -euo pipefail
extra_packages=(python3 imagemagick graphicsmagick libvips-tools python3-pil pngquant
                libjpeg-turbo-progs hyperfine mtools dosfstools util-linux)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$root"
if [ $# -gt 0 ]; then
    exec "$@"
fi
export VISTAMOND_TESTDATA=${VISTAMOND_TESTDATA:-$root/../shared/testdata/images}
# shellcheck disable=SC2086
python3 bench/figures.py --build "$BUILD_DIR" ${FIGURES_ARGS:-}
echo
echo "# The same, pinned to two cores"
# shellcheck disable=SC2086
taskset -c 0,1 python3 bench/figures.py --build "$BUILD_DIR" ${FIGURES_ARGS:-}
