// SPDX-License-Identifier: MIT
// Compiles the Windows resource script with MinGW's windres and reads the compiled .res back: the
// fixed version numbers, the one Danish string table with its keys in order, the translation and
// the 256-colour 32x32 main icon. It reads the binary, not the script, so a value the resource
// compiler would mangle (a doubled terminator, a wrong block name) shows up here.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <optional>
#include <stdexcept>
#include <variant>

namespace {

constexpr quint16 kTypeIcon = 3;
constexpr quint16 kTypeGroupIcon = 14;
constexpr quint16 kTypeVersion = 16;
constexpr quint16 kLangDanish = 0x0406;

// A resource type or name in a .res file is either a number or a UTF-16 string.
using ResId = std::variant<quint16, QString>;

struct Resource {
    ResId type;
    ResId name;
    quint16 language = 0;
    QByteArray data;
};

// A node of the version block: a key, a value (text or bytes) and the nodes below it.
struct VersionNode {
    QString key;
    bool isText = false;
    QByteArray value; // raw bytes; for text, UTF-16 including what terminators the compiler wrote
    QList<VersionNode> children;

    const VersionNode* child(const QString& k) const {
        for (const auto& c : children) {
            if (c.key == k)
                return &c;
        }
        return nullptr;
    }
    QString text() const {
        QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(value.constData()),
                                       value.size() / 2);
        // One terminator belongs to the format; anything after it would be a fault.
        if (s.endsWith(QChar(0)))
            s.chop(1);
        return s;
    }
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes, qsizetype pos = 0, qsizetype end = -1)
        : b_(bytes), pos_(pos), end_(end < 0 ? bytes.size() : end) {}

    bool atEnd() const { return pos_ >= end_; }
    qsizetype pos() const { return pos_; }
    void seek(qsizetype p) { pos_ = p; }
    void align4() { pos_ = (pos_ + 3) & ~qsizetype(3); }

    quint16 u16() {
        need(2);
        const auto v = qFromLittleEndian<quint16>(b_.constData() + pos_);
        pos_ += 2;
        return v;
    }
    quint32 u32() {
        need(4);
        const auto v = qFromLittleEndian<quint32>(b_.constData() + pos_);
        pos_ += 4;
        return v;
    }
    QString wstring() {
        QString s;
        for (quint16 c = u16(); c != 0; c = u16())
            s.append(QChar(c));
        return s;
    }
    ResId id() {
        need(2);
        if (qFromLittleEndian<quint16>(b_.constData() + pos_) == 0xFFFF) {
            pos_ += 2;
            return u16();
        }
        return wstring();
    }
    QByteArray bytes(qsizetype n) {
        need(n);
        QByteArray out = b_.mid(pos_, n);
        pos_ += n;
        return out;
    }

private:
    void need(qsizetype n) const {
        if (pos_ + n > end_)
            throw std::runtime_error("truncated resource data");
    }
    const QByteArray& b_;
    qsizetype pos_;
    qsizetype end_;
};

QList<Resource> readResFile(const QByteArray& file) {
    QList<Resource> out;
    Reader r(file);
    while (!r.atEnd()) {
        const qsizetype start = r.pos();
        const quint32 dataSize = r.u32();
        const quint32 headerSize = r.u32();
        Resource res;
        res.type = r.id();
        res.name = r.id();
        r.align4();
        r.u32(); // data version
        r.u16(); // memory flags
        res.language = r.u16();
        r.seek(start + headerSize);
        res.data = r.bytes(dataSize);
        r.align4();
        // The file opens with an empty entry that marks it as a 32-bit resource file.
        if (!(dataSize == 0 && res.type == ResId(quint16(0))))
            out.append(res);
    }
    return out;
}

VersionNode readVersionNode(Reader& r, const QByteArray& block) {
    const qsizetype start = r.pos();
    const quint16 length = r.u16();
    const quint16 valueLength = r.u16();
    const quint16 type = r.u16();
    VersionNode node;
    node.key = r.wstring();
    node.isText = type == 1;
    r.align4();
    // A text value's length counts UTF-16 units, a binary one's counts bytes.
    node.value = r.bytes(node.isText ? valueLength * 2 : valueLength);
    r.align4();
    const qsizetype end = start + length;
    Reader children(block, r.pos(), end);
    while (!children.atEnd()) {
        node.children.append(readVersionNode(children, block));
        children.align4();
    }
    r.seek(end);
    return node;
}

} // namespace

