#!/usr/bin/env bash
# Makes the demo pack's sound effects and music with sox (Debian packages sox, libsox-fmt-all,
# vorbis-tools), levelled to their loudness (tools/voices/loudness.sh):
# synthesised tones, so they carry no one else's rights. Run it again to regenerate them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=../voices/loudness.sh
source "$here/../voices/loudness.sh"
out="$(cd "$here/../.." && pwd)/content/demo/clips"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out/sfx" "$out/music"
ogg() { sox -q -r 22050 -n -c 1 -C 3 "$@"; }

# A soft tap.
ogg "$out/sfx/click.ogg" synth 0.06 sine 1100 fade q 0.002 0.06 0.05 gain -6
# Right: two rising notes.
sox -q -r 22050 -n -c 1 $tmp/r1.wav synth 0.12 triangle 784 fade q 0.005 0.12 0.04 gain -4
sox -q -r 22050 -n -c 1 $tmp/r2.wav synth 0.22 triangle 1175 fade q 0.005 0.22 0.12 gain -4
sox -q $tmp/r1.wav $tmp/r2.wav -C 3 "$out/sfx/correct.ogg"
# Wrong: a short low wobble, gentle rather than harsh.
ogg "$out/sfx/wrong.ogg" synth 0.35 sine 220 sine 233 remix 1,2 fade q 0.01 0.35 0.2 gain -8
# Fanfare: an arpeggio up to a held chord.
for n in 523 659 784; do
  sox -q -r 22050 -n -c 1 "$tmp/f$n.wav" synth 0.14 triangle "$n" fade q 0.005 0.14 0.05 gain -6
done
sox -q -r 22050 -n -c 1 $tmp/fc.wav synth 0.9 triangle 523 triangle 659 triangle 1047 remix 1,2,3 fade q 0.01 0.9 0.6 gain -6
sox -q $tmp/f523.wav $tmp/f659.wav $tmp/f784.wav $tmp/fc.wav -C 3 "$out/sfx/fanfare.ogg"
# A word built: a quick sparkle of four rising notes, lighter than the fanfare.
for n in 880 1109 1319 1760; do
  sox -q -r 22050 -n -c 1 "$tmp/c$n.wav" synth 0.08 triangle "$n" fade q 0.004 0.08 0.03 gain -7
done
sox -q -r 22050 -n -c 1 $tmp/cc.wav synth 0.3 triangle 1760 fade q 0.005 0.3 0.25 gain -9
sox -q $tmp/c880.wav $tmp/c1109.wav $tmp/c1319.wav $tmp/c1760.wav $tmp/cc.wav -C 3 "$out/sfx/cheer.ogg"
# Music: a quiet eight-bar tune in C over a soft drone, made to loop without a seam: the drone's two
# tones complete a whole number of cycles in the tune's 6.4 s and the melody has no rest, so the
# last sample leads straight into the first.
notes=(523 587 659 523 659 698 784 784 880 784 698 659 523 587 659 523)
parts=()
i=0
for n in "${notes[@]}"; do
  f="$tmp/m$i.wav"
  sox -q -r 22050 -n -c 1 "$f" synth 0.4 sine "$n" fade q 0.02 0.4 0.15 gain -14
  parts+=("$f")
  i=$((i + 1))
done
sox -q "${parts[@]}" "$tmp/melody.wav"
# 837 and 1254 cycles in 6.4 s: close to C3 and G3.
sox -q -r 22050 -n -c 1 "$tmp/drone.wav" synth 6.4 sine 130.78125 sine 195.9375 remix 1,2 gain -26
sox -q -m "$tmp/melody.wav" "$tmp/drone.wav" "$tmp/theme.wav"
level_to "$tmp/theme.wav" "$tmp/theme-level.wav" "${LOUDNESS_TARGET[music]}"
oggenc -Q -q 3 -o "$out/music/theme.ogg" "$tmp/theme-level.wav"
# The effects, levelled to their loudness.
bash "$here/../voices/level.sh" >/dev/null
echo "wrote $out/sfx/*.ogg and $out/music/theme.ogg"
