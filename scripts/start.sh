#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Vistamond on the demo machine (or the machine
# given with --machine DIR; other arguments are passed on).
set -euo pipefail
build_targets=(vistamond)
# mtools reaches the disk images of attached Windows systems.
extra_packages=(mtools)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$BUILD_DIR/app/vistamond" "$@"
