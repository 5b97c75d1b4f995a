// SPDX-License-Identifier: MIT
// The message box and the error box. The message box is built here rather than taken from
// Qt's, which would add an icon, a different button row and its own wrapping width.
#include "Native.h"
#include "Widgets.h"

#include "../WidgetSet.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

void ws::messageBox(const std::string& title, const std::string& text) {
    QDialog box(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(platform::toQt(title));
    box.setWindowModality(Qt::ApplicationModal);

    auto* label = new QLabel(platform::toQt(text), &box);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(QGuiApplication::font());
    const int wrapAt = platform::screenRectOf(&box).width() / 2;
    const int natural = label->fontMetrics().horizontalAdvance(label->text());
    if (natural > wrapAt) {
        label->setWordWrap(true);
        label->setFixedWidth(wrapAt);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(18, 18, 18, 12);
    layout->setSpacing(18);
    layout->addWidget(label);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box.ensurePolished();
    box.adjustSize();
    platform::centreOnScreen(&box);
    ok->setFocus();
    platform::keepOffTaskbar(&box);
    box.setWindowIcon(platform::blankIcon());
    // Esc and the close box end the dialog with reject(); either way the call just returns.
    box.exec();
}

void ws::errorBox(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, platform::toQt(title), platform::toQt(text),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    platform::keepOffTaskbar(&box);
    box.setWindowIcon(platform::blankIcon());
    box.exec();
}
