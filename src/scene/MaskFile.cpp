#include "scene/MaskFile.h"

#include <png.h>
// The state's layout, for a state on the stack.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// What the libpng calls share. Plain data only: libpng leaves its calls by
// longjmp, which must not skip a destructor.
struct PngReading {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    char Message[256] = {};
};

// The image as the transforms leave it: 8-bit samples, 1 to 4 channels.
struct PngLayout {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int Channels = 0;
    int Passes = 1;
    std::size_t RowBytes = 0;
};

void KeepPngError(png_structp png, png_const_charp message)
{
    auto* reading = static_cast<PngReading*>(png_get_error_ptr(png));
    std::snprintf(reading->Message, sizeof reading->Message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (an odd ancillary chunk, say) do not stop the reading, nor print.
void IgnorePngWarning(png_structp, png_const_charp) {}

// Owns libpng's read structures for one image.
class PngReader {
public:
    PngReader()
    {
        reading_.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading_, KeepPngError, IgnorePngWarning);
        if (reading_.Png == nullptr)
            throw std::bad_alloc();
        reading_.Info = png_create_info_struct(reading_.Png);
        if (reading_.Info == nullptr) {
            png_destroy_read_struct(&reading_.Png, nullptr, nullptr);
            throw std::bad_alloc();
        }
    }
    ~PngReader() { png_destroy_read_struct(&reading_.Png, &reading_.Info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    PngReading& Reading() { return reading_; }

private:
    PngReading reading_;
};

bool IsBlack(const unsigned char* pixel, int channels)
{
    const bool colour = channels >= 3;
    const unsigned alpha = (channels == 2 || channels == 4) ? pixel[channels - 1] : 255u;
    const unsigned weighted = colour ? 299u * pixel[0] + 587u * pixel[1] + 114u * pixel[2] : 1000u * pixel[0];
    return alpha >= 128u && weighted < 128000u;
}

void MarkBlackRow(const unsigned char* row, const PngLayout& layout, std::uint8_t* flags)
{
    for (std::uint32_t x = 0; x < layout.Width; ++x)
        flags[x] = IsBlack(row + static_cast<std::size_t>(x) * static_cast<std::size_t>(layout.Channels),
                           layout.Channels)
                       ? 1
                       : 0;
}

void ReadRows(PngReading& reading, const PngLayout& layout, unsigned char* rows, std::uint8_t* flags)
{
    const bool wholeImage = layout.Passes > 1;
    for (int pass = 0; pass < layout.Passes; ++pass) {
        for (std::uint32_t y = 0; y < layout.Height; ++y) {
            unsigned char* row = rows + (wholeImage ? static_cast<std::size_t>(y) * layout.RowBytes : 0);
            png_read_row(reading.Png, row, nullptr);
            if (pass == layout.Passes - 1)
                MarkBlackRow(row, layout, flags + static_cast<std::size_t>(y) * layout.Width);
        }
    }
    // The chunks after the pixels too: a file cut before its IEND is refused.
    png_read_end(reading.Png, nullptr);
}

// The file's header, before any transform.
struct PngHeader {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int ColourType = 0;
    bool Interlaced = false;
    bool Transparency = false;
    std::size_t RawRowBytes = 0;
};

// The only functions that libpng can leave by longjmp: no object with a
// destructor lives in them or in what they call. False with the message kept.
bool ReadHeader(PngReading& reading, std::FILE* file, std::uint32_t sideLimit, PngHeader& header)
{
    if (setjmp(png_jmpbuf(reading.Png)) != 0)
        return false;
    png_set_user_limits(reading.Png, sideLimit, sideLimit);
    png_init_io(reading.Png, file);
    png_set_sig_bytes(reading.Png, 8);
    png_read_info(reading.Png, reading.Info);
    header.Width = png_get_image_width(reading.Png, reading.Info);
    header.Height = png_get_image_height(reading.Png, reading.Info);
    header.ColourType = png_get_color_type(reading.Png, reading.Info);
    header.Interlaced = png_get_interlace_type(reading.Png, reading.Info) != PNG_INTERLACE_NONE;
    header.Transparency = png_get_valid(reading.Png, reading.Info, PNG_INFO_tRNS) != 0;
    header.RawRowBytes = png_get_rowbytes(reading.Png, reading.Info);
    return true;
}

bool ReadLayout(PngReading& reading, PngLayout& layout)
{
    if (setjmp(png_jmpbuf(reading.Png)) != 0)
        return false;
    png_set_expand(reading.Png);
    png_set_scale_16(reading.Png);
    layout.Passes = png_set_interlace_handling(reading.Png);
    png_read_update_info(reading.Png, reading.Info);
    layout.Width = png_get_image_width(reading.Png, reading.Info);
    layout.Height = png_get_image_height(reading.Png, reading.Info);
    layout.Channels = png_get_channels(reading.Png, reading.Info);
    layout.RowBytes = png_get_rowbytes(reading.Png, reading.Info);
    return true;
}

bool ReadPixels(PngReading& reading, const PngLayout& layout, unsigned char* rows, std::uint8_t* flags)
{
    if (setjmp(png_jmpbuf(reading.Png)) != 0)
        return false;
    ReadRows(reading, layout, rows, flags);
    return true;
}

// The channels of 8 bits each that the transforms leave.
int ChannelsAfterTransforms(const PngHeader& header)
{
    const int alpha = header.Transparency ? 1 : 0;
    switch (header.ColourType) {
    case PNG_COLOR_TYPE_GRAY: return 1 + alpha;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 3 + alpha;  // RGB, palette
    }
}

// The flags, the rows being decoded (every row of an interlaced image) and
// libpng's own two rows of the file's samples; false when past size_t.
bool BytesNeeded(const PngHeader& header, std::size_t& bytes)
{
    const auto width = static_cast<std::size_t>(header.Width);
    const std::size_t rowCount = header.Interlaced ? header.Height : 1;
    const auto channels = static_cast<std::size_t>(ChannelsAfterTransforms(header));
    std::size_t flags = 0;
    std::size_t rowBytes = 0;
    std::size_t rows = 0;
    std::size_t own = 0;
    return !__builtin_mul_overflow(width, static_cast<std::size_t>(header.Height), &flags) &&
           !__builtin_mul_overflow(width, channels, &rowBytes) &&
           !__builtin_mul_overflow(rowBytes, rowCount, &rows) &&
           !__builtin_mul_overflow(header.RawRowBytes + 1, std::size_t{2}, &own) &&
           !__builtin_add_overflow(flags, rows, &bytes) && !__builtin_add_overflow(bytes, own, &bytes);
}

File OpenImage(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int error = errno;
        throw MaskError(path, std::string("cannot be opened: ") + std::strerror(error), MaskError::Fault::Unreadable);
    }
    return file;
}

void CheckSignature(const std::string& path, std::FILE* file)
{
    png_byte signature[8] = {};
    const std::size_t got = std::fread(signature, 1, sizeof signature, file);
    if (std::ferror(file) != 0)
        throw MaskError(path, "cannot be read", MaskError::Fault::Unreadable);
    if (got == 0)
        throw MaskError(path, "is empty", MaskError::Fault::NotPng);
    if (got < sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0)
        throw MaskError(path, "is not a PNG image", MaskError::Fault::NotPng);
}

MaskError OverBudget(const std::string& path, std::uint32_t width, std::uint32_t height, std::size_t budgetBytes)
{
    return MaskError(path,
                     "its " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels would take more than the memory budget of " + std::to_string(budgetBytes) + " bytes",
                     MaskError::Fault::OverBudget);
}

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

// The size the header declares, read before libpng so that an image with no
// pixels, or too many, is refused for what it is. The file is left just
// after its signature; a header too short or not first is libpng's to refuse.
void CheckDeclaredSize(const std::string& path, std::FILE* file, std::size_t budgetBytes)
{
    unsigned char chunk[16] = {};
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (std::fseek(file, 8, SEEK_SET) != 0)
        throw MaskError(path, "cannot be read", MaskError::Fault::Unreadable);
    if (got < sizeof chunk || std::memcmp(chunk + 4, "IHDR", 4) != 0)
        return;
    const std::uint32_t width = BigEndian32(chunk + 8);
    const std::uint32_t height = BigEndian32(chunk + 12);
    if (width == 0 || height == 0)
        throw MaskError(path, "has no pixels", MaskError::Fault::NotPng);
    std::size_t pixels = 0;
    if (__builtin_mul_overflow(std::size_t{width}, std::size_t{height}, &pixels) || pixels > budgetBytes)
        throw OverBudget(path, width, height, budgetBytes);
}

std::uint32_t SideLimit(std::size_t budgetBytes)
{
    // A side longer than the budget cannot fit, nor one past the node files' coordinates.
    const std::size_t limit = std::min<std::size_t>({budgetBytes, static_cast<std::size_t>(INT_MAX), PNG_UINT_31_MAX});
    return static_cast<std::uint32_t>(limit);
}

[[noreturn]] void ThrowDamaged(const std::string& path, const PngReading& reading)
{
    throw MaskError(path, std::string("is not a readable PNG image: ") + reading.Message, MaskError::Fault::Damaged);
}

void CheckBudget(const std::string& path, const PngHeader& header, std::size_t budgetBytes)
{
    std::size_t needed = 0;
    if (BytesNeeded(header, needed) && needed <= budgetBytes)
        return;
    throw OverBudget(path, header.Width, header.Height, budgetBytes);
}

}  // namespace

SceneMask ReadSceneMask(const std::string& path, std::size_t budgetBytes)
{
    File file = OpenImage(path);
    CheckSignature(path, file.get());
    CheckDeclaredSize(path, file.get(), budgetBytes);

    PngReader reader;
    PngHeader header;
    if (!ReadHeader(reader.Reading(), file.get(), SideLimit(budgetBytes), header))
        ThrowDamaged(path, reader.Reading());
    if (header.Width == 0 || header.Height == 0)
        throw MaskError(path, "has no pixels", MaskError::Fault::NotPng);
    CheckBudget(path, header, budgetBytes);

    PngLayout layout;
    if (!ReadLayout(reader.Reading(), layout))
        ThrowDamaged(path, reader.Reading());
    if (layout.Channels != ChannelsAfterTransforms(header) || layout.RowBytes != layout.Width * std::size_t(layout.Channels))
        throw MaskError(path, "has a pixel layout the reader does not expect", MaskError::Fault::Damaged);

    SceneMask mask;
    mask.Width = static_cast<int>(layout.Width);
    mask.Height = static_cast<int>(layout.Height);
    mask.Black.resize(static_cast<std::size_t>(layout.Width) * layout.Height);
    std::vector<unsigned char> rows(layout.Passes > 1 ? layout.RowBytes * layout.Height : layout.RowBytes);
    if (!ReadPixels(reader.Reading(), layout, rows.data(), mask.Black.data()))
        ThrowDamaged(path, reader.Reading());
    mask.Path = path;
    mask.Digest = MaskDigest(mask);
    return mask;
}

namespace {

void PutLittleEndian(unsigned char* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}


}  // namespace

std::uint64_t MaskDigest(const SceneMask& mask)
{
    unsigned char size[8];
    PutLittleEndian(size, static_cast<std::uint32_t>(mask.Width));
    PutLittleEndian(size + 4, static_cast<std::uint32_t>(mask.Height));
    // The state on the stack: a streamed digest is the one-shot digest of the size and the flags in a row.
    XXH3_state_t hash;
    XXH3_INITSTATE(&hash);
    XXH3_64bits_reset(&hash);
    XXH3_64bits_update(&hash, size, sizeof size);
    XXH3_64bits_update(&hash, mask.Black.data(), mask.Black.size());
    return XXH3_64bits_digest(&hash);
}
