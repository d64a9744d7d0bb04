/*
 * Implements a self-drawn tool button: TRxSpeedButton keeps a glyph strip of up to five frames, a
 * caption, layout settings and a state (up, down, exclusive, disabled, inactive), and paints them
 * all into an off-screen image on each paint event. Mouse presses move state_ through press,
 * mouseMoveEvent and finishPress, which toggles grouped buttons through SetDown and passes the
 * click to ClickWithModalResult through DoClick; a repeat timer can click again while held, and a
 * drop-down menu takes the place of the click. Buttons of one parent sharing a non-zero group
 * index keep one another exclusive through updateExclusive and groupMessage. Per-state glyphs are
 * built lazily in glyphCache_ and dropped when the strip, the frame count or the palette changes.
 */
#include "components/SpeedButton.h"

#include "components/DrawingRoutines.h"
#include "components/ModalResult.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace vek {
namespace {

// The system colours a button is drawn with.
struct ButtonColours {
    // Colours come from the Normal group whatever the widget's state, so a disabled button still
    // engraves with its normal face and shades.
    explicit ButtonColours(const QPalette &palette)
        : face(palette.color(QPalette::Normal, QPalette::Button)),
          highlight(palette.color(QPalette::Normal, QPalette::Light)),
          shadow(palette.color(QPalette::Normal, QPalette::Dark)),
          windowFrame(palette.color(QPalette::Normal, QPalette::Shadow)),
          text(palette.color(QPalette::Normal, QPalette::ButtonText))
    {
    }
    QColor face, highlight, shadow, windowFrame, text;
};

// One ring of a frame: the top and left edges in topLeft, the bottom and right edges in
// bottomRight (which owns the top-right and bottom-left corners); an invalid colour
// leaves its edges alone. The rectangle shrinks by one pixel on each side.
void FrameRing(QPainter &painter, QRect &rect, const QColor &topLeft, const QColor &bottomRight)
{
    // Example: for rect (0,0)-(9,9), topLeft fills column 0 rows 0-8 and row 0 columns 0-8;
    // bottomRight fills column 9 rows 0-9 and row 9 columns 0-9, covering both (9,0) and (0,9).
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    if (topLeft.isValid()) {
        painter.fillRect(QRect(l, t, 1, b - t), topLeft);
        painter.fillRect(QRect(l, t, r - l, 1), topLeft);
    }
    if (bottomRight.isValid()) {
        painter.fillRect(QRect(r, t, 1, b - t + 1), bottomRight);
        painter.fillRect(QRect(l, b, r - l + 1, 1), bottomRight);
    }
    rect.adjust(1, 1, -1, -1);
}

// The engraved picture of a disabled one-frame glyph: its black pixels engraved in the
// system colours, on face.
QImage EngravedGlyph(const QImage &frame, const ButtonColours &colours)
{
    return EngravedPicture(frame, [](QRgb rgb) { return rgb == 0; }, colours.face.rgb(), colours.highlight.rgb(),
                           colours.shadow.rgb());
}

// The grey picture of an inactive flat button: the transparent and face colours stay,
// every other colour becomes its grey (77 R + 150 G + 29 B) / 256.
QImage GrayedGlyph(const QImage &frame, QRgb transparent, QRgb face)
{
    QImage result = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Alpha is masked off first, so a pixel matches the transparent or face colour by RGB
            // alone.
            const QRgb rgb = line[x] & RGB_MASK;
            if (rgb == (transparent & RGB_MASK) || rgb == (face & RGB_MASK))
                continue;
            // The weights sum to 256, so white stays 255; pure red gives 77 * 255 >> 8 = 76.
            const int grey = (77 * qRed(rgb) + 150 * qGreen(rgb) + 29 * qBlue(rgb)) >> 8;
            line[x] = qRgb(grey, grey, grey);
        }
    }
    return result;
}

} // namespace

