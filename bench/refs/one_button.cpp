// SPDX-License-Identifier: MIT
// Reference for the start-up figures: the least a Qt Widgets program can show, one window with
// one button, sized like Mendora's main window, in Mendora's faces (a caption in the banner's).
#include "Faces.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference one button"));
    window.setFont(windowFace());
    auto* button = new QPushButton(QStringLiteral("Healing"), &window);
    button->setGeometry(104, 109, 75, 25);
    auto* caption = new QLabel(QStringLiteral("Mendora"), &window);
    caption->setFont(bannerFace());
    caption->setGeometry(16, 18, 257, 55);
    window.resize(289, 241);
    window.show();
    return app.exec();
}
