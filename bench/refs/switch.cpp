// SPDX-License-Identifier: MIT
// Reference for the switch at "OK" and for the countdown's ticks: a small window laid out like the
// healing window whose "OK" turns it, the plain Qt way, into a black frameless full-screen window
// with large yellow text, then counts down once a second and hides at 0.
// Usage: ref_switch [precise|coarse]   (the timer type; precise by default)
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool coarse = argc > 1 && std::strcmp(argv[1], "coarse") == 0;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference switch"));
    window.setFixedSize(314, 194);
    auto* count = new QLabel(QStringLiteral("Press OK to start the healing."), &window);
    count->setGeometry(71, 94, 240, 40);
    auto* text = new QLabel(QStringLiteral("There have to be 3 days between healings."), &window);
    text->setGeometry(23, 30, 280, 40);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setGeometry(58, 130, 75, 25);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    cancel->setGeometry(170, 130, 75, 25);

    QTimer timer;
    timer.setTimerType(coarse ? Qt::CoarseTimer : Qt::PreciseTimer);
    timer.setInterval(1000);
    int left = 50;
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        --left;
        count->setText(QString::number(left));
        if (left == 0) {
            window.hide();
            left = 50;
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, &window, &QWidget::hide);
    QObject::connect(ok, &QPushButton::clicked, &window, [&] {
        ok->hide();
        cancel->hide();
        QPalette black = window.palette();
        black.setColor(QPalette::Window, Qt::black);
        black.setColor(QPalette::WindowText, Qt::yellow);
        window.setPalette(black);
        window.setAutoFillBackground(true);
        QFont big = text->font();
        big.setPixelSize(32);
        text->setFont(big);
        count->setFont(big);
        text->setText(QStringLiteral("Healing in progress..."));
        text->adjustSize();
        count->clear();
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.showFullScreen();
        timer.start();
    });
    window.show();
    return app.exec();
}