TRxSpeedButton::TRxSpeedButton(QWidget *parent) : QWidget(parent)
{
    // Starts 25 by 25 and takes no keyboard focus; opaque painting stays on until SetTransparent
    // turns it off.
    resize(25, 25);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRxSpeedButton::SetGlyph(const QImage &glyph)
{
    glyph_ = glyph.convertToFormat(QImage::Format_ARGB32);
    // The key colour is the strip's bottom-left pixel with alpha forced to full, to match the
    // opaque ARGB32 frames; with no glyph it defaults to magenta.
    transparentColor_ = glyph_.isNull() ? qRgb(255, 0, 255) : glyph_.pixel(0, glyph_.height() - 1) | ~RGB_MASK;
    // Frames are counted only when the width is an exact multiple of the height: 72 by 18 gives 4,
    // six or more frames fall back to 1, and a non-multiple keeps the previous count.
    if (glyph_.height() > 0 && glyph_.width() >= glyph_.height() && glyph_.width() % glyph_.height() == 0) {
        const int frames = glyph_.width() / glyph_.height();
        numGlyphs_ = frames < 6 ? frames : 1;
    }
    clearGlyphCache();
}

void TRxSpeedButton::SetNumGlyphs(int count)
{
    if (count <= 0)
        return;
    numGlyphs_ = std::min(count, 5);
    clearGlyphCache();
}

void TRxSpeedButton::clearGlyphCache()
{
    // Every state slot is emptied so cachedGlyph rebuilds it on next use from the current strip,
    // count and palette.
    glyphCache_.fill(std::nullopt);
    update();
}

int TRxSpeedButton::frameWidth() const
{
    // Integer division: a 40-wide strip of 3 frames gives 13-wide frames and leaves the last
    // column unused.
    return glyph_.width() / numGlyphs_;
}

void TRxSpeedButton::SetCaption(const QString &caption)
{
    caption_ = caption;
    // The previous caption's shortcut is released before the new one is grabbed, so only the
    // current accelerator stays registered; an id of 0 means none is held, and the Shortcut event
    // then reaches event().
    if (shortcutId_)
        releaseShortcut(shortcutId_);
    const QKeySequence accelerator = QKeySequence::mnemonic(caption);
    shortcutId_ = accelerator.isEmpty() ? 0 : grabShortcut(accelerator);
    update();
}

void TRxSpeedButton::SetLayout(TButtonLayout layout)
{
    layout_ = layout;
    update();
}

void TRxSpeedButton::SetMargin(int margin)
{
    // -1 asks LayoutContent to compute the margin; anything below it is ignored.
    if (margin < -1)
        return;
    margin_ = margin;
    update();
}

void TRxSpeedButton::SetSpacing(int spacing)
{
    spacing_ = spacing;
    update();
}

void TRxSpeedButton::SetAlignment(Qt::Alignment horizontal)
{
    // Only the horizontal part is kept, since drawCaption always adds vertical centring.
    alignment_ = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

void TRxSpeedButton::SetWordWrap(bool on)
{
    wordWrap_ = on;
    update();
}

void TRxSpeedButton::SetStyle(TButtonStyle style)
{
    style_ = style;
    update();
}

void TRxSpeedButton::SetFlat(bool on)
{
    flat_ = on;
    update();
}

void TRxSpeedButton::SetTransparent(bool on)
{
    transparent_ = on;
    // A transparent button does not paint every pixel, so opaque painting must be off for what
    // lies beneath to be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
    update();
}

void TRxSpeedButton::SetGrayedInactive(bool on)
{
    grayedInactive_ = on;
    update();
}

void TRxSpeedButton::SetGroupIndex(int index)
{
    groupIndex_ = index;
    updateExclusive();
}

void TRxSpeedButton::SetDown(bool on)
{
    // An ungrouped button never stays down. A down button is raised here only when allowAllUp_
    // holds; otherwise it stays down until another button of its group goes down and groupMessage
    // raises it.
    if (groupIndex_ == 0)
        on = false;
    if (on == down_ || (down_ && !allowAllUp_))
        return;
    down_ = on;
    state_ = on ? rbsExclusive : rbsUp;
    syncEnabledState();
    update();
    // Only going down notifies the group; going up leaves the others as they are.
    if (on)
        updateExclusive();
}

void TRxSpeedButton::SetAllowAllUp(bool on)
{
    allowAllUp_ = on;
    updateExclusive();
}

void TRxSpeedButton::SetAllowTimer(bool on)
{
    allowTimer_ = on;
    if (!on) {
        // With the timer gone, press creates none while allowTimer_ is off and finishPress finds
        // none to stop.
        delete repeatTimer_;
        repeatTimer_ = nullptr;
    }
}

void TRxSpeedButton::SetDropDownMenu(QMenu *menu)
{
    dropDownMenu_ = menu;
    update();
}

void TRxSpeedButton::SetMarkDropDown(bool on)
{
    markDropDown_ = on;
    update();
}

// Every button of the parent in this group hears the news: the one that was down goes up
// when this one is down, and all take this one's AllowAllUp.
void TRxSpeedButton::updateExclusive()
{
    if (groupIndex_ == 0 || !parentWidget())
        return;
    // Only direct children of the same parent take part, so buttons on different panels do not
    // share a group even with equal indices.
    for (TRxSpeedButton *button : parentWidget()->findChildren<TRxSpeedButton *>(Qt::FindDirectChildrenOnly))
        if (button != this)
            button->groupMessage(*this);
}

void TRxSpeedButton::groupMessage(const TRxSpeedButton &sender)
{
    if (sender.groupIndex_ != groupIndex_)
        return;
    // Only a sender that is down raises this one; allowAllUp_ is copied either way, so the whole
    // group shares it.
    if (sender.down_ && down_) {
        down_ = false;
        state_ = rbsUp;
        syncEnabledState();
        update();
    }
    allowAllUp_ = sender.allowAllUp_;
}

// --- Glyphs ----------------------------------------------------------------------------

QImage TRxSpeedButton::GlyphFor(TRxButtonState state) const
{
    return cachedGlyph(state).image;
}

const TRxSpeedButton::StateGlyph &TRxSpeedButton::cachedGlyph(TRxButtonState state) const
{
    // The slot is filled on first use, even from const callers, and kept until clearGlyphCache
    // empties it.
    auto &cached = glyphCache_[state];
    if (!cached)
        cached = makeStateGlyph(state);
    return *cached;
}

TRxSpeedButton::StateGlyph TRxSpeedButton::makeStateGlyph(TRxButtonState state) const
{
    if (glyph_.isNull() || frameWidth() == 0)
        return {};
    // The frame index is the state's own value; Down with fewer than 3 frames, or any index past
    // the last frame, falls back to frame 0.
    int frame = state;
    if (state == rbsDown && numGlyphs_ < 3)
        frame = 0;
    if (frame >= numGlyphs_)
        frame = 0;
    const QImage first = glyph_.copy(0, 0, frameWidth(), glyph_.height());
    const ButtonColours colours(palette());
    // One frame only: its black pixels are engraved on face, so face becomes the key colour.
    if (state == rbsDisabled && numGlyphs_ < 2)
        return {EngravedGlyph(first, colours), colours.face.rgb()};
    // Fewer than 5 frames: the first frame is greyed and keeps the strip's key colour.
    if (state == rbsInactive && numGlyphs_ < 5)
        return {GrayedGlyph(first, transparentColor_, colours.face.rgb()), transparentColor_};
    return {glyph_.copy(frame * frameWidth(), 0, frameWidth(), glyph_.height()), transparentColor_};
}

// --- Painting --------------------------------------------------------------------------

void TRxSpeedButton::syncEnabledState()
{
    // Disabling also cancels a drag in progress; on re-enabling, a grouped button still down
    // returns to Exclusive and every other button to Up.
    if (!isEnabled()) {
        state_ = rbsDisabled;
        dragging_ = false;
    } else if (state_ == rbsDisabled) {
        state_ = down_ && groupIndex_ != 0 ? rbsExclusive : rbsUp;
    }
}

TRxSpeedButton::TRxButtonState TRxSpeedButton::paintState() const
{
    // A flat button away from the mouse is painted Inactive whatever its own state.
    return flat_ && !mouseInControl_ ? rbsInactive : state_;
}

void TRxSpeedButton::paintEvent(QPaintEvent *)
{
    syncEnabledState();
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A transparent button leaves its image clear: the parent and the siblings beneath it
    // are already on the screen there.
    image.fill(transparent_ ? QColor(Qt::transparent) : ButtonColours(palette()).face);
    {
        QPainter painter(&image);
        painter.setFont(font());
        paintButton(painter);
    }
    QPainter(this).drawImage(0, 0, image);
}

void TRxSpeedButton::paintButton(QPainter &painter)
{
    const ButtonColours colours(palette());
    const TRxButtonState painted = paintState();
    const bool pressed = state_ == rbsDown || state_ == rbsExclusive;
    QRect client = rect();
    // Without a frame the content still takes the same 2-pixel inset as a flat frame ring plus the
    // extra pixel, so it does not shift when the frame appears.
    if (painted != rbsInactive || state_ == rbsExclusive) {
        drawFrame(painter, client, pressed);
        client.adjust(1, 1, -1, -1);
    } else {
        client.adjust(2, 2, -2, -2);
    }
    // A latched solid button fills its content, grown back by the pixel taken after the frame,
    // with a 2-by-2 checker of highlight and face.
    if (state_ == rbsExclusive && !transparent_ && !flat_ && painted != rbsInactive) {
        QImage checker(2, 2, QImage::Format_ARGB32);
        checker.setPixel(0, 0, colours.highlight.rgb());
        checker.setPixel(1, 1, colours.highlight.rgb());
        checker.setPixel(1, 0, colours.face.rgb());
        checker.setPixel(0, 1, colours.face.rgb());
        painter.fillRect(client.adjusted(-1, -1, 1, 1), QBrush(checker));
    }
    // Pressed content moves one pixel right and down.
    if (pressed)
        client.translate(1, 1);

    // With grayedInactive_ off, a flat button off the mouse keeps the picture of its real state
    // and only loses its frame; a disabled button uses its disabled picture either way.
    const TRxButtonState glyphState = grayedInactive_ && isEnabled() ? painted : state_;
    const bool withMark = markDropDown_ && dropDownMenu_;
    const QSize glyphSize = glyph_.isNull() ? QSize(0, 0) : QSize(frameWidth(), glyph_.height());
    const ContentLayout layout = LayoutContent(client, glyphSize, withMark);
    if (!glyph_.isNull()) {
        const StateGlyph &picture = cachedGlyph(glyphState);
        DrawKeyedBitmap(painter, layout.glyphAt.x(), layout.glyphAt.y(), picture.image,
                        TransparentColor::given(picture.transparent));
    }
    drawCaption(painter, layout.textBounds, layout.text);
    if (!withMark)
        return;
    QPoint anchor;
    // The mark sits 1 pixel right of the glyph, centred on it, unless there is no glyph or the
    // layout is glyph-left.
    if (!glyph_.isNull() && layout_ != blGlyphLeft) {
        anchor = {layout.glyphAt.x() + glyphSize.width() + 1, layout.glyphAt.y() + glyphSize.height() / 2};
    } else {
        const QRect &text = layout.textBounds;
        // With no caption the mark is centred in the client: for a 20-wide client at 0, (0 + 19 +
        // 1 - 7) / 2 = 6.
        anchor.setX(layout.text.isEmpty() ? (client.left() + client.right() + 1 - 7) / 2 : text.left() + text.width() + 3);
        anchor.setY(text.top() + text.height() / 2);
    }
    drawDropDownMark(painter, anchor);
}

// Rings by style, pressed and flat; after the frame the content shrinks by one more pixel.
void TRxSpeedButton::drawFrame(QPainter &painter, QRect &rect, bool pressed) const
{
    const ButtonColours c(palette());
    const bool newStyle = style_ != bsWin31;
    if (flat_) {
        if (pressed)
            FrameRing(painter, rect, c.windowFrame, c.highlight);
        else
            FrameRing(painter, rect, c.highlight, newStyle ? c.shadow : c.windowFrame);
    } else if (newStyle) {
        if (pressed) {
            FrameRing(painter, rect, c.windowFrame, c.highlight);
            FrameRing(painter, rect, c.shadow, c.face);
        } else {
            FrameRing(painter, rect, c.highlight, c.windowFrame);
            FrameRing(painter, rect, c.face, c.shadow);
        }
    } else {
        // bsWin31 starts with a ring all in windowFrame; pressed adds only a top and left shadow
        // line, unpressed a raised highlight and shadow ring.
        FrameRing(painter, rect, c.windowFrame, c.windowFrame);
        if (pressed) {
            const int l = rect.left(), t = rect.top();
            painter.fillRect(QRect(l, t, 1, rect.height()), c.shadow);
            painter.fillRect(QRect(l, t, rect.width(), 1), c.shadow);
            rect.adjust(1, 1, -1, -1);
        } else {
            FrameRing(painter, rect, c.highlight, c.shadow);
        }
    }
}

TRxSpeedButton::ContentLayout TRxSpeedButton::LayoutContent(const QRect &client, QSize glyph, bool withMark) const
{
    const bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
    int margin = margin_;
    int spacing = spacing_;
    // An automatic (-1) margin or spacing reserves nothing while sizing the text room; a
    // horizontal layout also keeps 9 pixels for the drop-down mark, and negative room is clamped
    // to zero.
    const int marginUsed = margin != -1 ? margin : 0;
    const int spacingUsed = spacing != -1 ? spacing : 0;

    QSize space = horizontal
        ? QSize(client.width() - glyph.width() - marginUsed - spacingUsed - (withMark ? 9 : 0), client.height())
        : QSize(client.width(), client.height() - glyph.height() - marginUsed - spacingUsed);
    space = space.expandedTo(QSize(0, 0));

    const QFontMetrics metrics(font());
    // At most 255 characters are laid out.
    QString text = caption_.left(255);
    // Without word wrap each line is cut to the room's width, and trailing blanks are removed from
    // the whole text.
    if (!wordWrap_) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = FitTextWidth(line, metrics, space.width());
        text = lines.join(QLatin1Char('\n'));
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
    }
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | (wordWrap_ ? Qt::TextWordWrap : 0);
    QSize textSize(0, 0);
    if (!text.isEmpty())
        textSize = metrics.boundingRect(QRect(QPoint(0, 0), space), flags, text).size().boundedTo(space);
    const int textWidth = textSize.width();

    // The mark's room goes to the text (9) when the glyph is absent or on the left, otherwise to
    // the glyph (6), so the centring below leaves room for the mark on that side.
    if (withMark) {
        if (glyph.width() == 0 || layout_ == blGlyphLeft)
            textSize.rwidth() += 9;
        else
            glyph.rwidth() += 6;
    }

    QPoint glyphAt, textAt;
    if (horizontal) {
        glyphAt.setY(client.height() / 2 - glyph.height() / 2);
        textAt.setY(client.height() / 2 - textSize.height() / 2);
    } else {
        glyphAt.setX(client.width() / 2 - glyph.width() / 2);
        textAt.setX(client.width() / 2 - textSize.width() / 2);
    }
    // A lone glyph or caption gets no gap; with spacing now 0, an automatic margin centres it
    // alone.
    if (textSize.width() == 0 || glyph.width() == 0)
        spacing = 0;

    const int c = horizontal ? client.width() : client.height();
    const int g = horizontal ? glyph.width() : glyph.height();
    const int t = horizontal ? textSize.width() : textSize.height();
    // Example, horizontal, client 60, glyph 16, text 20: both automatic gives (60 - 36) / 3 = 8,
    // glyph at 8 and text at 32; margin automatic with spacing 4 gives 30 - 20 = 10; spacing
    // automatic with margin 2 gives 21 - 10 = 11.
    if (margin == -1 && spacing == -1) {
        margin = spacing = (c - (g + t)) / 3;
    } else if (margin == -1) {
        margin = c / 2 - (g + spacing + t) / 2;
    } else if (spacing == -1) {
        spacing = (c - margin - g) / 2 - t / 2;
    }
    const bool glyphFirst = layout_ == blGlyphLeft || layout_ == blGlyphTop;
    // For glyph-right or glyph-bottom, the glyph is measured back from the far edge and the text
    // placed before it.
    const int glyphAlong = glyphFirst ? margin : c - margin - g;
    const int textAlong = glyphFirst ? margin + g + spacing : glyphAlong - spacing - t;
    (horizontal ? glyphAt.rx() : glyphAt.ry()) = glyphAlong;
    (horizontal ? textAt.rx() : textAt.ry()) = textAlong;

    // The caption keeps its own width; the room grown for the mark stays to its right.
    return {client.topLeft() + glyphAt, QRect(client.topLeft() + textAt, QSize(textWidth, textSize.height())), text};
}

void TRxSpeedButton::drawCaption(QPainter &painter, const QRect &bounds, const QString &text) const
{
    if (text.isEmpty())
        return;
    const int flags = int(alignment_) | Qt::AlignVCenter | Qt::TextShowMnemonic | (wordWrap_ ? Qt::TextWordWrap : 0);
    const ButtonColours colours(palette());
    if (isEnabled()) {
        painter.setPen(colours.text);
        painter.drawText(bounds, flags, text);
        return;
    }
    // Disabled text is drawn twice, highlight offset one pixel beneath and shadow on top, for an
    // engraved look.
    painter.setPen(colours.highlight);
    painter.drawText(bounds.translated(1, 1), flags, text);
    painter.setPen(colours.shadow);
    painter.drawText(bounds, flags, text);
}

// A downward triangle of 7, 5, 3 and 1 pixels, its widest row one pixel above the anchor.
void TRxSpeedButton::drawDropDownMark(QPainter &painter, QPoint anchor) const
{
    const ButtonColours colours(palette());
    auto triangle = [&](QPoint at, const QColor &colour) {
        // Each row starts one pixel further in, so the shrinking rows stay centred under one
        // another.
        for (int row = 0; row < 4; ++row)
            painter.fillRect(QRect(at.x() + row, at.y() - 1 + row, 7 - 2 * row, 1), colour);
    };
    if (isEnabled()) {
        triangle(anchor, colours.text);
        return;
    }
    // Disabled marks use the same two-colour engraving as the caption.
    triangle(anchor + QPoint(1, 1), colours.highlight);
    triangle(anchor, colours.shadow);
}

// --- Mouse -----------------------------------------------------------------------------

// Inside for a press or release: the bottom edge row y = height still counts.
bool TRxSpeedButton::isInside(QPointF pos) const
{
    const int x = qFloor(pos.x()), y = qFloor(pos.y());
    // Example: on a 25-high button a release at y 25.4 floors to 25 and still counts.
    return x >= 0 && x < width() && y >= 0 && y <= height();
}

void TRxSpeedButton::mousePressEvent(QMouseEvent *event)
{
    // A right press never starts a press; it only rechecks whether the mouse is over the button.
    if (event->button() == Qt::RightButton) {
        updateMouseInControl(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton)
        press();
}

void TRxSpeedButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click emits DblClick only on a button already down, then is handled as a second
    // press.
    if (event->button() == Qt::LeftButton && down_ && !menuTracking_)
        emit DblClick();
    mousePressEvent(event);
}

void TRxSpeedButton::press()
{
    // Presses are ignored while a menu tracks, so the press that closes the menu over this button
    // does not reopen it.
    if (!isEnabled() || menuTracking_)
        return;
    mouseInControl_ = true;
    // A button latched down keeps its Exclusive look during the press.
    if (!down_) {
        state_ = rbsDown;
        update();
    }
    dragging_ = true;
    // With a drop-down menu the press opens it at once and starts no repeat timer; exec blocks
    // until the menu closes.
    if (dropDownMenu_) {
        popUpDropDownMenu();
        return;
    }
    if (allowTimer_) {
        if (!repeatTimer_) {
            repeatTimer_ = new QTimer(this);
            repeatTimer_->setObjectName(QStringLiteral("repeatTimer"));
            connect(repeatTimer_, &QTimer::timeout, this, &TRxSpeedButton::repeatTimerExpired);
        }
        // The first repeat waits initPause_; repeatTimerExpired then switches to repeatInterval_.
        repeatTimer_->start(initPause_);
    }
}

// The menu drops at the button's edge; when it closes the press ends without a click, and
// a press that closed the menu over this button does not open it again.
QPoint TRxSpeedButton::MenuPoint() const
{
    // Example, dmpBottom and left-aligned on a 40x25 button: (-1, 25), just below the bottom-left
    // corner; any other position uses y -1.
    if (menuAlignment_ & Qt::AlignHCenter)
        return {width() / 2, height()};
    const bool right = menuAlignment_ & Qt::AlignRight;
    if (menuPosition_ == dmpBottom)
        return {right ? width() + 1 : -1, height()};
    return {right ? -1 : width(), -1};
}

void TRxSpeedButton::popUpDropDownMenu()
{
    menuTracking_ = true;
    QPoint at = mapToGlobal(MenuPoint());
    const int menuWidth = dropDownMenu_->sizeHint().width();
    if (menuAlignment_ & Qt::AlignRight)
        at.rx() -= menuWidth;
    else if (menuAlignment_ & Qt::AlignHCenter)
        at.rx() -= menuWidth / 2;
    // The menu runs its own event loop, during which the button may be deleted; a null QPointer
    // then stops all further use.
    QPointer<TRxSpeedButton> self(this);
    dropDownMenu_->exec(at);
    if (!self)
        return;
    // The press ends as outside: no click and no toggle.
    finishPress(false);
    // Clearing waits for the event loop, so a mouse press still queued from closing the menu finds
    // menuTracking_ set.
    QTimer::singleShot(0, this, [this] { menuTracking_ = false; });
}

void TRxSpeedButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    // While dragging, a latched button stays Exclusive; otherwise the look follows the pointer,
    // Down inside and Up outside.
    const TRxButtonState moved = down_ ? rbsExclusive : isInside(event->position()) ? rbsDown : rbsUp;
    if (moved != state_) {
        state_ = moved;
        update();
    }
}

void TRxSpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        updateMouseInControl(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    finishPress(isInside(event->position()), event->globalPosition().toPoint());
}

void TRxSpeedButton::finishPress(bool inside, std::optional<QPoint> globalPos)
{
    dragging_ = false;
    // An ungrouped button pops up and drops its hover until updateMouseInControl checks again; a
    // grouped one toggles on a release inside and otherwise returns to its latched or up look.
    if (groupIndex_ == 0) {
        state_ = rbsUp;
        mouseInControl_ = false;
    } else if (inside) {
        SetDown(!down_);
    } else {
        state_ = down_ ? rbsExclusive : rbsUp;
    }
    update();
    // The click handler may delete the button; the QPointer check stops any use of it afterwards.
    QPointer<TRxSpeedButton> self(this);
    if (inside && !menuTracking_)
        DoClick();
    if (!self)
        return;
    updateMouseInControl(globalPos);
    if (repeatTimer_)
        repeatTimer_->stop();
}

void TRxSpeedButton::repeatTimerExpired()
{
    // Clicks repeat only while the pointer is inside and the press is still held.
    repeatTimer_->setInterval(repeatInterval_);
    if (state_ != rbsDown || !dragging_)
        return;
    try {
        DoClick();
    } catch (...) {
        if (repeatTimer_)
            repeatTimer_->stop();
        throw;
    }
}

