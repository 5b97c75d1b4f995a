// SPDX-License-Identifier: MIT
// The message box and the error box. The message box is built here rather than taken from
// Qt's, which would add an icon, a different button row and its own wrapping width.
#include "Native.h"
#include "Widgets.h"

#include "../Errors.h"
#include "../WidgetSet.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace platform {

namespace {
// A box minimised on its own is the program's to answer (TApplication::BoxMinimised).
class ReportMinimised : public QObject {
public:
    explicit ReportMinimised(QWidget* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange && box_->isMinimized() && Application)
            dispatch([] { Application->BoxMinimised(); });
        return false;
    }

private:
    QWidget* box_;
};
} // namespace

// Whenever one of the program's windows is activated, brought to the front or restored, the open
// box comes back on top of it.
void bringBackOpenBox() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible())
        return;
    if (box->isMinimized())
        box->showNormal();
    box->raise();
    box->activateWindow();
}

} // namespace platform

void ws::messageBox(const std::string& title, const std::string& text) {
    QDialog box(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(platform::toQt(title));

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
    new platform::ReportMinimised(&box);
    // exec() makes a box without a parent application-modal: no window of the program takes
    // input while it is open. Esc and the close box end it with reject(); the call just returns.
    box.exec();
}

void ws::errorBox(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, platform::toQt(title), platform::toQt(text),
                    QMessageBox::Ok);
    platform::keepOffTaskbar(&box);
    box.setWindowIcon(platform::blankIcon());
    new platform::ReportMinimised(&box);
    box.exec(); // application-modal, as the message box
}
