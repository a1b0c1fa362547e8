// A clip decoded a piece at a time: as it plays, so that a song of several minutes holds a few
// kilobytes of samples instead of all of them, or all at once for a short clip kept whole. Reads Ogg
// Vorbis (libvorbisfile) and uncompressed WAV (integer PCM of 8 to 32 bits, float of 32 or 64), and
// hands out interleaved 16-bit samples at the output's rate and channel count.
//
// Not thread-safe: one thread reads a stream at a time (the mixer's, once it plays).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dalawa::sdl::detail {

class ClipStream {
public:
    // The decoder of one file format, at the file's own rate and channel count.
    class Source {
    public:
        virtual ~Source() = default;
        // Appends up to about `frames` frames to out; 0 at the end of the file.
        virtual std::size_t decode(std::vector<std::int16_t>& out, std::size_t frames) = 0;
        // Back to the first sample; false when the file cannot seek.
        virtual bool rewind() = 0;
        int rate = 0;
        int channels = 0;
    };

    // Opens path for output at outRate and outChannels; nullptr with the reason when the file is
    // missing, unreadable or of another format.
    static std::unique_ptr<ClipStream> open(const std::string& path, int outRate, int outChannels, std::string& error);

    // Writes up to `frames` frames to out (frames x outChannels samples); fewer only at the end of
    // the clip, 0 once it is over. With loop set the clip starts again instead of ending.
    std::size_t read(std::int16_t* out, std::size_t frames);

    bool loop = false;
    int sourceRate() const { return source_->rate; }
    int sourceChannels() const { return source_->channels; }
    // Samples held now between decoding and output: bounded by the piece size, whatever the clip's length.
    std::size_t bufferedSamples() const { return pending_.capacity(); }

    // The frames decoded at a time.
    static constexpr std::size_t kPieceFrames = 2048;
    // The most channels and the highest rate a file may have.
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxRate = 384000;

    ClipStream(std::unique_ptr<Source> source, int outRate, int outChannels);

private:
    // Makes sure source frames up to index `need` (relative to pending_) are there; false at the end.
    bool fill(std::size_t need);

    std::unique_ptr<Source> source_;
    int outChannels_;
    double step_;                        // source frames per output frame
    double pos_ = 0;                     // position in pending_, in source frames
    std::vector<std::int16_t> pending_;  // decoded source frames not yet passed
    bool ended_ = false;
};

}  // namespace dalawa::sdl::detail
