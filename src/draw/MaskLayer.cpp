/*
 * Turns a scene's mask into a picture-sized overlay, transparent except where black mask pixels
 * land. MaskLayer clips the mask to the frame, works out the picture column of each mask column
 * once, then walks the rows. The result is a null image when nothing black is in view, which the
 * caller has to check.
 */
#include "draw/MaskLayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The picture pixel that holds the centre of the network pixel `offset`
// pixels from the frame's edge: the pixel a node there is drawn at.
std::int64_t PicturePixel(std::int64_t offset, double scale)
{
    // Offset 3 at scale 0.5 gives 3.5 * 0.5 = 1.75, hence pixel 1; at scale 2 it gives 7.
    return static_cast<std::int64_t>(std::floor((static_cast<double>(offset) + 0.5) * scale));
}

QImage BlankLayer(QSize size, const QColor& colour)
{
    // One byte per pixel, holding a colour table index: 0 is transparent, 1 the mask's colour.
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), colour.rgba()});
    image.fill(0);
    return image;
}

}  // namespace

QImage MaskLayer(const SceneMask& mask, const PictureFrame& frame, const QColor& colour)
{
    if (mask.Width <= 0 || mask.Height <= 0)
        return {};
    const QSize size = frame.PixelSize();
    const std::int64_t width = mask.Width;
    // Only rows fully backed by data count: width 10 and 75 bytes give 7 rows, even if Height says
    // 8.
    const std::int64_t rows = std::min<std::int64_t>(mask.Height, static_cast<std::int64_t>(mask.Black.size()) / width);
    const std::int64_t left = std::max<std::int64_t>(0, frame.Left);
    const std::int64_t right = std::min(width, frame.Left + frame.Width);
    const std::int64_t top = std::max<std::int64_t>(0, frame.Top);
    const std::int64_t bottom = std::min(rows, frame.Top + frame.Height);
    if (left >= right || top >= bottom)
        return {};

    std::vector<int> column(static_cast<std::size_t>(right - left));
    for (std::int64_t x = left; x < right; ++x)
        column[static_cast<std::size_t>(x - left)] =
            static_cast<int>(std::clamp<std::int64_t>(PicturePixel(x - frame.Left, frame.Scale), 0, size.width() - 1));

    QImage image;
    for (std::int64_t y = top; y < bottom; ++y) {
        const std::uint8_t* black = mask.Black.data() + y * width;
        const auto row = static_cast<int>(std::clamp<std::int64_t>(PicturePixel(y - frame.Top, frame.Scale), 0, size.height() - 1));
        for (std::int64_t x = left; x < right; ++x) {
            if (black[x] == 0)
                continue;
            // Created at the first black pixel, so an all-white view costs no image and returns
            // null.
            if (image.isNull())
                image = BlankLayer(size, colour);
            // Below scale 1 several mask pixels share a picture pixel, and one black among them is
            // enough to colour it, so thin walls survive shrinking.
            image.scanLine(row)[column[static_cast<std::size_t>(x - left)]] = 1;
        }
    }
    return image;
}
