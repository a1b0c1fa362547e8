#!/usr/bin/env bash
# Levels the demo pack's clips to the loudness of their kind (see loudness.sh): voices under clips/en
# and clips/fil, effects under clips/sfx, music under clips/music. A clip already within 0.5 dB of its
# target is left as it is, so running it again changes only new or changed clips.
#
#   bash tools/voices/level.sh [--check] [PACK_DIR]
#
# --check only lists the clips that are off their target and exits 1 if there are any.
# Needs: sox, vorbis-tools.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=loudness.sh
source "$here/loudness.sh"
check=0
if [[ "${1:-}" == "--check" ]]; then
    check=1
    shift
fi
pack="${1:-$here/../../content/demo}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

off=0
levelled=0
while IFS= read -r -d '' clip; do
    kind="$(clip_kind "$clip")"
    target="${LOUDNESS_TARGET[$kind]}"
    rms="$(rms_db "$clip")"
    if awk -v t="$target" -v r="$rms" 'BEGIN { d = t - r; exit !(d < 0.5 && d > -0.5) }'; then continue; fi
    off=$((off + 1))
    if [[ $check == 1 ]]; then
        echo "level: ${clip#"$pack"/} is at $rms dB, its target is $target dB"
        continue
    fi
    level_to "$clip" "$tmp/level.wav" "$target"
    # Voices keep the quality make_voices.sh gives them; effects and music a little more.
    quality=2
    [[ $kind == voice ]] || quality=3
    oggenc -Q -q "$quality" -o "$clip" "$tmp/level.wav"
    levelled=$((levelled + 1))
done < <(find "$pack/clips" -name '*.ogg' -print0 | sort -z)

if [[ $check == 1 ]]; then
    echo "level: $off clips off their target"
    [[ $off == 0 ]]
else
    echo "level: levelled $levelled clips under $pack/clips"
fi