void TRxSpeedButton::DoClick()
{
    ClickWithModalResult(*this, modalResult_, [this] { emit Click(); });
}

// --- Mouse in control ------------------------------------------------------------------

void TRxSpeedButton::updateMouseInControl(std::optional<QPoint> globalPos)
{
    const QPoint at = globalPos.value_or(QCursor::pos());
    // The mouse counts as over the button only when it is enabled, visible, some window is active
    // and the widget under the point is this button itself.
    SetMouseInControl(isEnabled() && isVisible() && QApplication::activeWindow() && QApplication::widgetAt(at) == this);
}

void TRxSpeedButton::SetMouseInControl(bool inside)
{
    if (inside == mouseInControl_)
        return;
    mouseInControl_ = inside;
    // Only flat buttons look different under the mouse, so only they repaint.
    if (flat_)
        update();
    if (inside)
        emit MouseEnter();
    else
        emit MouseLeave();
}

void TRxSpeedButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (isEnabled() && QApplication::activeWindow())
        SetMouseInControl(true);
}

void TRxSpeedButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // During a drag the pointer may leave and return, so hover is kept until finishPress rechecks
    // it.
    if (!dragging_)
        SetMouseInControl(false);
}

void TRxSpeedButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        syncEnabledState();
        update();
        updateMouseInControl();
    } else if (event->type() == QEvent::PaletteChange) {
        // Engraved and greyed glyphs take palette colours, so a new palette discards them.
        clearGlyphCache();
    }
}

void TRxSpeedButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMouseInControl();
}

bool TRxSpeedButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled())
            DoClick();
        // The shortcut is consumed even when disabled, so no other widget receives it.
        return true;
    }
    // With showHint_ off, tool tips are swallowed.
    if (event->type() == QEvent::ToolTip && !showHint_)
        return true;
    return QWidget::event(event);
}

} // namespace vek
