/*
 * Works out the size a picture gets in a box and scales it to that size. FitBitmap takes its size
 * from FitSize, which leaves shrinking to AspectSize, checks that the size is allowed, then lets
 * StretchBitmap scale, with its results in the 24-bit format.
 */
#include "gfx/Fit.h"

#include <algorithm>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/PictureError.h"
#include "gfx/Rounding.h"

namespace pagora {

QSize FitSize(int srcWidth, int srcHeight, int boxWidth, int boxHeight, bool exact) {
    if (srcWidth <= 0 || srcHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return QSize(0, 0);
    if (exact)
        return QSize(boxWidth, boxHeight);
    // A 100 x 50 picture in a 200 x 200 box keeps its size; a side equal to the box's sends it on
    // to AspectSize.
    if (srcWidth < boxWidth && srcHeight < boxHeight)
        return QSize(srcWidth, srcHeight);
    return AspectSize(QSize(srcWidth, srcHeight), QSize(boxWidth, boxHeight));
}

QSize AspectSize(QSize picture, QSize box) {
    // The sides are held in 64 bits, so the cross products of two int sides cannot overflow.
    const int64_t w = picture.width(), h = picture.height();
    const int64_t boxW = box.width(), boxH = box.height();
    if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0)
        return QSize(0, 0);
    // Compared and rounded on the exact fractions.
    if (boxW * h >= boxH * w)
        return QSize(int(std::clamp<int64_t>(RoundDivHalfEven(boxH * w, h), 1, boxW)), int(boxH));
    // Here the picture is relatively wider and fills the box's width: 400 x 300 in 200 x 200 gives
    // 200 wide and 200 * 300 / 400 = 150 high.
    return QSize(int(boxW), int(std::clamp<int64_t>(RoundDivHalfEven(boxW * h, w), 1, boxH)));
}

QImage StretchBitmap(const QImage& source, int width, int height, bool fast) {
    if (source.isNull() || width <= 0 || height <= 0)
        return QImage(0, 0, kBitmapFormat);
    // This copies even at the same size, so the conversion leaves the caller's source as it was.
    if (source.width() == width && source.height() == height) {
        QImage copy = source.copy();
        MakeBitmap24(copy);
        return copy;
    }
    QImage scaled = source.scaled(width, height, Qt::IgnoreAspectRatio,
                                  fast ? Qt::FastTransformation : Qt::SmoothTransformation);
    MakeBitmap24(scaled);
    return scaled;
}

// The box comes height first but goes to FitSize width first.
void FitBitmap(QImage& source, QImage& target, bool fast, int boxHeight, int boxWidth, bool exact) {
    MakeBitmap24(source);
    QSize size = FitSize(source.width(), source.height(), boxWidth, boxHeight, exact);
    if (size.isEmpty()) {
        target = QImage(0, 0, kBitmapFormat);
        return;
    }
    // The box is not trusted: an exact fit may name any size.
    if (!PictureSizeAllowed(size.width(), size.height()))
        throw PictureError("Cannot fit a picture into a box of " + std::to_string(boxWidth) +
                           " x " + std::to_string(boxHeight));
    target = StretchBitmap(source, size.width(), size.height(), fast);
}

}  // namespace pagora
