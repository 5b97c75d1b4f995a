// SPDX-License-Identifier: MIT
// How the program looks: its colours and fonts in Qt's terms, the designed faces' substitutes,
// the bevels of the panels, the icons, and the application-wide settings made once per run.
#include "Native.h"
#include "Widgets.h"

#include "../WidgetSet.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <map>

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

// The window carries the program's one icon, 32 px with 256 colours: every size on a window goes
// to the X server as raw pixels at start, while task bars and menus take the larger sizes from
// the installed hicolor icons, and window managers scale this one for the title bar.
QIcon applicationIcon() {
    return QIcon(QStringLiteral(":/mendora/icon.png"));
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

namespace {
// Each designed face and the installed face it is drawn in, settled once at start.
std::map<std::string, QString>& drawnFaces() {
    static std::map<std::string, QString> faces;
    return faces;
}
} // namespace

QFont toQFont(const TFont& font) {
    const auto drawn = drawnFaces().find(font.Name());
    QFont f(drawn != drawnFaces().end() ? drawn->second : toQt(font.Name()));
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
    // Sans, Arimo and Nimbus Sans (as fontconfig names them on Debian 12: fonts-liberation,
    // fonts-croscore, fonts-urw-base35) have the designed widths, so any of them comes before
    // DejaVu Sans, which cuts the ends off three help lines. "Arial Black" has no such twin in
    // Debian; the banner's text fills less than half of its panel's width in these faces, so it
    // takes the window's face, in the bold the banner asks for. The widgets are given the
    // installed face by name: asked for a face it does not have, Qt goes to fontconfig for that
    // name's fallbacks and substitutions before it reaches the substitute, once for each face.
    //
    // The stand-in is looked up in the installed families, which Qt lists once at its first font
    // anyway; hasFamily would also run each name through fontconfig's substitution rules, looking
    // for an alias that these real faces do not need. A family that comes from more than one
    // foundry is listed once for each, with the foundry's name
    // ("Nimbus Sans [urw]": fonts-urw-base35 ships its faces as Type 1 and as OpenType), and is
    // found by its plain name.
    const QStringList families = QFontDatabase::families();
    const auto listed = [&families](const QString& name) {
        return std::any_of(families.begin(), families.end(), [&name](const QString& family) {
            return family.startsWith(name, Qt::CaseInsensitive) &&
                   (family.size() == name.size() ||
                    QStringView(family).mid(name.size()).startsWith(u" ["));
        });
    };
    QString installed;
    for (const char* candidate : {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"})
        if (listed(QString::fromLatin1(candidate))) {
            installed = QString::fromLatin1(candidate);
            break;
        }
    if (installed.isEmpty())
        return;
    for (const char* designed : {"MS Sans Serif", "Arial Black"})
        drawnFaces()[designed] = installed;
}

// Filled one pixel wide: the raster engine fills a rectangle for a fraction of what it spends
// on a line.
QRect drawEdge(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight) {
    if (r.width() <= 1 || r.height() <= 1)
        return r;
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    return r.adjusted(1, 1, -1, -1);
}

QRect drawBevel(QPainter& p, QRect r, TBevelCut cut, int width) {
    if (cut == bvNone || width <= 0)
        return r;
    const QPalette pal = QApplication::palette();
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor topLeft = cut == bvRaised ? light : dark;
    const QColor bottomRight = cut == bvRaised ? dark : light;
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i)
        r = drawEdge(p, r, topLeft, bottomRight);
    return r;
}

} // namespace platform
