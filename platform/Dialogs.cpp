// SPDX-License-Identifier: MIT
// The message box: built here rather than taken from Qt's, which would add an icon, a different
// button row and its own wrapping width.
#include "Dialogs.h"

#include "Forms.h"
#include "qt/Peer.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

void ShowMessage(const std::string& text) {
    // What the handler changed before asking is on the screen before the box is.
    platform::runAfterHandlers();
    QDialog box(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(platform::toQt(Application->Title()));
    box.setWindowModality(Qt::ApplicationModal);

    auto* label = new QLabel(platform::toQt(text), &box);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(QGuiApplication::font());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int wrapAt = screen.width() / 2;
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
    // The window manager, where there is one, gives the keyboard back; where there is none the
    // program's windows would be left without it.
    platform::activateMostRecentWindow();
}
