/*
 * Works out how long a WAV or Ogg Vorbis file plays from its headers, without decoding any sound.
 * readClipInfo picks the parser by the file's first bytes, not by its extension. WAV divides the
 * size of the data chunk by the byte rate; Ogg divides the end position on the last page by the
 * sample rate. A parser that fails returns false with a reason in error and leaves seconds
 * untouched. clipOfFile passes that failure to its caller, while ClipLength::readNow logs it and
 * settles for a length of 0.
 */
#include "platform/ClipInfo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"

namespace dalawa::rt {

namespace {

// Values are put together byte by byte, so the result depends neither on the machine's byte order
// nor on the alignment of p. The caller must have checked that enough bytes are there.
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as an int
    // would run into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(le32(p)) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}

// Reads count bytes at offset; fewer at the end of the file.
std::vector<unsigned char> readAt(std::ifstream& in, std::uint64_t offset, std::size_t count) {
    std::vector<unsigned char> buf(count);
    // A read that hit the end of the file leaves the stream in a failed state, in which seeking
    // and reading do nothing. Clearing it lets one stream serve many reads.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(count));
    buf.resize(in ? count : static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return buf;
}

// ---- WAV ----

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

bool wavLength(std::ifstream& in, std::uint64_t fileSize, double& seconds, std::string& error) {
    // Skips "RIFF", the 4-byte size and "WAVE". The position is 64 bits wide, so adding a chunk's
    // 32-bit size cannot wrap it round, and since it grows by at least 8 each turn the loop ends.
    std::uint64_t pos = 12;
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    while (pos + 8 <= fileSize) {
        const auto head = readAt(in, pos, 8);
        if (head.size() < 8) break;
        const std::string_view id(reinterpret_cast<const char*>(head.data()), 4);
        const std::uint32_t size = le32(head.data() + 4);
        const std::uint64_t body = pos + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > fileSize) {
                error = "truncated WAV format chunk";
                return false;
            }
            // 40 bytes cover the extensible form of the chunk, the longest one read here, so a
            // huge declared size does not lead to a huge buffer.
            const auto fmt = readAt(in, body, std::min<std::uint32_t>(size, 40));
            if (fmt.size() < 16) {
                error = "truncated WAV format chunk";
                return false;
            }
            std::uint16_t format = le16(fmt.data());
            if (format == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                if (fmt.size() < 26) {
                    error = "truncated WAV extensible format chunk";
                    return false;
                }
                // Offset 24 is the 16 basic bytes, then 2 for the extension's size, 2 for the
                // valid bits and 4 for the channel mask.
                format = le16(fmt.data() + 24);
            }
            if (format != kFormatPcm && format != kFormatFloat) {
                error = "WAV sample format " + std::to_string(format) + " is not PCM or IEEE float";
                return false;
            }
            if (le16(fmt.data() + 2) == 0) {
                error = "WAV format chunk has no channels";
                return false;
            }
            byteRate = le32(fmt.data() + 8);
            if (byteRate == 0) {
                error = "WAV format chunk has a byte rate of 0";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            // The length needs the byte rate, so a data chunk met first cannot be measured.
            if (!haveFormat) {
                error = "WAV data chunk comes before the format chunk";
                return false;
            }
            if (body + size > fileSize) {
                error = "truncated WAV file: the data chunk holds " + std::to_string(size) + " bytes, the file has " +
                        std::to_string(fileSize - body);
                return false;
            }
            // 16-bit stereo at 44100 Hz has a byte rate of 176400, so a data chunk of 352800 bytes
            // lasts 2 seconds.
            seconds = static_cast<double>(size) / byteRate;
            return true;
        }
        // A chunk of 5 bytes at position 12 has its body at 20 and the next chunk at 26, not 25.
        pos = body + size + (size & 1u);  // chunks are padded to an even size
    }
    error = haveFormat ? "truncated WAV file: no data chunk" : "truncated WAV file: no format chunk";
    return false;
}

// ---- Ogg Vorbis ----

std::uint32_t oggCrc(std::uint32_t crc, const unsigned char* data, std::size_t n) {
    // Built on the first call and shared by later ones. The running crc is passed in and returned,
    // so a checksum can be taken over several pieces in turn, as parsePage does.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    // The top byte of the crc combined with the data byte picks the entry, because this checksum
    // works from the highest bit down.
    for (std::size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
    return crc;
}

struct OggPage {
    std::size_t length = 0;  // header, segment table and body
    std::uint8_t flags = 0;
    // For Vorbis, the number of samples per channel up to the end of the last packet that finishes
    // on this page.
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    std::size_t bodyOffset = 0;
};

constexpr std::uint8_t kEndOfStream = 0x04;

// Parses the page at p if one starts there, lies wholly inside the buffer and passes its checksum.
bool parsePage(const unsigned char* p, std::size_t avail, OggPage& page) {
    // 27 bytes is the fixed part of a page header, whose last byte counts the segments; p[4] is
    // the format version, which must be 0.
    if (avail < 27 || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return false;
    const std::size_t segments = p[26];
    if (avail < 27 + segments) return false;
    std::size_t body = 0;
    // Each segment entry holds 0 to 255, so a body has at most 255 * 255 = 65025 bytes.
    for (std::size_t i = 0; i < segments; ++i) body += p[27 + i];
    const std::size_t length = 27 + segments + body;
    if (avail < length) return false;
    // The checksum is computed with its own field read as zeros.
    static constexpr unsigned char kZeros[4] = {0, 0, 0, 0};
    // Three pieces: bytes 0 to 21, four zeros in place of the checksum at 22 to 25, then the rest
    // from 26.
    std::uint32_t crc = oggCrc(0, p, 22);
    crc = oggCrc(crc, kZeros, 4);
    crc = oggCrc(crc, p + 26, length - 26);
    if (crc != le32(p + 22)) return false;
    page.length = length;
    page.flags = p[5];
    page.granule = le64(p + 6);
    page.serial = le32(p + 14);
    page.bodyOffset = 27 + segments;
    return true;
}

bool oggLength(std::ifstream& in, std::uint64_t fileSize, double& seconds, std::string& error) {
    // The largest possible page, so a complete first page fits whatever its size.
    const auto head = readAt(in, 0, 27 + 255 + 255 * 255);
    OggPage first;
    if (!parsePage(head.data(), head.size(), first)) {
        error = "damaged or truncated Ogg file: the first page is unreadable";
        return false;
    }
    const unsigned char* packet = head.data() + first.bodyOffset;
    const std::size_t packetSize = first.length - first.bodyOffset;
    if (packetSize < 30 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
        error = "Ogg stream is not Vorbis";
        return false;
    }
    // The rate follows the packet type (1 byte), "vorbis" (6), the version (4) and the channel
    // count (1), hence offset 12.
    const std::uint32_t rate = le32(packet + 12);
    if (rate == 0) {
        error = "Vorbis header has a sample rate of 0";
        return false;
    }

    // The last page is at most 65307 bytes long, so it starts within this tail.
    constexpr std::size_t kTail = 27 + 255 + 255 * 255;
    const std::uint64_t tailStart = fileSize > kTail ? fileSize - kTail : 0;
    const auto tail = readAt(in, tailStart, static_cast<std::size_t>(fileSize - tailStart));
    // Searches backwards, so the first match is the last page. A tail of 100 bytes starts at index
    // 73, the last place where 27 bytes still fit; one shorter than 27 skips the loop.
    for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        OggPage page;
        // Comparing one byte first avoids a full parse at most positions. "OggS" may turn up by
        // chance inside sound data, which the checksum sorts out, and pages of another stream are
        // passed over.
        if (tail[i] != 'O' || !parsePage(tail.data() + i, tail.size() - i, page) || page.serial != first.serial)
            continue;
        // A cut file ends on an earlier page, which lacks the end-of-stream flag.
        if (!(page.flags & kEndOfStream)) {
            error = "truncated Ogg file: the last page does not end the stream";
            return false;
        }
        // All bits set means that no packet ends on this page, so it gives no position to measure
        // by.
        if (page.granule == ~std::uint64_t{0}) {
            error = "damaged Ogg file: the last page has no end position";
            return false;
        }
        // An end position of 96000 at 48000 Hz gives 2 seconds.
        seconds = static_cast<double>(page.granule) / rate;
        return true;
    }
    error = "truncated Ogg file: no complete last page";
    return false;
}

}  // namespace

bool readClipInfo(const std::string& path, double& seconds, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) {
        error = "cannot read the file";
        return false;
    }
    const auto fileSize = static_cast<std::uint64_t>(end);
    const auto magic = readAt(in, 0, 12);
    if (magic.size() >= 12 && std::memcmp(magic.data(), "RIFF", 4) == 0 && std::memcmp(magic.data() + 8, "WAVE", 4) == 0)
        return wavLength(in, fileSize, seconds, error);
    if (magic.size() >= 4 && std::memcmp(magic.data(), "OggS", 4) == 0) return oggLength(in, fileSize, seconds, error);
    error = magic.size() < 12 ? "file too short for a sound file" : "not a WAV or Ogg Vorbis file";
    return false;
}

void ClipLength::readNow() const {
    // The path is taken out before the read, so unreadFile_ ends up empty whether or not the read
    // succeeds. The clear() matters because a moved-from string may still hold text.
    const std::string file = std::move(unreadFile_);
    unreadFile_.clear();
    std::string why;
    if (!readClipInfo(file, seconds_, why)) {
        seconds_ = 0;
        log::error(ContentError{file, "", why}.str());
    }
}

// Reads the length at once, unlike readNow. The caller owns the clip; on failure the result is
// null and error holds the reason.
std::unique_ptr<AudioClip> clipOfFile(const std::string& id, const std::string& name, const std::string& path,
                                      std::string& error) {
    double seconds = 0;
    if (!readClipInfo(path, seconds, error)) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->id = id;
    clip->name = name;
    clip->path = path;
    clip->length = seconds;
    return clip;
}

}  // namespace dalawa::rt
