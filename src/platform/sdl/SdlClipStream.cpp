/*
 * Turns an Ogg Vorbis or WAV file into 16-bit samples at the output's rate and channel count, a
 * piece at a time. ClipStream::open picks the decoder by the file's ending and refuses formats
 * beyond the limits. After that the data is pulled: read asks fill for the source frames around
 * its position, fill lets the Source append a piece to pending_, and read interpolates between
 * neighbours and drops what it has passed. A Source has to be opened before it decodes, because
 * open sets the channel count and layout that decode divides by.
 */
#include "platform/sdl/SdlClipStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace dalawa::sdl::detail {

namespace {

// Decodes through libvorbisfile straight into the caller's vector, without a buffer of its own in
// between.
class OggSource final : public ClipStream::Source {
public:
    ~OggSource() override {
        // opened_ is set once ov_open_callbacks has succeeded; from then on ov_clear frees the
        // decoder and closes the FILE through the default callbacks.
        if (opened_) ov_clear(&file_);
    }
    bool open(const std::string& path, std::string& error) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            error = "cannot be opened";
            return false;
        }
        if (ov_open_callbacks(f, &file_, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {  // owns f from here on success
            // A failed open leaves the file with the caller, so it has to be closed here.
            std::fclose(f);
            error = "is not an Ogg Vorbis file";
            return false;
        }
        opened_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->rate < 1) {
            error = "has no audio stream";
            return false;
        }
        rate = static_cast<int>(info->rate);
        channels = info->channels;
        return true;
    }
    std::size_t decode(std::vector<std::int16_t>& out, std::size_t frames) override {
        // Two bytes a sample: 2048 stereo frames ask for 8192 bytes, which are 4096 samples.
        const std::size_t bytes = frames * static_cast<std::size_t>(channels) * 2;
        const std::size_t at = out.size();
        // Grows to the full request so that ov_read can write in place behind the samples already
        // waiting; the unfilled rest is cut off at the end.
        out.resize(at + bytes / 2);
        char* dst = reinterpret_cast<char*>(out.data() + at);
        std::size_t got = 0;
        // One ov_read call gives at most a packet's worth of sound, so a piece takes several
        // calls.
        while (got < bytes) {
            int section = 0;
            // The last arguments ask for little-endian, two-byte, signed samples.
            const long n = ov_read(&file_, dst + got, static_cast<int>(bytes - got), 0, 2, 1, &section);
            if (n == OV_HOLE) continue;  // a gap in the data: go on after it
            if (n <= 0) break;           // the end, or a broken file: the clip ends here
            // A chained file may change its format; the stream keeps the first one's.
            got += static_cast<std::size_t>(n);
        }
        // Samples decoded before the end or an error are still handed out; 0 is returned when not
        // even one whole frame came.
        const std::size_t whole = got / (static_cast<std::size_t>(channels) * 2);
        out.resize(at + whole * static_cast<std::size_t>(channels));
        return whole;
    }
    // ov_pcm_seek gives an error code instead of 0 for a file that cannot seek, and fill then ends
    // the clip instead of looping it.
    bool rewind() override { return ov_pcm_seek(&file_, 0) == 0; }

private:
    OggVorbis_File file_{};
    bool opened_ = false;
};

// Put together by shifts, so the result does not depend on the machine's byte order.
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A sample of the data as 16 bits: integer PCM of 8 (unsigned) to 32 bits, IEEE float of 32 or 64.
std::int16_t wavSample(const unsigned char* p, bool isFloat, int bytes) {
    if (isFloat) {
        double v;
        if (bytes == 4) {
            float f;
            // Copied rather than read through a cast pointer: the bytes in the file buffer need
            // not be aligned for a float.
            std::memcpy(&f, p, 4);
            v = f;
        } else {
            std::memcpy(&v, p, 8);
        }
        if (!(v == v)) v = 0;  // NaN: silence
        // Full scale is 32768, so 0.5 gives 16384, while 1.0 would give 32768 and is clamped to
        // 32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)));
    }
    switch (bytes) {
        // Unsigned 8-bit sound rests at 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
        // 32512.
        case 1: return static_cast<std::int16_t>((p[0] - 128) * 256);
        case 2: return static_cast<std::int16_t>(le16(p));
        // The low bytes come first, so 24 bits are read from p + 1 and 32 bits from p + 2; the
        // lower bits are dropped without rounding.
        default: return static_cast<std::int16_t>(le16(p + bytes - 2));  // the top 16 bits
    }
}

