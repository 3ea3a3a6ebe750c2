/*
 * Builds the frames of a page turn. The width functions give the page's width over time in the
 * lift and fall phases, and their inverses give the time for a dragged width. The column builders
 * turn a width into per-column source columns and lifts. The composers paint the base picture and
 * then those columns straight into the target, returning the rectangle that changed.
 */
#include "book/PageCurl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "gfx/EllipseY.h"
#include "gfx/Rounding.h"

namespace pagora {

namespace {

// The fall's angle at the end of its phase, past a right angle so that the
// page overshoots and settles.
constexpr double kFallAngle = 1.67;

// The spine-side shape of the lifted page: a wider ellipse the more the page
// is squeezed.
int CurlAxis(int width, int pageWidth) {
    const double ratio = double(width) / pageWidth;
    // Example: width 100 of pageWidth 200 gives tan(0.5)·100 ≈ 54.6, rounded to 55; 55 / 4 = 13,
    // plus 150, for an axis of 163.
    return RoundHalfEven(std::tan(ratio) * width) / 4 + 3 * width / 2;
}

int SourceColumn(int64_t column, int64_t pageWidth, int64_t width) {
    // Maps columns 0..width onto 0..pageWidth, clamping the top value to the last column:
    // pageWidth 200, width 100 sends column 50 to 100 and column 100 to 199. width must be
    // positive, which the builders' early returns ensure.
    return int(std::min(column * pageWidth / width, pageWidth - 1));
}

// One frame column, ready for the row loop.
struct Column {
    int TargetX;
    int SourceX;
    int FirstRow, EndRow;  // the frame rows the page covers in this column
    int Offset;            // page row = frame row + Offset
};

}  // namespace

int LiftWidth(int pageWidth, int phaseTime, int elapsed) {
    if (phaseTime <= 0)
        return 0;
    // Integer shrink from pageWidth to 0: 400 wide over 300 ms, at 75 ms gives 400·225/300 = 300.
    return int(int64_t{pageWidth} * (phaseTime - elapsed) / phaseTime);
}

int FallWidth(int pageWidth, int phaseTime, int elapsed) {
    if (phaseTime <= 0)
        return pageWidth;
    // At the phase's end the angle is 1.67 rad, sin ≈ 0.995, so a 400 wide page ends at 398; the
    // width peaks at pageWidth near 94% of the phase, where the angle passes π/2.
    return RoundHalfEven(std::sin(kFallAngle * elapsed / phaseTime) * pageWidth);
}

int LiftTimeAt(int pageWidth, int phaseTime, int width) {
    if (pageWidth <= 0)
        return phaseTime;
    // Inverse of LiftWidth after clamping: 300 of 400 over 300 ms gives 300·100/400 = 75 ms.
    return int(int64_t{phaseTime} * (pageWidth - std::clamp(width, 0, pageWidth)) / pageWidth);
}

int FallTimeAt(int pageWidth, int phaseTime, int width) {
    if (pageWidth <= 0)
        return phaseTime;
    const double ratio = std::clamp(double(width) / pageWidth, 0.0, 1.0);
    // asin returns at most π/2, so the time is always on the rising part of the fall, at most
    // about 94% of phaseTime: 200 of 400 over 300 ms gives 0.524 / 1.67 · 300 ≈ 94 ms.
    return int(std::asin(ratio) / kFallAngle * phaseTime);
}

CurlColumns ForwardLiftColumns(int pageWidth, int c) {
    CurlColumns columns;
    // Fewer than two columns would make the divisor c − 1 zero.
    if (c < 2 || pageWidth <= 0)
        return columns;
    const int a = CurlAxis(c, pageWidth), b = (pageWidth - c) / 4;
    for (int i = 0; i < c; ++i) {
        columns.Source.push_back(SourceColumn(i, pageWidth, c - 1));
        // Scaled by i/(c − 1): column 0 has no lift and column c − 1 takes EllipseY's full value.
        columns.Lift.push_back(int(int64_t{i} * EllipseY(a, b, i + 1) / (c - 1)));
    }
    return columns;
}

CurlColumns ForwardFallColumns(int pageWidth, int l) {
    CurlColumns columns;
    columns.FirstColumn = 1;
    if (l < 1 || pageWidth <= 0)
        return columns;
    const int a = CurlAxis(l, pageWidth), b = (pageWidth - l) / 4;
    // Frame column x reads page column x·pageWidth/l, and its lift is scaled by (l − x)/l, so
    // column l lies flat.
    for (int x = 1; x <= l; ++x) {
        const int n = l - x;
        columns.Source.push_back(SourceColumn(x, pageWidth, l));
        columns.Lift.push_back(int(int64_t{n} * EllipseY(a, b, n + 1) / l));
    }
    return columns;
}

CurlColumns BackLiftColumns(int pageWidth, int w, int c) {
    CurlColumns columns;
    // Set before the early return, so even an empty result sits flush with the frame's right end:
    // w 300 and c 120 start at column 180.
    columns.FirstColumn = w - c;
    if (c < 2 || pageWidth <= 0)
        return columns;
    const int a = 3 * c / 2, b = (pageWidth - c) / 6;
    for (int f = 0; f < c; ++f) {
        columns.Source.push_back(SourceColumn(f, pageWidth, c - 1));
        // Unscaled, unlike the forward lift; the argument runs from a − c to a − 1.
        columns.Lift.push_back(EllipseY(a, b, a + f - c));
    }
    return columns;
}

CurlColumns BackFallColumns(int pageWidth, int b) {
    CurlColumns columns;
    if (b < 1 || pageWidth <= 0)
        return columns;
    const int axisA = 3 * b / 2, axisB = (pageWidth - b) / 4;
    for (int d = 1; d <= b; ++d) {
        columns.Source.push_back(SourceColumn(d, pageWidth, b));
        columns.Lift.push_back(EllipseY(axisA, axisB, d - axisA - 1));
    }
    return columns;
}

namespace {

// The frame's rectangle in the target, and the base's columns under it.
struct FrameArea {
    QRect Target;                    // inside the target
    int BaseFirst = 0, BaseEnd = 0;  // frame columns the base covers, clipped
};

FrameArea Locate(const QImage& target, QPoint origin, int frameWidth, int frameHeight,
                 const QImage& base, int baseX) {
    FrameArea area;
    // Negative sizes give an empty rectangle; clipping to the target bounds every later row and
    // column write.
    area.Target = QRect(origin, QSize(std::max(frameWidth, 0), std::max(frameHeight, 0)))
                      .intersected(target.rect());
    // Base columns in frame coordinates: baseX −50, a base 200 wide and a frame inside the target
    // give frame columns 0–149 showing base columns 50–199.
    area.BaseFirst = std::max({baseX, area.Target.left() - origin.x()});
    area.BaseEnd = std::min({baseX + base.width(), area.Target.right() + 1 - origin.x()});
    return area;
}

// The base's row under frame row fy, into the target's row.
void CopyBaseRow(QRgb* targetRow, int originX, const QImage& base, int baseX, const FrameArea& area,
                 int fy) {
    // Rows below or above the base, or a base with no visible columns, leave the target row
    // untouched.
    if (fy < 0 || fy >= base.height() || area.BaseEnd <= area.BaseFirst)
        return;
    const auto* baseRow = reinterpret_cast<const QRgb*>(base.constScanLine(fy));
    std::memcpy(targetRow + originX + area.BaseFirst, baseRow + (area.BaseFirst - baseX),
                size_t(area.BaseEnd - area.BaseFirst) * sizeof(QRgb));
}

}  // namespace

QRect ComposeCurlFrame(QImage& target, QPoint origin, int frameWidth, int frameHeight,
                       const QImage& base, int baseX, const QImage& page, int lift,
                       const CurlColumns& columns) {
    const FrameArea area = Locate(target, origin, frameWidth, frameHeight, base, baseX);
    if (area.Target.isEmpty())
        return {};

    // Offsets are worked out once per frame; the rows are then copied in
    // target order, which is what the memory likes.
    std::vector<Column> visible;
    const int count = int(std::min(columns.Source.size(), columns.Lift.size()));
    // A null page leaves visible empty, so only the base is drawn.
    if (!page.isNull()) {
        visible.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            const int fx = columns.FirstColumn + k;
            const int tx = origin.x() + fx;
            if (tx < area.Target.left() || tx > area.Target.right())
                continue;
            const int sx = std::clamp(columns.Source[k], 0, page.width() - 1);
            const int offset = columns.Lift[k] - lift;
            // Page row = frame row + offset, so page row 0 sits at frame row −offset; with Lift 30
            // and lift 10, frame row 0 reads page row 20.
            const int first = std::max(-offset, area.Target.top() - origin.y());
            const int end = std::min(page.height() - offset, area.Target.bottom() + 1 - origin.y());
            if (first < end)
                visible.push_back({tx, sx, first, end, offset});
        }
    }

