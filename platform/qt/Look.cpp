// SPDX-License-Identifier: MIT
// How the program looks: its colours and fonts in Qt's terms, the designed faces' substitutes,
// the bevels of the panels, the icons, and the application-wide settings made once per run.
#include "Native.h"
#include "Widgets.h"

#include "../WidgetSet.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

void ws::prepareApplication() {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Mendora"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installFontSubstitutes();
    platform::installAccessibility();
}

namespace platform {

QString toQt(const std::string& s) {
    return QString::fromStdString(s);
}

QIcon applicationIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/mendora/icon.png"));
    QDirIterator it(QStringLiteral(":/mendora/icons"));
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}
QColor resolveColor(TColor color) {
    if (!isSystemColor(color))
        return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    const QPalette pal = QApplication::palette();
    switch (color) {
    case clWindowText:
        return pal.color(QPalette::WindowText);
    case clBtnFace:
    default:
        return pal.color(QPalette::Button);
    }
}

QFont toQFont(const TFont& font) {
    QFont f(toQt(font.Name()));
    f.setPixelSize(std::max(1, font.Height()));
    f.setBold(font.Style().count(fsBold) != 0);
    f.setItalic(font.Style().count(fsItalic) != 0);
    f.setUnderline(font.Style().count(fsUnderline) != 0);
    f.setStrikeOut(font.Style().count(fsStrikeOut) != 0);
    return f;
}

QIcon blankIcon() {
    static const QIcon icon = [] {
        QIcon blank;
        for (int size : {16, 32, 48}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            blank.addPixmap(pixmap);
        }
        return blank;
    }();
    return icon;
}

void installFontSubstitutes() {
    // The designed faces are not on Linux desktops, and fontconfig's default fallback is some
    // 15 % wider than they are, which pushes the longest texts past their panels. Liberation
    // Sans keeps the designed widths.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
}

QRect drawBevel(QPainter& p, QRect r, TBevelCut cut, int width) {
    if (cut == bvNone || width <= 0)
        return r;
    const QPalette pal = QApplication::palette();
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor topLeft = cut == bvRaised ? light : dark;
    const QColor bottomRight = cut == bvRaised ? dark : light;
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(bottomRight);
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

} // namespace platform