// Uncompressed WAV: integer PCM (8, 16, 24 or 32 bits) or IEEE float (32 or 64 bits), also in the
// extensible format chunk.
class WavSource final : public ClipStream::Source {
public:
    bool open(const std::string& path, std::string& error) {
        in_.open(path, std::ios::binary);
        if (!in_) {
            error = "cannot be opened";
            return false;
        }
        unsigned char head[12];
        if (!in_.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
            error = "is not a WAV file";
            return false;
        }
        bool format = false;
        unsigned char chunk[8];
        // Walks the chunks in file order, skipping unknown ones, until the data chunk; the stream
        // is then left at its first sample.
        while (in_.read(reinterpret_cast<char*>(chunk), 8)) {
            const std::uint32_t size = le32(chunk + 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                unsigned char f[26];
                // 26 bytes reach just past the sub-format code at offset 24. A plain chunk of 16
                // bytes is read as it is, and the have >= 26 test below keeps the unread part of f
                // from being used.
                const std::uint32_t have = std::min<std::uint32_t>(size, 26);
                if (!in_.read(reinterpret_cast<char*>(f), have)) break;
                std::uint16_t coding = le16(f);
                if (coding == 0xFFFE && have >= 26) coding = le16(f + 24);  // extensible: the sub-format's code
                const int bits = le16(f + 14);
                isFloat_ = coding == 3;
                const bool pcm = coding == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
                if (!pcm && !(isFloat_ && (bits == 32 || bits == 64))) {
                    error = "is WAV coding " + std::to_string(coding) + " of " + std::to_string(bits) +
                            " bits, not integer PCM or float";
                    return false;
                }
                sampleBytes_ = bits / 8;
                channels = le16(f + 2);
                rate = static_cast<int>(le32(f + 4));
                format = channels > 0 && rate > 0;
                // Skips what was not read, plus the pad byte that follows a chunk of odd size: a
                // 40-byte chunk leaves 14 bytes to pass.
                in_.seekg(static_cast<std::streamoff>(size - have + (size & 1)), std::ios::cur);
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // Samples cannot be interpreted without a valid format, so a data chunk that comes
                // before one ends the search.
                if (!format) break;
                dataStart_ = in_.tellg();
                dataBytes_ = size;
                return true;
            } else {
                in_.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
            }
        }
        error = "has no PCM data";
        return false;
    }
    std::size_t decode(std::vector<std::int16_t>& out, std::size_t frames) override {
        const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(sampleBytes_);
        // Counted in whole frames: 16-bit stereo has 4 bytes a frame, so 10 bytes left give 2
        // frames and the odd 2 bytes are not played.
        const std::size_t left = (dataBytes_ - read_) / frameBytes;
        const std::size_t n = std::min(frames, left);
        if (n == 0) return 0;
        bytes_.resize(n * frameBytes);
        in_.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
        // The header may promise more than the file holds; gcount tells what really arrived.
        const std::size_t got = static_cast<std::size_t>(in_.gcount()) / frameBytes;
        read_ += got * frameBytes;
        for (std::size_t i = 0; i < got * static_cast<std::size_t>(channels); ++i)
            out.push_back(wavSample(&bytes_[i * static_cast<std::size_t>(sampleBytes_)], isFloat_, sampleBytes_));
        if (got < n) read_ = dataBytes_;  // a short file ends where its bytes do
        return got;
    }
    bool rewind() override {
        // A read past the end leaves the stream failed, and seekg does nothing on a failed stream,
        // so the state is cleared first.
        in_.clear();
        in_.seekg(dataStart_);
        read_ = 0;
        return static_cast<bool>(in_);
    }

private:
    std::ifstream in_;
    std::streampos dataStart_{};
    std::uint64_t dataBytes_ = 0;
    std::uint64_t read_ = 0;
    bool isFloat_ = false;
    int sampleBytes_ = 2;
    std::vector<unsigned char> bytes_;  // one piece of the file, kept for the next
};

// Ignores the case of s alone: tail has to be given in lower case.
bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

}  // namespace

