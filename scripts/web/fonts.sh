#!/bin/bash
# The page's fonts: Noto Sans CJK JP and DejaVu Sans (regular and bold, the faces the desktop
# finds through fontconfig), cut down to the characters the game can show: every character of
# the scene designs, the hint tables, the deployment settings and the game's text tables in
# the sources, plus printable ASCII. scripts/web/fonts.sh OUT_DIR; redone when a source changed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1
command -v pyftsubset >/dev/null || { echo "web fonts: pyftsubset is missing (Debian package fonttools; scripts/deps.sh)" >&2; exit 1; }
command -v fc-query >/dev/null || { echo "web fonts: fc-query is missing (fontconfig)" >&2; exit 1; }
mkdir -p "$out"
sources=$(cd "$root" && find data/scenes data/content/hints data/deployment.json src -type f \
  \( -name '*.json' -o -name '*.csv' -o -name '*.cpp' -o -name '*.h' \) | sort)
# The subset is redone only when what it is cut from changed.
stamp=$( (cd "$root" && cat $sources; cat "$here/fonts.sh") | sha256sum | cut -c1-16)
[[ -f $out/.stamp && $(cat "$out/.stamp") == "$stamp" ]] && exit 0
(cd "$root" && python3 - $sources >"$out/characters.txt") <<'PY'
import sys
chars = {chr(c) for c in range(0x20, 0x7f)}
for path in sys.argv[1:]:
    with open(path, encoding="utf-8", errors="ignore") as f:
        chars.update(c for c in f.read() if ord(c) > 0x7f)
sys.stdout.write("".join(sorted(chars)))
PY
# face FILE FAMILY OUT: the face of FAMILY in FILE (a collection holds several), subset.
face() {
  local file=$1 family=$2 dest=$3 index
  index=$(fc-query -f '%{index} %{family[0]}\n' "$file" | awk -v f="$family" '{i=$1; $1=""; if (substr($0,2)==f) {print i; exit}}')
  [[ -n $index ]] || { echo "web fonts: no '$family' in $file" >&2; exit 1; }
  # Quiet unless it fails: it warns about tables it drops (FFTM, a font editor's timestamps).
  pyftsubset "$file" --font-number="$index" --text-file="$out/characters.txt" --layout-features='*' \
    --output-file="$dest" 2>"$out/pyftsubset.log" || { cat "$out/pyftsubset.log" >&2; exit 1; }
}
noto=/usr/share/fonts/opentype/noto dejavu=/usr/share/fonts/truetype/dejavu
face $noto/NotoSansCJK-Regular.ttc "Noto Sans CJK JP" "$out/NotoSansCJKjp-Regular.otf"
face $noto/NotoSansCJK-Bold.ttc "Noto Sans CJK JP" "$out/NotoSansCJKjp-Bold.otf"
face $dejavu/DejaVuSans.ttf "DejaVu Sans" "$out/DejaVuSans.ttf"
face $dejavu/DejaVuSans-Bold.ttf "DejaVu Sans" "$out/DejaVuSans-Bold.ttf"
echo "$stamp" >"$out/.stamp"
