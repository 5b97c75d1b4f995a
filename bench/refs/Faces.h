// SPDX-License-Identifier: MIT
// The faces Mendora draws in, for the references: the windows' face (the stand-in for the
// designed one, at the designed 11 pixels) and the main window's banner face, bold at 27. A
// reference that loads other faces than the program it is measured against would measure the
// fonts, not the program.
#pragma once

#include <QFont>

inline QFont windowFace() {
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(11);
    return face;
}

inline QFont bannerFace() {
    QFont face = windowFace();
    face.setPixelSize(27);
    face.setBold(true);
    return face;
}