std::unique_ptr<ClipStream> ClipStream::open(const std::string& path, int outRate, int outChannels, std::string& error) {
    if (outRate < 1 || outChannels < 1) {
        error = "no output format";
        return nullptr;
    }
    std::unique_ptr<Source> source;
    // The ending alone decides: anything but .wav goes to the Ogg decoder, which reports a file it
    // cannot read.
    if (endsWith(path, ".wav")) {
        auto wav = std::make_unique<WavSource>();
        if (!wav->open(path, error)) return nullptr;
        source = std::move(wav);
    } else {
        auto ogg = std::make_unique<OggSource>();
        if (!ogg->open(path, error)) return nullptr;
        source = std::move(ogg);
    }
    // A damaged header can claim thousands of channels or a rate of billions: the buffers follow
    // them, so such a file is refused rather than trusted.
    if (source->channels > kMaxChannels || source->rate > kMaxRate) {
        error = "claims " + std::to_string(source->channels) + " channels at " + std::to_string(source->rate) +
                " Hz (at most " + std::to_string(kMaxChannels) + " channels and " + std::to_string(kMaxRate) + " Hz)";
        return nullptr;
    }
    return std::make_unique<ClipStream>(std::move(source), outRate, outChannels);
}

// step_ is computed from source_, not from the parameter, which has been moved from by then; this
// relies on source_ being declared before step_. A 22050 Hz file on a 44100 Hz output gives a step
// of 0.5.
ClipStream::ClipStream(std::unique_ptr<Source> source, int outRate, int outChannels)
    : source_(std::move(source)), outChannels_(outChannels),
      step_(static_cast<double>(source_->rate) / outRate) {
    // read asks for index kPieceFrames at most, so fill decodes with no more than 2048 frames
    // waiting and ends with no more than 4096. The reserved room covers that, and playing does not
    // reallocate.
    pending_.reserve((kPieceFrames * 2 + 2) * static_cast<std::size_t>(source_->channels));
}

bool ClipStream::fill(std::size_t need) {
    const std::size_t ch = static_cast<std::size_t>(source_->channels);
    // Index need exists once there are more than need frames, hence <= and not <.
    while (pending_.size() / ch <= need) {
        if (ended_) return false;
        if (source_->decode(pending_, kPieceFrames) == 0) {
            // The restarted clip is appended right behind its last frame, so interpolation runs
            // across the seam. A clip that yields nothing after rewinding ends here instead of
            // looping forever.
            if (loop && source_->rewind() && source_->decode(pending_, kPieceFrames) > 0) continue;
            ended_ = true;
            return false;
        }
    }
    return true;
}

std::size_t ClipStream::read(std::int16_t* out, std::size_t frames) {
    const std::size_t ch = static_cast<std::size_t>(source_->channels);
    const std::size_t oc = static_cast<std::size_t>(outChannels_);
    std::size_t written = 0;
    while (written < frames) {
        // Keep the buffer small: drop the frames the position has passed.
        if (pos_ >= static_cast<double>(kPieceFrames)) {
            // Whole frames go and the fraction stays: at 2048.5, 2048 frames are dropped and pos_
            // becomes 0.5. Waiting for a full piece saves moving the rest of the vector for each
            // output frame.
            const std::size_t passed = static_cast<std::size_t>(pos_);
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(std::min(passed * ch, pending_.size())));
            pos_ -= static_cast<double>(passed);
        }
        const std::size_t i = static_cast<std::size_t>(pos_);
        if (!fill(i)) break;
        // At the clip's last frame there is no neighbour; b then equals a and the sample is held.
        const bool hasNext = fill(i + 1);
        const double frac = pos_ - static_cast<double>(i);
        // Taken after both fills, because decoding appends to pending_ and may move its storage.
        const std::int16_t* a = &pending_[i * ch];
        const std::int16_t* b = hasNext ? &pending_[(i + 1) * ch] : a;
        // Linear interpolation: with frac 0.25 between 100 and 200 the result is 125.
        auto sample = [&](std::size_t c) {
            return static_cast<double>(a[c]) + (static_cast<double>(b[c]) - static_cast<double>(a[c])) * frac;
        };
        for (std::size_t c = 0; c < oc; ++c) {
            double v;
            // Equal counts map one to one, mono goes to every output channel, and a mono output
            // gets the average. Otherwise channels pair by index: six into two keeps the first
            // two, two into four repeats the second.
            if (ch == oc) v = sample(c);
            else if (ch == 1) v = sample(0);
            else if (oc == 1) {
                v = 0;
                for (std::size_t k = 0; k < ch; ++k) v += sample(k);
                v /= static_cast<double>(ch);
            } else v = sample(std::min(c, ch - 1));
            out[written * oc + c] = static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
        }
        ++written;
        pos_ += step_;
    }
    // When the clip ends early the rest of out is left as it was; the caller has to go by this
    // count.
    return written;
}

}  // namespace dalawa::sdl::detail
