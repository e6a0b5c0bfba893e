#!/usr/bin/env bash
# Builds the Debian package build/package/pelora_<version>_amd64.deb: the game, its data and the
# content pack, its desktop entry, icons, metainfo and manual page, the edition without ads
# (configure with -DPELORA_INSTALL_ADS=fill for the simulated networks). Install it with
#   sudo apt-get install ./build/package/pelora_<version>_amd64.deb
set -euo pipefail
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/common.sh"

pelora_prepare
pelora_build package_deb
ls "$PELORA_BUILD"/package/pelora_*_amd64.deb
