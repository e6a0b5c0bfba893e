#!/usr/bin/env bash
# The Debian package as a player gets it: unpacked into a temporary root (as dpkg would lay it
# out), its desktop entry and metainfo valid, its runtime dependencies named, and the installed
# binary playing headless from another working directory, on the pack that came with it, in the
# edition without ads.
#   installed_package.sh DEB VERSION
set -euo pipefail
deb="$1" version="$2"
fail() {
    echo "installed_package: $*" >&2
    exit 1
}
[[ -f "$deb" ]] || fail "no package at $deb"
[[ "$(basename "$deb")" == "pelora_${version}_amd64.deb" ]] || fail "the package is named $(basename "$deb")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

# What dpkg would check: the package's name, version and dependencies.
[[ "$(dpkg-deb -f "$deb" Package)" == pelora ]] || fail "the package is not called pelora"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 libcurl3-gnutls libzip4 \
    fonts-noto-cjk fonts-dejavu-core; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# The files of an installed desktop game.
for f in usr/bin/pelora usr/share/applications/pelora.desktop usr/share/metainfo/io.github.pelora.Pelora.metainfo.xml \
    usr/share/man/man6/pelora.6 usr/share/pelora/scenes/build.json usr/share/pelora/deployment.json \
    usr/share/pelora/resources/Common/Button_Common00.png usr/share/pelora/content/pelora/Android/spritebundle.bundle; do
    [[ -f "$root/$f" ]] || fail "the package lacks /$f"
done
for size in 16 24 32 48 64 128 256 512; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/pelora.png"
    [[ -f "$icon" ]] || fail "the package lacks the ${size}x${size} icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
    [[ "$w $h" == "$size $size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done
# The game's own cut of its fonts, so that the installed game does not open the whole CJK faces.
for f in characters.txt NotoSansCJKjp-Regular.otf NotoSansCJKjp-Bold.otf DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    [[ -s "$root/usr/share/pelora/fonts/$f" ]] || fail "the package lacks the fonts' cut /usr/share/pelora/fonts/$f"
done
desktop-file-validate "$root/usr/share/applications/pelora.desktop" || fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.pelora.Pelora.metainfo.xml" ||
    fail "appstreamcli refused the metainfo"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/io.github.pelora.Pelora.metainfo.xml" ||
    fail "the metainfo names another release"
warnings="$(groff -man -ww -z "$root/usr/share/man/man6/pelora.6" 2>&1)" || fail "groff cannot read the manual page"
[[ -z "$warnings" ]] || fail "groff warns about the manual page: $warnings"

# The installed binary, from another folder, with nothing of the checkout in its way.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
"$root/usr/bin/pelora" --version | grep -qx "pelora $version" || fail "--version does not say $version"
cat >play.txt <<'SCRIPT'
# The title, the consent, a new game through the loading scene into the game scene.
wait 3
tap OnUserClickAccept
tap startbtn
wait 0.6
expect scene LoadPeloraScene
wait 6
expect scene PL00_GameScene
wait 2.5
expect shown Room00
# This edition has no ad networks: a hint step opens at once.
tap MenuBtn
wait 0.5
tap Hint00BtnObj
wait 0.5
tap HintButton_0
wait 0.1
expect key PL00_HintAdWatched_PL00_Hints00.csv_0 = 1
expect hidden HintImageInterneNG
SCRIPT
env -u PELORA_DATA -u PELORA_CONTENT_URL -u PELORA_DEPLOYMENT -u PELORA_ADS \
    HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" \
    "$root/usr/bin/pelora" --headless --script play.txt 2>"$work/err.txt" ||
    { tail -n 40 "$work/err.txt" >&2; fail "the installed game did not play the script"; }
grep -q "game data $root/usr/share/pelora, content file://$root/usr/share/pelora/content/" "$work/err.txt" ||
    { grep "pelora $version:" "$work/err.txt" >&2; fail "the installed game did not use its own data and pack"; }
[[ -f "$work/home/data/pelora/store.sqlite" ]] || fail "no store in the player's data folder"

# In a window (a virtual display of its own) the installed game draws its texts with the cut of
# the fonts it came with, not with the whole faces.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 600x900x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { cat "$work/xvfb.txt" >&2; fail "Xvfb did not start"; }
printf 'wait 1.5\n' >window.txt
env -u PELORA_DATA -u PELORA_CONTENT_URL -u PELORA_DEPLOYMENT -u PELORA_ADS -u WAYLAND_DISPLAY \
    DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy \
    HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" \
    "$root/usr/bin/pelora" --script window.txt 2>"$work/window-err.txt" ||
    { tail -n 40 "$work/window-err.txt" >&2; fail "the installed game did not run in a window"; }
grep -q "text: fonts .*($root/usr/share/pelora/fonts/NotoSansCJKjp-Regular.otf, cut from " "$work/window-err.txt" ||
    { grep "text: fonts" "$work/window-err.txt" >&2 || true; fail "the installed game does not draw with its own cut of the fonts"; }
echo "installed_package: $(basename "$deb") unpacks, validates and plays"
