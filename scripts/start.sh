#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Vistamond on the demo machine (or the machine
# given with --machine DIR; other arguments are passed on).
set -euo pipefail
build_targets=(vistamond)
# mtools reaches the disk images of attached Windows systems; qemu-storage-
# daemon (qemu-system-common) and fuse3 those in formats only QEMU reads.
extra_packages=(mtools qemu-system-common fuse3)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$BUILD_DIR/app/vistamond" "$@"
