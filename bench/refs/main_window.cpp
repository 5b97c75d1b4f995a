// SPDX-License-Identifier: MIT
// Reference for the start-up figures: what a plain Qt program with a main window, a File menu and
// one button costs on this machine. Sized like Mendora's main window, in Mendora's faces (a
// caption in the banner's); nothing else.
#include "Faces.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Reference main window"));
    window.setFont(windowFace());
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&About"));
    file->addAction(QStringLiteral("&Help"));
    file->addAction(QStringLiteral("&Quit"), &app, &QApplication::quit);
    auto* central = new QWidget;
    auto* button = new QPushButton(QStringLiteral("Healing"), central);
    button->setGeometry(104, 109, 75, 25);
    auto* caption = new QLabel(QStringLiteral("Mendora"), central);
    caption->setFont(bannerFace());
    caption->setGeometry(16, 18, 257, 55);
    window.setCentralWidget(central);
    window.resize(289, 241 + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
