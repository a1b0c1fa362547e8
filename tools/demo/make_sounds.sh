#!/usr/bin/env bash
# Makes the demo pack's sound effects and music with sox (Debian packages sox, libsox-fmt-all):
# synthesised tones, so they carry no one else's rights. Run it again to regenerate them.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/content/demo/clips"
mkdir -p "$out/sfx" "$out/music"
ogg() { sox -q -r 22050 -n -c 1 -C 3 "$@"; }

# A soft tap.
ogg "$out/sfx/click.ogg" synth 0.06 sine 1100 fade q 0.002 0.06 0.05 gain -6
# Right: two rising notes.
sox -q -r 22050 -n -c 1 /tmp/dalawa-r1.wav synth 0.12 triangle 784 fade q 0.005 0.12 0.04 gain -4
sox -q -r 22050 -n -c 1 /tmp/dalawa-r2.wav synth 0.22 triangle 1175 fade q 0.005 0.22 0.12 gain -4
sox -q /tmp/dalawa-r1.wav /tmp/dalawa-r2.wav -C 3 "$out/sfx/correct.ogg"
# Wrong: a short low wobble, gentle rather than harsh.
ogg "$out/sfx/wrong.ogg" synth 0.35 sine 220 sine 233 remix 1,2 fade q 0.01 0.35 0.2 gain -8
# Fanfare: an arpeggio up to a held chord.
for n in 523 659 784; do
  sox -q -r 22050 -n -c 1 "/tmp/dalawa-f$n.wav" synth 0.14 triangle "$n" fade q 0.005 0.14 0.05 gain -6
done
sox -q -r 22050 -n -c 1 /tmp/dalawa-fc.wav synth 0.9 triangle 523 triangle 659 triangle 1047 remix 1,2,3 fade q 0.01 0.9 0.6 gain -6
sox -q /tmp/dalawa-f523.wav /tmp/dalawa-f659.wav /tmp/dalawa-f784.wav /tmp/dalawa-fc.wav -C 3 "$out/sfx/fanfare.ogg"
# Music: a quiet eight-bar tune in C that loops.
notes=(523 587 659 523 659 698 784 0 784 880 784 698 659 523 587 523)
parts=()
i=0
for n in "${notes[@]}"; do
  f="/tmp/dalawa-m$i.wav"
  if [ "$n" = 0 ]; then
    sox -q -r 22050 -n -c 1 "$f" trim 0 0.4
  else
    sox -q -r 22050 -n -c 1 "$f" synth 0.4 sine "$n" fade q 0.02 0.4 0.15 gain -14
  fi
  parts+=("$f")
  i=$((i + 1))
done
sox -q "${parts[@]}" -C 2 "$out/music/theme.ogg"
rm -f /tmp/dalawa-*.wav
echo "wrote $out/sfx/*.ogg and $out/music/theme.ogg"
