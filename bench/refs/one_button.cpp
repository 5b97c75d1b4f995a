// SPDX-License-Identifier: MIT
// Reference for the start-up figures: the least a Qt Widgets program can show, one window with
// one button, sized like Mendora's main window.
#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference one button"));
    auto* button = new QPushButton(QStringLiteral("Healing"), &window);
    button->setGeometry(104, 109, 75, 25);
    window.resize(289, 241);
    window.show();
    return app.exec();
}
