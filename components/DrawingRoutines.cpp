/*
 * Draws grid cell text, keyed bitmaps, engraved pictures, focus frames and scroll-bar arrow boxes
 * with a QPainter, and provides plain string helpers. PaintCellText picks a vertical offset with
 * CellTextTop, mirrors the horizontal alignment for a right-to-left painter, and lays the text out
 * through DrawTextIn. StretchKeyedBitmap, which DrawKeyedBitmap calls, keys a 32-bit copy with
 * KeyedCopy, then crops, scales and draws it. Every routine that changes painter state wraps it in
 * save and restore, and WordOf builds on the 1-based position from WordStartOf.
 */
#include "components/DrawingRoutines.h"

#include <QPainter>
#include <QPalette>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <algorithm>

namespace vek {
namespace {

// For a 20-pixel cell and a 13-pixel line, Center gives max(1, 3) = 3 and Bottom gives max(2, 7) =
// 7.
int CellTextTop(CellVAlign vAlign, int cellHeight, int lineHeight)
{
    switch (vAlign) {
    case CellVAlign::Top: return 2;
    case CellVAlign::Center: return std::max(1, (cellHeight - lineHeight) / 2);
    case CellVAlign::Bottom: return std::max(2, cellHeight - lineHeight);
    }
    // A value outside the enum gets the top offset.
    return 2;
}

CellHAlign Mirrored(CellHAlign align)
{
    switch (align) {
    case CellHAlign::Left: return CellHAlign::Right;
    case CellHAlign::Right: return CellHAlign::Left;
    case CellHAlign::Center: return CellHAlign::Center;
    }
    return align;
}

Qt::Alignment QtAlignment(CellHAlign align)
{
    switch (align) {
    case CellHAlign::Left: return Qt::AlignLeft;
    case CellHAlign::Right: return Qt::AlignRight;
    case CellHAlign::Center: return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

// Draws text into rect by visual (never mirrored) alignment, in the reading order asked.
// Tabs stand every 8 average character widths, as the toolkit expands them.
void DrawTextIn(QPainter &canvas, const QRectF &rect, CellHAlign align, bool wordWrap, bool rightToLeft,
                const QString &text)
{
    // AlignAbsolute keeps Left meaning the left edge even when the text direction is
    // right-to-left.
    QTextOption option(QtAlignment(align) | Qt::AlignTop | Qt::AlignAbsolute);
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setTabStopDistance(8 * QFontMetrics(canvas.font()).averageCharWidth());
    canvas.drawText(rect, text, option);
}

// Bitmap in 32-bit colour with every pixel of the transparent colour made fully transparent.
QImage KeyedCopy(const QImage &bitmap, TransparentColor transparent)
{
    // The depth is read before conversion, because after conversion every image is 32-bit.
    const bool monochrome = bitmap.depth() == 1;
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    // With no key, the converted copy is returned unkeyed, and a null image is returned as it is.
    if (transparent.kind == TransparentColor::None || image.isNull())
        return image;
    QRgb key = transparent.rgb;
    if (monochrome)
        key = qRgb(255, 255, 255);
    else if (transparent.kind == TransparentColor::BottomLeft)
        key = image.pixel(0, image.height() - 1);
    // Only the colour is compared: alpha is masked off both the key and each pixel.
    key &= RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
        }
    }
    return image;
}

} // namespace

void PaintCellText(QPainter &canvas, const QRect &cell, int leftOffset, CellHAlign hAlign, CellVAlign vAlign,
                   bool wordWrap, bool rightToLeft, const QString &text)
{
    const QFontMetrics metrics(canvas.font());
    const int top = CellTextTop(vAlign, cell.height(), metrics.height());
    const bool canvasMirrored = canvas.layoutDirection() == Qt::RightToLeft;

    canvas.save();
    canvas.setClipRect(cell, Qt::IntersectClip);
    if (canvas.brush().style() != Qt::NoBrush)
        canvas.fillRect(cell, canvas.brush());
    // Wrapped text and text with carriage returns go through the multi-line layout, and anything
    // else is positioned by hand.
    if (wordWrap || text.contains(u'\r')) {
        // Several lines: laid out in the cell less one pixel right and bottom.
        QString lines = text;
        // CRLF is replaced first, so "a\r\nb" becomes one line break rather than two.
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const QRect area(cell.left() + leftOffset, cell.top() + top, cell.width() - 1 - leftOffset,
                         cell.height() - 1 - top);
        DrawTextIn(canvas, area, canvasMirrored ? Mirrored(hAlign) : hAlign, wordWrap, rightToLeft, lines);
    } else {
        // Unlike the multi-line branch, right-to-left text is not mirrored here.
        const CellHAlign align = canvasMirrored && !rightToLeft ? Mirrored(hAlign) : hAlign;
        const int width = metrics.horizontalAdvance(text);
        int x = cell.left() + leftOffset;
        // For a cell at left 10, width 100 and text 40 wide, Right gives x = 10 + 100 - 40 - 3 =
        // 67 and Center gives 10 + 50 - 20 = 40.
        if (align == CellHAlign::Right)
            x = cell.left() + cell.width() - width - 3;
        else if (align == CellHAlign::Center)
            x = cell.left() + cell.width() / 2 - width / 2;
        // The rectangle is exactly the text's size plus one pixel, so the alignment passed inside
        // it no longer matters.
        DrawTextIn(canvas, QRectF(x, cell.top() + top, width + 1, metrics.height()), CellHAlign::Left, false,
                   rightToLeft, text);
    }
    canvas.restore();
}

void DrawKeyedBitmap(QPainter &canvas, int x, int y, const QImage &bitmap, TransparentColor transparent)
{
    // Zero sizes make StretchKeyedBitmap use the whole bitmap at its own size.
    StretchKeyedBitmap(canvas, bitmap, transparent, x, y, 0, 0, 0, 0, 0, 0);
}

void StretchKeyedBitmap(QPainter &canvas, const QImage &bitmap, TransparentColor transparent, int x, int y,
                        int width, int height, int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    if (bitmap.isNull())
        return;
    // Only the sizes have defaults: a zero source origin has to be passed explicitly.
    if (sourceWidth < 1)
        sourceWidth = bitmap.width();
    if (sourceHeight < 1)
        sourceHeight = bitmap.height();
    if (width < 1)
        width = bitmap.width();
    if (height < 1)
        height = bitmap.height();

    // The whole bitmap is keyed before cropping, so BottomLeft reads the bitmap's own corner
    // pixel, not the crop's.
    const QImage keyed = KeyedCopy(bitmap, transparent).copy(sourceX, sourceY, sourceWidth, sourceHeight);
    QImage drawn = keyed;
    if (width != sourceWidth || height != sourceHeight) {
        // The depth of the original decides the mode: a monochrome bitmap scales by nearest pixel.
        const bool smooth = bitmap.depth() > 1;
        drawn = keyed.scaled(width, height, Qt::IgnoreAspectRatio,
                             smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
        if (smooth && transparent.kind != TransparentColor::None) {
            // The mask is scaled by nearest pixel: the colours blend, the transparent edge does not.
            const QImage mask = keyed.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // Any pixel whose nearest-pixel counterpart is transparent becomes fully transparent,
            // and every other pixel becomes fully opaque, which discards the partial alpha that
            // smoothing produced at the edge.
            drawn = drawn.convertToFormat(QImage::Format_ARGB32);
            for (int row = 0; row < height; ++row) {
                auto *line = reinterpret_cast<QRgb *>(drawn.scanLine(row));
                const auto *maskLine = reinterpret_cast<const QRgb *>(mask.constScanLine(row));
                for (int column = 0; column < width; ++column)
                    line[column] = qAlpha(maskLine[column]) == 0 ? 0 : (line[column] | 0xff000000u);
            }
        }
    }
    canvas.save();
    // Without a key, Source replaces the destination outright, while SourceOver lets the zeroed
    // pixels leave it untouched.
    canvas.setCompositionMode(transparent.kind == TransparentColor::None ? QPainter::CompositionMode_Source
                                                                         : QPainter::CompositionMode_SourceOver);
    canvas.drawImage(x, y, drawn);
    canvas.restore();
}

QImage EngravedPicture(const QImage &picture, const std::function<bool(QRgb)> &inked, QRgb background,
                       QRgb highlight, QRgb shadow)
{
    QImage result(picture.size(), QImage::Format_ARGB32);
    result.fill(background);
    const auto isInked = [&](int x, int y) { return inked(picture.pixel(x, y) & RGB_MASK); };
    // These loops stop one short of the last row and column, so x + 1 and y + 1 stay inside the
    // image.
    for (int y = 0; y + 1 < picture.height(); ++y)
        for (int x = 0; x + 1 < picture.width(); ++x)
            if (isInked(x, y))
                result.setPixel(x + 1, y + 1, highlight);
    // The shadow is drawn second and wins where both apply: an inked pixel alone at (2,2) gives
    // shadow at (2,2) and highlight at (3,3).
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (isInked(x, y))
                result.setPixel(x, y, shadow);
    return result;
}

void DrawFocusRect(QPainter &canvas, const QRect &rect)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    canvas.save();
    // XOR with white inverts each dot, so drawing the same frame again restores the pixels.
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(Qt::white);
    // The pixels of a checkerboard laid from the device's origin, as a pattern brush lies.
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            canvas.drawRect(x, y, 1, 1);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        // For a one-pixel-high rect the top and bottom rows coincide, and drawing the row twice
        // would XOR it away.
        if (rect.height() > 1)
            dot(x, rect.bottom());
    }
    // The corners are left out here because the horizontal rows already drew them.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.width() > 1)
            dot(rect.right(), y);
    }
    canvas.restore();
}

