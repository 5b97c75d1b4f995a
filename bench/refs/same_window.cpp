// SPDX-License-Identifier: MIT
// Reference for the start-up figures: Mendora's main window as a plain Qt program would build it,
// with the same menu, banner, buttons and fonts, but none of the component layer, the
// descriptions or the five hidden windows. What separates Mendora from this is the layer's cost;
// what separates this from the one-button QMainWindow is the cost of the window's content.
// Mendora activates its window when it shows it; so does this. Without a window manager (as the
// instruction counts run) a plain Qt window is never activated otherwise, and would skip the
// focus that moves to its first button and that button's second paint, which Mendora's window
// and any window under a window manager go through.
#include "Faces.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Reference same window"));
    window.setFont(windowFace());
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&About"));
    file->addAction(QStringLiteral("&Help"));
    file->addAction(QStringLiteral("&Quit"), &app, &QApplication::quit);

    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* banner = new QLabel(QStringLiteral("Mendora"), panel);
    banner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    banner->setLineWidth(2);
    banner->setAlignment(Qt::AlignCenter);
    banner->setFont(bannerFace());
    banner->setGeometry(16, 18, 257, 55);
    const char* captions[] = {"Healing", "Past healing", "Coding"};
    for (int i = 0; i < 3; ++i)
        (new QPushButton(QString::fromLatin1(captions[i]), panel))
            ->setGeometry(104, 109 + 40 * i, 75, 25);
    window.setCentralWidget(panel);
    window.setFixedSize(289, 241 + window.menuBar()->sizeHint().height());
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}
