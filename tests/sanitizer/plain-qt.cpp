// SPDX-License-Identifier: MIT
// A plain Qt program, nothing of Mendora's in it: a window with a label and a menu bar that
// quits after the given milliseconds. Built with the sanitizers it shows which leaks are the
// libraries' own (tests/lsan.supp says how it was run for each).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File")->addAction("&Quit", &app, &QApplication::quit);
    window.setCentralWidget(new QLabel("Healing software..."));
    window.show();
    QTimer::singleShot(argc > 1 ? std::atoi(argv[1]) : 1000, &app, &QApplication::quit);
    return app.exec();
}