    // The base fills every row first; the page columns then overwrite it.
    for (int ty = area.Target.top(); ty <= area.Target.bottom(); ++ty)
        CopyBaseRow(reinterpret_cast<QRgb*>(target.scanLine(ty)), origin.x(), base, baseX, area,
                    ty - origin.y());

    // The page goes in bands of neighbouring columns, top to bottom: their
    // lifts differ little, so the page rows a band reads stay in the cache
    // from one target row to the next.
    constexpr size_t kBand = 32;
    const auto* pageBits = reinterpret_cast<const QRgb*>(page.constBits());
    const qsizetype pageStride = page.isNull() ? 0 : page.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto* targetBits = reinterpret_cast<QRgb*>(target.bits());
    const qsizetype targetStride = target.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (size_t first = 0; first < visible.size(); first += kBand) {
        const size_t end = std::min(visible.size(), first + kBand);
        int top = visible[first].FirstRow, bottom = visible[first].EndRow;
        for (size_t k = first; k < end; ++k) {
            top = std::min(top, visible[k].FirstRow);
            bottom = std::max(bottom, visible[k].EndRow);
        }
        // Rows every column of the band covers need no test per pixel.
        int allTop = top, allBottom = bottom;
        const QRgb* sources[kBand];
        int targets[kBand];
        for (size_t k = first; k < end; ++k) {
            const Column& column = visible[k];
            allTop = std::max(allTop, column.FirstRow);
            allBottom = std::min(allBottom, column.EndRow);
            // Indexing this by fy·pageStride reaches page row fy + Offset.
            sources[k - first] = pageBits + qsizetype(column.Offset) * pageStride + column.SourceX;
            targets[k - first] = column.TargetX;
        }
        const size_t count = end - first;
        auto partialRow = [&](int fy) {
            QRgb* row = targetBits + qsizetype(fy + origin.y()) * targetStride;
            for (size_t k = first; k < end; ++k)
                if (fy >= visible[k].FirstRow && fy < visible[k].EndRow)
                    row[targets[k - first]] = sources[k - first][qsizetype(fy) * pageStride];
        };
        // The three loops cover [top, bottom) once: columns on rows [5, 40) and [10, 30) give
        // partial rows 5–9, full rows 10–29 and partial rows 30–39. With no shared row, allTop ≥
        // allBottom and the partial loops split the range at allTop.
        for (int fy = top; fy < std::min(allTop, bottom); ++fy)
            partialRow(fy);
        for (int fy = allTop; fy < allBottom; ++fy) {
            QRgb* row = targetBits + qsizetype(fy + origin.y()) * targetStride;
            const qsizetype down = qsizetype(fy) * pageStride;
            for (size_t k = 0; k < count; ++k)
                row[targets[k]] = sources[k][down];
        }
        for (int fy = std::max(allBottom, allTop); fy < bottom; ++fy)
            partialRow(fy);
    }
    return area.Target;
}

QRect ComposeEdgeFrame(QImage& target, QPoint origin, int frameWidth, int frameHeight,
                       const QImage& base, int baseX, const QImage& page) {
    const FrameArea area = Locate(target, origin, frameWidth, frameHeight, base, baseX);
    if (area.Target.isEmpty())
        return {};
    const int edge = std::min(3, page.width());
    for (int ty = area.Target.top(); ty <= area.Target.bottom(); ++ty) {
        const int fy = ty - origin.y();
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(ty));
        CopyBaseRow(row, origin.x(), base, baseX, area, fy);
        if (edge <= 0 || page.height() <= 0)
            continue;
        // A stretch by dropping or repeating rows, as a plain block stretch does.
        const int sy = int(int64_t{fy} * page.height() / frameHeight);
        const auto* source = reinterpret_cast<const QRgb*>(page.constScanLine(sy));
        for (int k = 0; k < edge && k < frameWidth; ++k) {
            const int tx = origin.x() + k;
            // Frame column k shows page column width − edge + k: for a 200 wide page, columns 197,
            // 198 and 199.
            if (tx >= area.Target.left() && tx <= area.Target.right())
                row[tx] = source[page.width() - edge + k];
        }
    }
    return area.Target;
}

}  // namespace pagora