class tst_VersionInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneVersionResourceInDanish();
    void fixedFileInfo();
    void oneDanishStringTable();
    void stringKeysInOrder();
    void stringValues_data();
    void stringValues();
    void companyIsAnExampleAddress();
    void translation();
    void mainIconHas256Colour32();

private:
    QTemporaryDir dir_;
    QList<Resource> resources_;
    VersionNode root_;
    VersionNode table_;
};

void tst_VersionInfo::initTestCase() {
    const QString windres = QStringLiteral(MENDORA_WINDRES);
    if (windres.isEmpty() || windres.endsWith(QLatin1String("-NOTFOUND")))
        QFAIL("x86_64-w64-mingw32-windres not found (Debian package binutils-mingw-w64-x86-64)");
    QVERIFY(dir_.isValid());
    const QString res = dir_.filePath(QStringLiteral("mendora.res"));

    // windres preprocesses with MinGW's gcc by default, which is not installed; the script
    // includes no header, so the host's preprocessor does the same job.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(windres, {QStringLiteral("--preprocessor=") + QStringLiteral(MENDORA_CPP),
                      QStringLiteral(MENDORA_RC), QStringLiteral("-O"), QStringLiteral("res"),
                      QStringLiteral("-o"), res});
    QVERIFY2(p.waitForFinished(30000), "windres did not finish");
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(p.readAll())));

    QFile f(res);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    try {
        resources_ = readResFile(bytes);
        for (const auto& r : resources_) {
            if (r.type == ResId(kTypeVersion)) {
                Reader reader(r.data);
                root_ = readVersionNode(reader, r.data);
            }
        }
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QCOMPARE(root_.key, QStringLiteral("VS_VERSION_INFO"));
    const VersionNode* sfi = root_.child(QStringLiteral("StringFileInfo"));
    QVERIFY(sfi);
    QVERIFY(!sfi->children.isEmpty());
    table_ = sfi->children.first();
}

void tst_VersionInfo::oneVersionResourceInDanish() {
    int count = 0;
    for (const auto& r : resources_) {
        if (r.type == ResId(kTypeVersion)) {
            ++count;
            QCOMPARE(r.name, ResId(quint16(1)));
            QCOMPARE(r.language, kLangDanish);
        }
    }
    QCOMPARE(count, 1);
}

void tst_VersionInfo::fixedFileInfo() {
    QCOMPARE(root_.value.size(), 52);
    Reader r(root_.value);
    QCOMPARE(r.u32(), 0xFEEF04BDu); // signature
    r.u32();                        // structure version
    // 1.0.0.0 as two 32-bit halves: major.minor, then build.revision.
    QCOMPARE(r.u32(), 0x00010000u);
    QCOMPARE(r.u32(), 0x00000000u);
    QCOMPARE(r.u32(), 0x00010000u); // product version, same
    QCOMPARE(r.u32(), 0x00000000u);
    r.u32();                        // flags mask
    QCOMPARE(r.u32(), 0u);          // flags: no debug, no pre-release build
    QCOMPARE(r.u32(), 0x00000004u); // VOS__WINDOWS32
    QCOMPARE(r.u32(), 0x00000001u); // VFT_APP
    QCOMPARE(r.u32(), 0u);          // subtype
}

void tst_VersionInfo::oneDanishStringTable() {
    const VersionNode* sfi = root_.child(QStringLiteral("StringFileInfo"));
    QCOMPARE(sfi->children.size(), 1);
    // Language 0406 (Danish), code page 04E4 (1252).
    QCOMPARE(table_.key, QStringLiteral("040604E4"));
}

void tst_VersionInfo::stringKeysInOrder() {
    QStringList keys;
    for (const auto& c : table_.children)
        keys << c.key;
    const QStringList expected{
        QStringLiteral("CompanyName"),      QStringLiteral("FileDescription"),
        QStringLiteral("FileVersion"),      QStringLiteral("InternalName"),
        QStringLiteral("LegalCopyright"),   QStringLiteral("LegalTrademarks"),
        QStringLiteral("OriginalFilename"), QStringLiteral("ProductName"),
        QStringLiteral("ProductVersion"),   QStringLiteral("Comments"),
    };
    QCOMPARE(keys, expected);
}