void PaintArrowBox(QPainter &canvas, const QRect &rect, bool pointsRight)
{
    canvas.save();
    canvas.fillRect(rect, QPalette().color(QPalette::Button));
    // A solid triangle half as high as the box's smaller side, its tip toward the side.
    const int half = std::max(1, std::min(rect.width(), rect.height()) / 4);
    const QPoint centre = rect.center();
    const int tip = pointsRight ? centre.x() + half / 2 + 1 : centre.x() - half / 2;
    const int base = pointsRight ? tip - half : tip + half;
    const QPoint arrow[3] = {{base, centre.y() - half}, {tip, centre.y()}, {base, centre.y() + half}};
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(Qt::black);
    canvas.drawPolygon(arrow, 3);
    canvas.restore();
}

QString FitTextWidth(const QString &text, const QFontMetrics &metrics, int maxWidth)
{
    if (metrics.horizontalAdvance(text) <= maxWidth)
        return text;
    // Ends of the whole characters (grapheme clusters) of text, in order.
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends.append(finder.position());
    const QString ellipsis = QStringLiteral("...");
    const qsizetype count = ends.size();
    QString result = text;
    // Each round keeps fewer clusters: for "abcde" (5 clusters) the candidates are "abc...",
    // "ab...", "a...", then "..." until the loop ends after 5 rounds.
    for (qsizetype i = 1; i <= count && metrics.horizontalAdvance(result) > maxWidth; ++i) {
        const qsizetype keep = count - i - 1;
        result = (keep > 0 ? text.left(ends[keep - 1]) : QString()) + ellipsis;
    }
    return result;
}

