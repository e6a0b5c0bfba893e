#!/usr/bin/env bash
# Makes sure the Debian packages Pelora builds, tests and serves content with are installed.
# Silent and quick when nothing is missing: ./run and ./test call it on every start.
# As root it installs what is missing; otherwise it prints the command to run and exits 1.
set -euo pipefail

# The one list. Add a package here and every command picks it up.
PELORA_PACKAGES=(
    # toolchain
    build-essential cmake ninja-build pkg-config
    # the engine layer
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
    libsqlite3-dev libfontconfig-dev nlohmann-json3-dev
    fonts-noto-cjk fonts-dejavu-core
    # the game's own cut of those fonts (scripts/web/fonts.sh), for the desktop and the page
    fonttools
    # the content pipeline: downloads, bundles, the builder's pictures and sounds
    libcurl4-openssl-dev libssl-dev libzip-dev zlib1g-dev libpng-dev libcairo2-dev libpango1.0-dev libmp3lame-dev
    # the game's own libcurl (the GnuTLS flavour, with the headers above) and its SHA-256 (Nettle)
    libcurl3-gnutls nettle-dev
    # the music: FluidSynth and a General MIDI SoundFont (TimGM6mb, GPL-2)
    libfluidsynth-dev timgm6mb-soundfont
    # tests and benchmarks: window tests under Xvfb (clicked by xdotool), a real HTTP server on loopback
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool nginx-light zip
    # the sound check decodes the built clips
    libmpg123-dev
    # the package and its test: runtime dependencies found by dpkg-shlibdeps (dpkg-dev), the
    # desktop entry, metainfo and manual page checked as a distribution would
    dpkg-dev desktop-file-utils appstream groff-base
    # fuzz targets: clang's libFuzzer
    clang libclang-rt-14-dev
    # the browser build (scripts/web/): emscripten, and its tests in headless Chromium driven
    # over the DevTools protocol, pictures compared with PIL
    emscripten chromium python3-websocket python3-pil
)

# Prints the packages of the list that are not installed, one a line.
missing_packages() {
    local -A installed=()
    local name status
    # One dpkg-query for the whole list; names it does not know go to stderr and count as missing.
    while IFS=$'\t' read -r name status; do
        # The second letter of the abbreviated status is the package's state: i = installed;
        # W and t are installed with triggers still to run.
        case "${status:1:1}" in
            i | W | t) installed[$name]=1 ;;
        esac
    done < <(dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\n' "${PELORA_PACKAGES[@]}" 2>/dev/null || true)
    local p
    for p in "${PELORA_PACKAGES[@]}"; do
        [[ -n "${installed[$p]:-}" ]] || printf '%s\n' "$p"
    done
}

main() {
    local -a missing
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]} == 0)) && return 0

    if [[ "$(id -u)" -ne 0 ]]; then
        {
            echo "pelora: these Debian packages are missing: ${missing[*]}"
            echo "Install them with:"
            echo "  sudo apt-get install -y ${missing[*]}"
        } >&2
        return 1
    fi

    echo "pelora: installing missing Debian packages: ${missing[*]}" >&2
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"

    mapfile -t missing < <(missing_packages)
    if ((${#missing[@]} > 0)); then
        echo "pelora: still missing after apt-get install: ${missing[*]}" >&2
        return 1
    fi
}

main "$@"
