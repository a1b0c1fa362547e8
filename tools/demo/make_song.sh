#!/usr/bin/env bash
# Makes the demo pack's song "The Sun Says Hello" / "Bumabati ang Araw" in English and Filipino:
# a plucked melody of our own in C major, with one spoken lyric line over each of its four phrases
# (espeak-ng, the second conversation voice), levelled like the voices it sits with (loudness.sh).
# Written to content/demo/clips/<language>/songs/sun.ogg.
#
# The timing is fixed, so the song records can name the second each lyric line starts: a two-bar
# intro of 2.4 s, four phrases of 4.8 s starting at 2.4, 7.2, 12.0 and 16.8 s, and a 2.4 s ending.
# Needs: espeak-ng, sox (apt-get install espeak-ng sox libsox-fmt-all).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
pack="$root/content/demo"
# shellcheck source=../voices/loudness.sh
source "$root/tools/voices/loudness.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=22050
beat=0.6

note() {  # note FILE FREQUENCY: one plucked beat, or a rest for 0
  if [ "$2" = 0 ]; then
    sox -q -r $rate -n -c 1 "$1" trim 0 $beat
  else
    sox -q -r 44100 -n -c 1 "$1" synth $beat pluck "$2" fade q 0.005 $beat 0.3 gain -9 rate $rate
  fi
}
# Frequencies: C4 262, D4 294, E4 330, F4 349, G4 392, A4 440, C5 523.
intro=(392 330 392 330)
phrases=(
  "262 262 392 392 440 440 392 0"
  "349 349 330 330 294 294 262 0"
  "392 392 349 349 330 330 294 0"
  "262 330 392 523 440 392 262 0"
)
ending=(523 392 262 0)

melody() {  # melody FILE NOTES...: the notes one after another
  local out="$1" parts=() i=0
  shift
  for n in "$@"; do
    note "$tmp/n$i.wav" "$n"
    parts+=("$tmp/n$i.wav")
    i=$((i + 1))
  done
  sox -q "${parts[@]}" "$out"
}

make_song() {  # make_song LANGUAGE VOICE SPEED LINE1 LINE2 LINE3 LINE4
  local lang="$1" voice="$2" speed="$3"
  shift 3
  local pieces=("$tmp/intro.wav") i=0
  melody "$tmp/intro.wav" "${intro[@]}"
  for line in "$@"; do
    # shellcheck disable=SC2086
    melody "$tmp/m$i.wav" ${phrases[$i]}
    espeak-ng -v "$voice+f3" -s "$speed" -p 70 -w "$tmp/raw$i.wav" -- "$line"
    # The line starts with its phrase and never runs past it.
    sox -q "$tmp/raw$i.wav" -r $rate -c 1 "$tmp/v$i.wav" silence 1 0.02 0.5% pad 0.1 5 trim 0 4.8
    sox -q -m -v 0.8 "$tmp/m$i.wav" -v 1.0 "$tmp/v$i.wav" "$tmp/p$i.wav" trim 0 4.8
    pieces+=("$tmp/p$i.wav")
    i=$((i + 1))
  done
  melody "$tmp/end.wav" "${ending[@]}"
  pieces+=("$tmp/end.wav")
  mkdir -p "$pack/clips/$lang/songs"
  sox -q "${pieces[@]}" "$tmp/song.wav"
  level_to "$tmp/song.wav" "$tmp/level.wav" "${LOUDNESS_TARGET[voice]}"
  sox -q "$tmp/level.wav" -C 3 "$pack/clips/$lang/songs/sun.ogg"
}

make_song en en-us 135 \
  "The sun says hello to you and me." \
  "The birds sing songs up in the tree." \
  "We wash our hands and clap, clap, clap." \
  "Then we all sit down for a nap."
make_song fil es-419 130 \
  "Bumabati ang araw sa atin." \
  "Umaawit ang ibon sa puno." \
  "Hugas kamay, palakpak, palakpak." \
  "Tapos tayo ay magpapahinga."
echo "wrote $pack/clips/en/songs/sun.ogg and $pack/clips/fil/songs/sun.ogg"