QString ReplaceEvery(const QString &text, const QString &search, const QString &replacement)
{
    // An empty search would match at every position, so text is returned unchanged.
    if (search.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    // Scanning resumes after each match in the original text: "aaa" with "aa" replaced by "b"
    // gives "ba".
    for (qsizetype found; (found = text.indexOf(search, from)) >= 0; from = found + search.size())
        result.append(QStringView(text).mid(from, found - from)).append(replacement);
    return result.append(QStringView(text).mid(from));
}

QString RemoveCharAll(const QString &text, QChar ch)
{
    QString result = text;
    return result.remove(ch);
}

QString TrimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only spaces are stripped, so "\t ab " becomes "\t ab".
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

QString MakeStr(QChar ch, int count)
{
    // A negative count gives an empty string as well.
    return count > 0 ? QString(count, ch) : QString();
}

int WordStartOf(int n, const QString &text, const QString &delimiters)
{
    int word = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A word starts at a non-delimiter at index 0 or after a delimiter: in "ab, cd" with
        // delimiters ", ", word 2 starts at index 4, so 5 is returned.
        const bool starts = !delimiters.contains(text[i]) && (i == 0 || delimiters.contains(text[i - 1]));
        if (starts && ++word == n)
            return int(i) + 1;
    }
    // An n of 0 or less never matches, so it also gives 0.
    return 0;
}

QString WordOf(int n, const QString &text, const QString &delimiters)
{
    const int start = WordStartOf(n, text, delimiters);
    if (start == 0)
        return QString();
    // The scan starts at the word's 0-based index and stops at the next delimiter or the end,
    // giving "cd" in the example above.
    qsizetype end = start - 1;
    while (end < text.size() && !delimiters.contains(text[end]))
        ++end;
    return text.mid(start - 1, end - (start - 1));
}

} // namespace vek
