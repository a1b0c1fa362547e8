#!/usr/bin/env bash
# Makes the demo pack's spoken clips from words.tsv with espeak-ng: mono Ogg Vorbis, 22.05 kHz,
# quality 2, levelled to the voices' loudness (loudness.sh), written to
# content/demo/clips/<language>/<clip id>.ogg.
#
#   bash tools/voices/make_voices.sh [--missing] [WORDS_FILE] [PACK_DIR]
#
# --missing makes only the clips that do not exist yet; without it every clip is made again (espeak-ng
# output differs slightly from run to run, so a full run changes every file).
#
# A line may name a voice variant in a fourth column: 2 is the second speaker of a conversation, the
# same language's voice with the espeak-ng variant f3 and a higher pitch, so two speakers sound apart.
# Lines without it use the first voice.
#
# English uses the en-us voice. Filipino has no voice of its own in espeak-ng; its Latin American
# Spanish voice (es-419) reads Filipino spelling closely (the same five vowels, ñ, syllables read as
# written). A clip recorded by a person can replace any file: keep its id and the format above.
# Needs: espeak-ng, sox, vorbis-tools (apt-get install espeak-ng sox vorbis-tools).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=loudness.sh
source "$here/loudness.sh"
missing_only=0
if [[ "${1:-}" == "--missing" ]]; then
    missing_only=1
    shift
fi
words="${1:-$here/words.tsv}"
pack="${2:-$here/../../content/demo}"
declare -A voice=([en]="en-us" [fil]="es-419")
declare -A speed=([en]=140 [fil]=135)
declare -A variant=([1]="" [2]="+f3")
declare -A pitch=([1]=50 [2]=70)

for tool in espeak-ng sox oggenc; do
    command -v "$tool" >/dev/null || { echo "make_voices: $tool is missing" >&2; exit 1; }
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
count=0
while IFS=$'\t' read -r lang id text speaker; do
    [[ -z "$lang" || "$lang" == \#* ]] && continue
    speaker="${speaker:-1}"
    if [[ -z "${pitch[$speaker]:-}" ]]; then
        echo "make_voices: $words: unknown voice variant \"$speaker\" for $id" >&2
        exit 1
    fi
    if [[ -z "${voice[$lang]:-}" ]]; then
        echo "make_voices: $words: unknown language \"$lang\" for $id" >&2
        exit 1
    fi
    out="$pack/clips/$lang/$id.ogg"
    [[ $missing_only == 1 && -f "$out" ]] && continue
    mkdir -p "$(dirname "$out")"
    espeak-ng -v "${voice[$lang]}${variant[$speaker]}" -s "${speed[$lang]}" -p "${pitch[$speaker]}" -w "$tmp/raw.wav" -- "$text"
    # Trim the leading silence, pad a little at the end, and make it mono 22.05 kHz.
    sox "$tmp/raw.wav" -r 22050 -c 1 "$tmp/clip.wav" silence 1 0.02 0.5% pad 0 0.15
    level_to "$tmp/clip.wav" "$tmp/level.wav" "${LOUDNESS_TARGET[voice]}"
    oggenc -Q -q 2 -o "$out" "$tmp/level.wav"
    count=$((count + 1))
done < "$words"
echo "make_voices: wrote $count clips under $pack/clips"