void tst_VersionInfo::stringValues_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("FileDescription") << "FileDescription"
                                     << "Healing software...";
    QTest::newRow("FileVersion") << "FileVersion"
                                 << "1.0.0.0";
    QTest::newRow("InternalName") << "InternalName"
                                  << "";
    QTest::newRow("LegalCopyright") << "LegalCopyright"
                                    << "Tolvenar";
    QTest::newRow("LegalTrademarks") << "LegalTrademarks"
                                     << "";
    QTest::newRow("OriginalFilename") << "OriginalFilename"
                                      << "";
    QTest::newRow("ProductName") << "ProductName"
                                 << "Mendora";
    QTest::newRow("ProductVersion") << "ProductVersion"
                                    << "1.0.0.0";
    QTest::newRow("Comments") << "Comments"
                              << "Freeware.";
}

void tst_VersionInfo::stringValues() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    const VersionNode* node = table_.child(key);
    QVERIFY(node);
    QVERIFY(node->isText || node->value.isEmpty());
    QCOMPARE(node->text(), value);
}

void tst_VersionInfo::companyIsAnExampleAddress() {
    const VersionNode* node = table_.child(QStringLiteral("CompanyName"));
    QVERIFY(node);
    const QUrl url(node->text(), QUrl::StrictMode);
    QVERIFY2(url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http"),
             qPrintable(node->text()));
    const QString host = url.host();
    QVERIFY2(host == u"example.org" || host == u"example.com" || host.endsWith(u".example.org") ||
                 host.endsWith(u".example.com"),
             qPrintable(host));
}

void tst_VersionInfo::translation() {
    const VersionNode* vfi = root_.child(QStringLiteral("VarFileInfo"));
    QVERIFY(vfi);
    const VersionNode* tr = vfi->child(QStringLiteral("Translation"));
    QVERIFY(tr);
    QCOMPARE(tr->value.size(), 4);
    Reader r(tr->value);
    QCOMPARE(r.u16(), kLangDanish);
    QCOMPARE(r.u16(), quint16(1252));
}

void tst_VersionInfo::mainIconHas256Colour32() {
    std::optional<Resource> group;
    for (const auto& r : resources_) {
        if (r.type == ResId(kTypeGroupIcon) && r.name == ResId(QStringLiteral("MAINICON")))
            group = r;
    }
    QVERIFY2(group, "no icon group named MAINICON");

    Reader g(group->data);
    QCOMPARE(g.u16(), quint16(0)); // reserved
    QCOMPARE(g.u16(), quint16(1)); // icons, not cursors
    const quint16 count = g.u16();
    bool found = false;
    for (quint16 i = 0; i < count; ++i) {
        const QByteArray entry = g.bytes(14);
        const auto width = quint8(entry[0]);
        const auto height = quint8(entry[1]);
        const auto colours = quint8(entry[2]); // 0 means 256 or more
        const quint16 bits = qFromLittleEndian<quint16>(entry.constData() + 6);
        const quint16 iconId = qFromLittleEndian<quint16>(entry.constData() + 12);
        if (width != 32 || height != 32 || colours != 0 || bits != 8)
            continue;
        // The image itself must agree with its directory entry: a 32x32, 8-bit bitmap with a
        // palette of 256 (the height counts the colour image and the mask).
        for (const auto& r : resources_) {
            if (r.type == ResId(kTypeIcon) && r.name == ResId(iconId)) {
                Reader bmp(r.data);
                QCOMPARE(bmp.u32(), 40u);
                QCOMPARE(bmp.u32(), 32u);
                QCOMPARE(bmp.u32(), 64u);
                QCOMPARE(bmp.u16(), quint16(1));
                QCOMPARE(bmp.u16(), quint16(8));
                found = true;
            }
        }
    }
    QVERIFY2(found, "MAINICON has no 32x32 image with 256 colours");
}

QTEST_GUILESS_MAIN(tst_VersionInfo)
#include "tst_versioninfo.moc"
