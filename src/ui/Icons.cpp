/*
 * Draws the command icons as vector pictures instead of loading images. CommandIcon hands out
 * shared icons, each built by DrawnIcon around an engine that holds a paint function and a variant
 * number. When Qt asks such an engine for a size, it looks among the pixmaps it has kept and
 * otherwise paints a new one through PaintCommand, which scales the painter to a 16-unit grid and
 * runs the picture found in the table under the variant. Kinds, table rows and variants therefore
 * share one numbering.
 */
#include "ui/Icons.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <array>
#include <cmath>
#include <vector>

namespace {

class TDrawnIconEngine final : public QIconEngine {
public:
    // The variant is passed back to the paint function untouched, so one function can serve a
    // whole family of icons.
    TDrawnIconEngine(TIconPainter paint, int variant) : paint_(paint), variant_(variant) {}

    // The copy takes the kept pixmaps along; QPixmap shares its data implicitly, so no picture is
    // painted again.
    QIconEngine* clone() const override { return new TDrawnIconEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // A screen with ratio 2 gets a 16-unit icon drawn with 32 pixels, so it stays sharp; a
        // painter without a device counts as ratio 1.
        const qreal scale =
            painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1);
    }

    // The state is left unnamed because on and off look the same.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        // Pictures are square, so the shorter side decides: 16 by 20 at scale 1.5 gives 24 pixels.
        const int side =
            static_cast<int>(std::lround(std::min(size.width(), size.height()) * scale));
        if (side <= 0)
            return {};
        for (const TDrawn& drawn : drawn_)
            if (drawn.side == side && drawn.mode == mode)
                return drawn.pixmap;
        QPixmap pixmap;
        if (mode == QIcon::Normal) {
            pixmap = QPixmap(side, side);
            // A new pixmap has undefined content, and the pictures leave parts of the square
            // unpainted.
            pixmap.fill(Qt::transparent);
            // The painter ends with this block, before the pixmap is copied into the list.
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            paint_(p, side, variant_);
        } else {
            // As an icon made of images gets its other modes.
            QStyleOption option;
            option.palette = QApplication::palette();
            // The inner call asks for the Normal mode, which takes the other branch, so the
            // recursion is one level deep; it also keeps the Normal pixmap for later.
            pixmap = QApplication::style()->generatedIconPixmap(
                mode, scaledPixmap(size, QIcon::Normal, QIcon::Off, scale), &option);
        }
        // Set only after painting, so that the paint function works in real pixels up to `side`.
        pixmap.setDevicePixelRatio(scale);
        drawn_.push_back({side, mode, pixmap});
        return pixmap;
    }

private:
    struct TDrawn {
        int side;
        QIcon::Mode mode;
        QPixmap pixmap;
    };
    TIconPainter paint_;
    int variant_;
    std::vector<TDrawn> drawn_;
};

// ---- The pictures of the commands, on a grid of 16 units ----------------------------

const QColor Outline(70, 70, 70);
const QColor Blue(60, 110, 190);
const QColor Pale(225, 230, 240);
const QColor Green(46, 139, 87);

// The width is in grid units and grows with the icon: 0.8 becomes 1.6 pixels at size 32.
QPen Line(const QColor& color, qreal width = 0.8) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with its top right corner folded.
void Sheet(QPainter& p) {
    p.setPen(Line(Outline));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{3, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {3, 14.5}});
    p.drawPolyline(QPolygonF{{10, 1.5}, {10, 4.5}, {13, 4.5}});
}

// The green plus of the commands that add something.
void Plus(QPainter& p, qreal x, qreal y) {
    // The centre is (x, y) and the arms reach 4 units: at 11.5 the plus spans 7.5 to 15.5, just
    // inside the grid.
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawRect(QRectF(x - 1.25, y - 4, 2.5, 8));
    p.drawRect(QRectF(x - 4, y - 1.25, 8, 2.5));
}

void OpenPicture(QPainter& p) {  // an open folder
    p.setPen(Line(QColor(140, 100, 20)));
    p.setBrush(QColor(240, 190, 70));
    p.drawPolygon(QPolygonF{{1.5, 3}, {6, 3}, {7.5, 4.5}, {14.5, 4.5}, {14.5, 13}, {1.5, 13}});
    // The front flap comes second so that it covers the lower part of the back.
    p.setBrush(QColor(252, 215, 110));
    p.drawPolygon(QPolygonF{{1.5, 13}, {3.5, 7}, {15.5, 7}, {13.5, 13}});
}

void SavePicture(QPainter& p) {  // a diskette
    p.setPen(Line(QColor(30, 60, 120)));
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 7, 4));
    p.setBrush(Blue);
    p.drawRect(QRectF(8.5, 2.6, 1.5, 2.8));
    p.setBrush(Pale);
    p.drawRect(QRectF(3.5, 9, 9, 5));
}

