#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building Vistamond needs, and those the
# caller adds in extra_packages, when they are missing; then builds. Sourced
# by the other scripts; BUILD_DIR and BUILD_TYPE choose where and how,
# build_targets (default: all) what.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/packages.sh"
# Building and running: the compiler and CMake, Qt's widgets (whose packages
# bring the run-time libraries), libimagequant for the colour reduction,
# libjpeg for decoding photos, and the OpenGL headers that Qt's CMake files
# look for; and Qt's translation tools (lupdate, lrelease and their CMake
# functions), which compile the windows' translations into the program.
build_packages=(cmake g++ make pkg-config qt6-base-dev libimagequant-dev libjpeg62-turbo-dev
                libgl-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools)
need_packages "${build_packages[@]}" ${extra_packages[@]+"${extra_packages[@]}"}
BUILD_DIR=${BUILD_DIR:-"$root/build"}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake -S "$root" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_ARGS:-} >/dev/null
targets=()
for target in ${build_targets[@]+"${build_targets[@]}"}; do
    targets+=(--target "$target")
done
cmake --build "$BUILD_DIR" -j"$(nproc)" ${targets[@]+"${targets[@]}"}
