#include "platform/image/TJpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace
{

// The three excluded codes lie within the range but start no frame: 0xC4 holds Huffman tables,
// 0xC8 is reserved and 0xCC sets arithmetic coding conditions.
bool IsFrameMarker(std::uint8_t m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool IsRestartMarker(std::uint8_t m)
{
    return m >= 0xD0 && m <= 0xD7;
}

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the decoder. Warnings and messages are dropped.
struct TJpegError {
    // Must stay the first member: ExitOnError turns libjpeg's pointer to the manager back into a
    // pointer to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void ExitOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->jump, 1);
}

// The default handlers would print to stderr. Since warnings are dropped, damage that libjpeg can
// conceal still yields a picture.
void DropMessage(j_common_ptr) {}
void DropEmit(j_common_ptr, int) {}

// Everything the guarded decode touches lives here, outside the frame that
// calls setjmp, so nothing it needs after a jump is a modified local.
struct TJpegJob {
    jpeg_decompress_struct info;
    TJpegError error;
    std::vector<JSAMPLE> row;
    // Tells the error path whether there is a decompressor to destroy.
    bool created = false;
};

// Largest memory libjpeg may take for one picture (a progressive 64-megapixel
// picture keeps all its coefficients).
constexpr long kMaxDecoderMemory = 768L << 20;

bool RunDecoder(TJpegJob* job, const std::uint8_t* data, std::size_t size, TPixelImage* picture,
                int width, int height)
{
    job->info.err = jpeg_std_error(&job->error.manager);
    job->error.manager.error_exit = ExitOnError;
    job->error.manager.output_message = DropMessage;
    job->error.manager.emit_message = DropEmit;
    if (setjmp(job->error.jump)) {
        if (job->created)
            jpeg_destroy_decompress(&job->info);
        job->created = false;
        return false;
    }
    jpeg_create_decompress(&job->info);
    job->created = true;
    job->info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&job->info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&job->info, TRUE) != JPEG_HEADER_OK ||
        int(job->info.image_width) != width || int(job->info.image_height) != height) {
        jpeg_destroy_decompress(&job->info);
        job->created = false;
        return false;
    }
    const bool cmyk =
        job->info.jpeg_color_space == JCS_CMYK || job->info.jpeg_color_space == JCS_YCCK;
    job->info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&job->info);
    const int components = job->info.output_components;
    if (int(job->info.output_width) != width || int(job->info.output_height) != height ||
        components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&job->info);
        job->created = false;
        return false;
    }
    // Adobe writers store CMYK inverted (0 is full ink).
    const bool inverted = job->info.saw_Adobe_marker;
    job->row.resize(std::size_t(width) * std::size_t(components));
    while (job->info.output_scanline < job->info.output_height) {
        JSAMPROW rows[1] = {job->row.data()};
        if (jpeg_read_scanlines(&job->info, rows, 1) != 1)
            break;
        const int y = int(job->info.output_scanline) - 1;
        const JSAMPLE* s = job->row.data();
        for (int x = 0; x < width; ++x, s += components) {
            int r = s[0], g = s[1], b = s[2];
            if (cmyk) {
                int c = s[0], m = s[1], yy = s[2], k = s[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                r = c * k / 255;
                g = m * k / 255;
                b = yy * k / 255;
            }
            picture->SetPixel(x, y,
                              0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) |
                                  std::uint32_t(b));
        }
    }
    jpeg_finish_decompress(&job->info);
    jpeg_destroy_decompress(&job->info);
    job->created = false;
    return true;
}

} // namespace

