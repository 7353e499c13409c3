#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds Vistamond, then makes the screenshots of its windows in
# docs/screenshots, and the main window, the logo browser and the Preferences
# pages again in German in docs/screenshots/de (on Qt's offscreen platform,
# so no display is needed).
set -euo pipefail
# The screenshot program is built with the tests (GoogleTest) and draws its
# texts in DejaVu.
extra_packages=(libgtest-dev fonts-dejavu-core)
build_targets=(vistamond_screenshots)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The logo browser's screenshot previews a photo of the shared picture corpus.
export VISTAMOND_TESTDATA="${VISTAMOND_TESTDATA:-$root/../shared/testdata/images}"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/vistamond_screenshots" "$root/docs/screenshots"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/vistamond_screenshots" --palette=dark "$root/docs/screenshots"
