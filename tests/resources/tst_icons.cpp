// SPDX-License-Identifier: MIT
// The icon as the program embeds it (the same resource rule is compiled into this test), the
// 32x32 palette PNG at :/mendora/icon.png, and the full-colour PNGs installed into the desktop's
// hicolor theme, one per size, each the picture it claims to be.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

class tst_Icons : public QObject {
    Q_OBJECT

private slots:
    void appIconIsA256ColourPalettePng();
    void embedsTheWindowIconOnly();
    void hicolorFolderHoldsTheSizesOnly();
    void picture_data();
    void picture();
};

void tst_Icons::appIconIsA256ColourPalettePng() {
    QFile f(QStringLiteral(":/mendora/icon.png"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray png = f.readAll();

    // Read the header chunk ourselves: Qt converts on load, so a QImage cannot tell a palette
    // file from a true-colour one that happens to have few colours.
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 16), 32u);
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 20), 32u);
    QCOMPARE(int(quint8(png[24])), 8); // bits per palette index
    QCOMPARE(int(quint8(png[25])), 3); // colour type 3: palette

    const qsizetype plte = png.indexOf("PLTE");
    QVERIFY(plte > 0);
    const quint32 entries = qFromBigEndian<quint32>(png.constData() + plte - 4) / 3;
    QVERIFY2(entries >= 2 && entries <= 256, qPrintable(QString::number(entries)));
}

void tst_Icons::embedsTheWindowIconOnly() {
    // Every picture embedded is carried by the binary into every start; the window shows one.
    QCOMPARE(QDir(QStringLiteral(":/mendora")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("icon.png")});
}

void tst_Icons::hicolorFolderHoldsTheSizesOnly() {
    // Each file here is installed as the size its name says; a stray file would become a broken
    // or duplicate size.
    QStringList names = QDir(QStringLiteral(MENDORA_HICOLOR_DIR)).entryList(QDir::Files);
    names.sort();
    QStringList expected{"16.png", "32.png", "48.png", "64.png", "128.png", "256.png"};
    expected.sort();
    QCOMPARE(names, expected);
}

void tst_Icons::picture_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("icon.png") << ":/mendora/icon.png" << 32;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QTest::addRow("icons/%d.png", size)
            << QStringLiteral(MENDORA_HICOLOR_DIR "/%1.png").arg(size) << size;
    }
}

void tst_Icons::picture() {
    QFETCH(QString, path);
    QFETCH(int, size);
    QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    image = image.convertToFormat(QImage::Format_ARGB32);

    // A rounded tile: the corners see through, so it was not flattened onto a background.
    const int last = size - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QVERIFY2(qAlpha(image.pixel(corner)) < 64, qPrintable(path));

    // A bright star in the middle on a deep indigo tile.
    const QRgb centre = image.pixel(size / 2, size / 2);
    QCOMPARE(qAlpha(centre), 255);
    QVERIFY2(qGray(centre) > 200, qPrintable(path));
    const QRgb tile = image.pixel(size / 4, size / 4);
    QCOMPARE(qAlpha(tile), 255);
    QVERIFY2(qBlue(tile) > qRed(tile) + 40 && qGray(tile) < 110, qPrintable(path));
}

QTEST_GUILESS_MAIN(tst_Icons)
#include "tst_icons.moc"