void DeletePicture(QPainter& p) {  // a waste bin
    p.setPen(Line(QColor(90, 90, 90)));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(6, 1.5, 4, 1.5));
    p.drawRect(QRectF(2.5, 3, 11, 2));
    p.drawPolygon(QPolygonF{{3.5, 5}, {12.5, 5}, {11.5, 14.5}, {4.5, 14.5}});
    p.drawLine(QPointF(6.3, 6.5), QPointF(6.6, 13));
    p.drawLine(QPointF(8, 6.5), QPointF(8, 13));
    p.drawLine(QPointF(9.7, 6.5), QPointF(9.4, 13));
}

void AddAttributePicture(QPainter& p) {  // a row with a plus
    p.setPen(Line(Outline));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 3.5, 11, 5));
    p.drawLine(QPointF(3, 6), QPointF(9, 6));
    Plus(p, 11.5, 11.5);
}

void ShowPropertiesPicture(QPainter& p) {  // a window with a pane beside its rows
    p.setPen(Line(Outline));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(Blue);
    p.drawRect(QRectF(1.5, 2.5, 13, 2.5));
    p.setBrush(Pale);
    p.drawRect(QRectF(9.5, 5, 5, 8.5));
    for (qreal y : {7.0, 9.0, 11.0})
        p.drawLine(QPointF(3, y), QPointF(8, y));
}

void EditTypePicture(QPainter& p) {  // a sheet and a pencil
    Sheet(p);
    p.setPen(Line(QColor(120, 80, 20)));
    p.setBrush(QColor(230, 160, 40));
    p.drawPolygon(QPolygonF{{6.5, 14}, {7, 11.5}, {13.5, 5}, {15, 6.5}, {8.5, 13}});
}

void NewTypePicture(QPainter& p) {  // a sheet and a plus
    Sheet(p);
    Plus(p, 11.5, 11.5);
}

void ShowTypesPicture(QPainter& p) {  // a list
    for (qreal y : {3.5, 8.0, 12.5}) {
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawEllipse(QPointF(3, y), 1.5, 1.5);
        p.setPen(Line(Outline, 1.2));
        p.drawLine(QPointF(6, y), QPointF(14.5, y));
    }
}

void UndoPicture(QPainter& p) {  // an arrow turning back to the left
    p.setPen(Line(Blue, 2.2));
    // Without this a brush set earlier would fill the area under the open curve.
    p.setBrush(Qt::NoBrush);
    QPainterPath turn(QPointF(13.5, 14));
    turn.cubicTo(QPointF(13.5, 8), QPointF(11, 5), QPointF(6, 5));
    p.drawPath(turn);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF{{1.5, 5}, {6.5, 1}, {6.5, 9}});
}

void RedoPicture(QPainter& p) {  // the same arrow turning to the right
    // Together these map x to 16 - x: the arrow's tip at 1.5 lands on 14.5. With the scale alone
    // the picture would fall left of the square.
    p.translate(16, 0);
    p.scale(-1, 1);
    UndoPicture(p);
}

// Drawing goes by position in the table; `kind` serves the compile-time order check.
struct TCommandPicture {
    TIconKind kind;
    void (*draw)(QPainter&);
};

// In the order of TIconKind.
constexpr TCommandPicture Pictures[] = {
    {TIconKind::Open, OpenPicture},
    {TIconKind::Save, SavePicture},
    {TIconKind::Delete, DeletePicture},
    {TIconKind::AddAttribute, AddAttributePicture},
    {TIconKind::ShowProperties, ShowPropertiesPicture},
    {TIconKind::EditType, EditTypePicture},
    {TIconKind::NewType, NewTypePicture},
    {TIconKind::ShowTypes, ShowTypesPicture},
    {TIconKind::Undo, UndoPicture},
    {TIconKind::Redo, RedoPicture},
};
constexpr int PictureCount = static_cast<int>(std::size(Pictures));

constexpr bool InKindOrder() {
    for (int i = 0; i < PictureCount; ++i)
        if (static_cast<int>(Pictures[i].kind) != i)
            return false;
    return true;
}
// Swapping two rows would show the wrong pictures without any error at run time, so it stops the
// build here.
static_assert(InKindOrder(), "one picture per icon kind, in the order of TIconKind");

void PaintCommand(QPainter& p, int size, int kind) {
    // At size 24 one grid unit is 1.5 pixels.
    p.scale(size / 16.0, size / 16.0);
    Pictures[kind].draw(p);
}

}  // namespace

QIcon DrawnIcon(TIconPainter paint, int variant) {
    // The QIcon takes ownership of the engine.
    return QIcon(new TDrawnIconEngine(paint, variant));
}

const QIcon& CommandIcon(TIconKind kind) {
    // Filled on the first call; this creates the engines only, and nothing is painted until an
    // icon is shown.
    static const std::array<QIcon, PictureCount> icons = [] {
        std::array<QIcon, PictureCount> all;
        for (int k = 0; k < PictureCount; ++k)
            all[k] = DrawnIcon(PaintCommand, k);
        return all;
    }();
    return icons[static_cast<int>(kind)];
}
