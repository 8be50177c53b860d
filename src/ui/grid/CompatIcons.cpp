#include "ui/grid/CompatIcons.h"

#include "platform/qt/QtText.h"
#include "rows/RowFilter.h"
#include "ui/Icons.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// Each value gets its own colour and shape so that they stay apart at 16 px
// and for readers who do not tell every colour apart.
void Draw(QPainter& p, int size, int value) {
    const qreal s = size;
    const QRectF box(0.5, 0.5, s - 1, s - 1);
    auto letter = [&](const QString& text, const QColor& color) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(static_cast<int>(s * 0.68));
        p.setFont(f);
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, text);
    };
    switch (value) {
    case 0: {  // standard: green circle with a tick
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(46, 139, 87));
        p.drawEllipse(box);
        QPen pen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath tick;
        tick.moveTo(s * 0.27, s * 0.53);
        tick.lineTo(s * 0.44, s * 0.70);
        tick.lineTo(s * 0.74, s * 0.32);
        p.drawPath(tick);
        break;
    }
    case 1:  // one browser: blue rounded square with "e"
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 100, 200));
        p.drawRoundedRect(box, s / 5, s / 5);
        letter(QStringLiteral("e"), Qt::white);
        break;
    case 2:  // the other browser: teal rounded square with "N"
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 128, 128));
        p.drawRoundedRect(box, s / 5, s / 5);
        letter(QStringLiteral("N"), Qt::white);
        break;
    case 3:  // HTML 4.01: orange square with "4"
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 120, 20));
        p.drawRect(box);
        letter(QStringLiteral("4"), Qt::white);
        break;
    case 4: {  // obsolete: grey circle with a cross
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(128, 128, 128));
        p.drawEllipse(box);
        p.setPen(QPen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
        break;
    }
    case 5: {  // XHTML: purple diamond with "X"
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 60, 160));
        QPolygonF diamond{QPointF(s / 2, 0), QPointF(s, s / 2), QPointF(s / 2, s),
                          QPointF(0, s / 2)};
        p.drawPolygon(diamond);
        letter(QStringLiteral("X"), Qt::white);
        break;
    }
    case 6: {  // WML: dark red tall rectangle (a handset) with "W"
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 30, 40));
        p.drawRoundedRect(QRectF(s * 0.12, 0.5, s * 0.76, s - 1), s / 6, s / 6);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(static_cast<int>(s * 0.55));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("W"));
        break;
    }
    default:  // none: a light dashed outline
        p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(s / 8, s / 8, -s / 8, -s / 8));
        break;
    }
}

}  // namespace

const QIcon& CompatIcon(int value) {
    static const std::array<QIcon, CompatValueCount> icons = [] {
        std::array<QIcon, CompatValueCount> a;
        for (int v = -1; v <= 6; ++v)
            a[v + 1] = DrawnIcon(Draw, v);
        return a;
    }();
    return icons[(value >= -1 && value <= 6 ? value : -1) + 1];
}

// The find bar matches the same text the cells show.
QString CompatDescription(int value) {
    return ToQString(CompatShownText(value));
}
