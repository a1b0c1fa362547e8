# Loudness of the demo pack's clips, sourced by the scripts that make or level them. One target per
# kind of clip, as RMS level in dBFS: the voices are the clearest thing a child hears, the effects sit
# below them and the music (played at its channel's own volume) below both.
# Needs sox.

declare -A LOUDNESS_TARGET=([voice]=-20 [effect]=-26 [music]=-26)

# The RMS level of a sound file, in dBFS.
rms_db() {
    sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'
}

# The kind of a clip from its path below clips/: voice, effect or music.
clip_kind() {
    case "$1" in
        */clips/sfx/*) echo effect ;;
        */clips/music/*) echo music ;;
        *) echo voice ;;
    esac
}

# The peak level of a sound file, in dBFS.
peak_db() {
    sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }'
}

# Writes IN levelled to the TARGET RMS level as OUT (16-bit WAV). Where the gain would push the peaks
# past -1 dBFS a limiter holds them, which lowers the RMS a little, so it repeats until the level is
# within 0.2 dB of the target (at most four times).
level_to() {
    local in="$1" out="$2" target="$3" work last pass gain limit
    work="$(mktemp -d)"
    last="$work/0.wav"
    sox "$in" -b 16 "$last"
    for pass in 1 2 3 4; do
        gain="$(awk -v t="$target" -v r="$(rms_db "$last")" 'BEGIN { printf "%.2f", t - r }')"
        if awk -v g="$gain" 'BEGIN { exit !(g < 0.2 && g > -0.2) }'; then break; fi
        limit=""
        if awk -v g="$gain" -v p="$(peak_db "$last")" 'BEGIN { exit !(p + g > -1) }'; then limit="-l"; fi
        sox "$last" -b 16 "$work/$pass.wav" gain $limit "$gain"
        last="$work/$pass.wav"
    done
    cp "$last" "$out"
    rm -rf "$work"
}