TScanState TJpegCodec::Scan(const std::uint8_t* data, std::size_t size)
{
    if (fPhase == TPhase::Start) {
        if (size < 2)
            return TScanState::NeedMore;
        if (data[0] != 0xFF || data[1] != 0xD8)
            return TScanState::Invalid;
        fPos = 2;
        fPhase = TPhase::Markers;
    }
    for (;;) {
        if (fPhase == TPhase::Entropy) {
            // Inside a scan a 0xFF byte is followed by a stuffed 0, a restart
            // marker or fill bytes; any other marker ends the scan.
            if (fEntropyStart == 0)
                fEntropyStart = fPos;
            for (;;) {
                if (fPos >= size)
                    return TScanState::NeedMore;
                const void* hit = std::memchr(data + fPos, 0xFF, size - fPos);
                if (!hit) {
                    fPos = size;
                    return TScanState::NeedMore;
                }
                fPos = std::size_t(static_cast<const std::uint8_t*>(hit) - data);
                if (fPos + 1 >= size)
                    return TScanState::NeedMore;
                const std::uint8_t next = data[fPos + 1];
                if (next == 0x00 || IsRestartMarker(next))
                    fPos += 2;
                else if (next == 0xFF)
                    fPos += 1;
                else
                    break;
            }
            fEntropyBytes += fPos - fEntropyStart;
            fEntropyStart = 0;
            fPhase = TPhase::Markers;
        }
        // Markers: bytes that are not 0xFF between segments are tolerated, as
        // libjpeg tolerates them.
        while (fPos < size && data[fPos] != 0xFF)
            ++fPos;
        if (fPos + 2 > size)
            return TScanState::NeedMore;
        const std::uint8_t marker = data[fPos + 1];
        if (marker == 0xFF) {
            ++fPos;
            continue;
        }
        if (marker == 0xD9) {
            // With Huffman codes every 8 x 8 block of the picture takes at
            // least one bit of the scans (its first DC code); fewer bytes
            // cannot fill what the frame claims, and the decoder would make
            // it up. Arithmetic codes can take less, and are not held to it.
            const std::uint64_t blocks =
                std::uint64_t((Width() + 7) / 8) * std::uint64_t((Height() + 7) / 8);
            if (!fSeenFrame || fScans == 0 || (!fArithmetic && fEntropyBytes * 8 < blocks))
                return TScanState::Invalid;
            return TScanState::Complete;
        }
        if (marker == 0xD8)
            return TScanState::Invalid;
        if (marker == 0x00 || marker == 0x01 || IsRestartMarker(marker)) {
            fPos += 2;
            continue;
        }
        if (fPos + 4 > size)
            return TScanState::NeedMore;
        const std::size_t length = ReadBE16(data + fPos + 2);
        if (length < 2)
            return TScanState::Invalid;
        const std::size_t end = fPos + 2 + length;
        if (IsFrameMarker(marker)) {
            if (length < 8)
                return TScanState::Invalid;
            if (end > size)
                return TScanState::NeedMore;
            if (fSeenFrame)
                return TScanState::Invalid;
            const std::int64_t height = ReadBE16(data + fPos + 5);
            const std::int64_t width = ReadBE16(data + fPos + 7);
            if (!SetSize(width, height)) // a height of 0 (given later by DNL) is not taken
                return TScanState::Invalid;
            fSeenFrame = true;
            fArithmetic = marker >= 0xC9;
        } else if (marker == 0xDA) {
            if (!fSeenFrame || ++fScans > kMaxScans)
                return TScanState::Invalid;
            fPos = end;
            fPhase = TPhase::Entropy;
            continue;
        }
        fPos = end;
    }
}

bool TJpegCodec::Decode(const std::uint8_t* data, std::size_t size, TPixelImage& picture)
{
    // Decoding goes into a local picture, so the caller's is untouched on failure.
    TPixelImage decoded(Width(), Height());
    // The job belongs to this frame, which the jump does not unwind, so its row buffer is freed
    // normally on either result.
    auto job = std::make_unique<TJpegJob>();
    std::memset(&job->info, 0, sizeof job->info);
    if (!RunDecoder(job.get(), data, size, &decoded, Width(), Height()))
        return false;
    picture = std::move(decoded);
    return true;
}
