#!/usr/bin/env bash
# Builds the content pack the game loads by default into build/content (pelora/Android/*.bundle)
# and the packaged glyph sheet data/resources/Common/Button_Common00.png, when either is missing
# or older than what it is made from: the content design (data/content/), the builder (tools/)
# and the game's name tables. Quiet when nothing changed. ./run and ./test call it; on its own:
#   scripts/content.sh [--force]
set -euo pipefail
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/common.sh"

CONTENT_OUT="$PELORA_BUILD/content"
CONTENT_STAMP="$CONTENT_OUT/.built"
CONTENT_SHEET="$PELORA_ROOT/data/resources/Common/Button_Common00.png"

# What the pack is made from: the name tables are the folder src/names/, the same folder CMake
# compiles into pelora_names.
content_sources() {
    local r="$PELORA_ROOT"
    printf '%s\n' "$r/data/content" "$r/tools" "$r/src/names"
}

content_fresh() {
    [[ -f "$CONTENT_STAMP" && -f "$CONTENT_SHEET" && -f "$PELORA_ROOT/data/resources/Icon_Android.png" ]] || return 1
    local b
    for b in spritebundle soundbundle csvbundle moviebundle; do
        [[ -f "$CONTENT_OUT/pelora/Android/$b.bundle" ]] || return 1
    done
    [[ -f "$CONTENT_OUT/pelora/Android/manifest.json" ]] || return 1
    local -a sources
    mapfile -t sources < <(content_sources)
    [[ -z "$(find -L "${sources[@]}" -type f -newer "$CONTENT_STAMP" -print -quit)" ]]
}

main() {
    local force=0
    [[ "${1:-}" == "--force" ]] && force=1
    mkdir -p "$CONTENT_OUT"
    # ./run and ./test may start together; the second waits and then finds the pack fresh.
    exec 9>"$PELORA_BUILD/.content.lock"
    flock 9
    ((force == 0)) && content_fresh && return 0

    local started=$SECONDS
    echo "pelora: building the content pack into ${CONTENT_OUT#"$PELORA_ROOT"/}" >&2
    pelora_configure
    pelora_build pelora_content
    # Stamped with the time the build started: a design edited meanwhile is built again next time.
    rm -f "$CONTENT_STAMP"
    touch "$CONTENT_STAMP.partial"
    pelora_quietly "building the content pack" content \
        "$PELORA_BUILD/pelora_content" --out "$CONTENT_OUT" --resources "$PELORA_ROOT/data/resources" \
        --jobs "$PELORA_JOBS"
    mv "$CONTENT_STAMP.partial" "$CONTENT_STAMP"
    echo "pelora: content pack ready ($((SECONDS - started)) s)" >&2
}

main "$@"
