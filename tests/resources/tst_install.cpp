// SPDX-License-Identifier: MIT
// Installs the build tree with scripts/install.sh, as the README says, into a fresh prefix (with a
// blank in its path) and checks what a desktop and a reader find there: the binary, a valid
// desktop entry, the hicolor icons the entry names, a valid AppStream metainfo file that speaks of
// the same program, the copyright file with the licence, the changelog and the manual page.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <utility>

namespace {

const QString kId = QStringLiteral("org.example.Mendora");
const QString kVersion = QStringLiteral("1.0.0.0");

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& args,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(50000)) {
        p.kill();
        p.waitForFinished();
        r.output = program + QStringLiteral(" did not finish");
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// The [Desktop Entry] group as key -> value; a repeated key is kept twice so the test sees it.
QMultiMap<QString, QString> readDesktopEntry(const QString& path) {
    QMultiMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (inEntry && eq > 0)
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

struct Metainfo {
    QString componentType;
    QString id;
    QString name;
    QString summary;
    QString launchable;
    QString binary;
    QStringList releases;
    QStringList urls; // <url> and screenshot <image> addresses
    bool contentRating = false;
    QString error;
};

Metainfo readMetainfo(const QString& path) {
    Metainfo m;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m.error = QStringLiteral("cannot open ") + path;
        return m;
    }
    QXmlStreamReader xml(&f);
    QStringList stack;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString tag = xml.name().toString();
            const QString parent = stack.isEmpty() ? QString() : stack.last();
            const auto attr = xml.attributes();
            stack << tag;
            if (tag == u"component" && parent.isEmpty()) {
                m.componentType = attr.value(QLatin1String("type")).toString();
            } else if (tag == u"release" && parent == u"releases") {
                m.releases << attr.value(QLatin1String("version")).toString();
            } else if (tag == u"content_rating") {
                m.contentRating = attr.value(QLatin1String("type")).startsWith(u"oars-");
            } else if ((tag == u"url" && parent == u"component") ||
                       (tag == u"image" && parent == u"screenshot")) {
                m.urls << xml.readElementText();
                stack.removeLast();
            } else if (parent == u"component" && (tag == u"id" || tag == u"name" ||
                                                  tag == u"summary" || tag == u"launchable")) {
                // Translated names and summaries carry xml:lang; only the untranslated one counts.
                const bool translated = attr.hasAttribute(QLatin1String("xml:lang"));
                const QString text = xml.readElementText();
                stack.removeLast();
                if (translated)
                    continue;
                if (tag == u"id")
                    m.id = text;
                else if (tag == u"name")
                    m.name = text;
                else if (tag == u"summary")
                    m.summary = text;
                else
                    m.launchable = text;
            } else if (tag == u"binary" && parent == u"provides") {
                m.binary = xml.readElementText();
                stack.removeLast();
            }
        } else if (xml.isEndElement()) {
            stack.removeLast();
        }
    }
    if (xml.hasError())
        m.error = xml.errorString();
    return m;
}

} // namespace

class tst_Install : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void binary();
    void desktopEntry_data();
    void desktopEntry();
    void desktopEntryPointsAtInstalledFiles();
    void desktopEntryValidates();
    void hicolorIcons_data();
    void hicolorIcons();
    void scalableIcon();
    void metainfo();
    void metainfoNamesNoPlaceholderAddress();
    void metainfoValidates();
    void copyrightCarriesTheLicence();
    void changelog();
    void manualPage();

private:
    QString path(const QString& relative) const { return prefix_.filePath(relative); }
    QString desktopPath() const {
        return path(QStringLiteral("share/applications/%1.desktop").arg(kId));
    }
    QString metainfoPath() const {
        return path(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kId));
    }

    QString docPath(const QString& name) const {
        return path(QStringLiteral("share/doc/mendora/") + name);
    }

    QTemporaryDir prefix_{QDir::tempPath() + QStringLiteral("/mendora prefix-XXXXXX")};
    QMultiMap<QString, QString> entry_;
};

void tst_Install::initTestCase() {
    QVERIFY(prefix_.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MENDORA_BUILD_DIR"), QStringLiteral(MENDORA_BUILD_DIR));
    const Run r =
        run(QStringLiteral(MENDORA_BASH),
            {QStringLiteral(MENDORA_SOURCE_DIR "/scripts/install.sh"), prefix_.path()}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    entry_ = readDesktopEntry(desktopPath());
    QVERIFY2(!entry_.isEmpty(), qPrintable(desktopPath()));
}

void tst_Install::binary() {
    const QFileInfo bin(path(QStringLiteral("bin/mendora")));
    QVERIFY2(bin.isFile() && bin.isExecutable(), qPrintable(bin.filePath()));
}

void tst_Install::desktopEntry_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("Type") << "Type"
                          << "Application";
    QTest::newRow("Name") << "Name"
                          << "Mendora";
    QTest::newRow("Comment") << "Comment"
                             << "Healing software...";
    QTest::newRow("Exec") << "Exec"
                          << "mendora";
    QTest::newRow("Icon") << "Icon" << kId;
    QTest::newRow("Keywords") << "Keywords"
                              << "healing;past healing;countdown;timer;coding;";
    QTest::newRow("Terminal") << "Terminal"
                              << "false";
    QTest::newRow("X-Mendora-Version") << "X-Mendora-Version" << kVersion;
}

void tst_Install::desktopEntry() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(entry_.values(key), QStringList{value});
}

void tst_Install::desktopEntryPointsAtInstalledFiles() {
    // Exec names the installed binary by name alone, so the entry works from any prefix on PATH.
    const QString exec = entry_.value(QStringLiteral("Exec"));
    QVERIFY(!exec.contains(u'/'));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("bin/") + exec)));
    QVERIFY(!entry_.value(QStringLiteral("Categories")).isEmpty());
    QVERIFY(entry_.value(QStringLiteral("Categories")).endsWith(u';'));
    const QString icon = entry_.value(QStringLiteral("Icon"));
    QVERIFY(QFileInfo::exists(
        path(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
}

void tst_Install::desktopEntryValidates() {
    const Run r = run(QStringLiteral(MENDORA_DESKTOP_FILE_VALIDATE), {desktopPath()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // Warnings and hints do not fail the tool; they should not be there either.
    QVERIFY2(r.output.trimmed().isEmpty(), qPrintable(r.output));
}

void tst_Install::hicolorIcons_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void tst_Install::hicolorIcons() {
    QFETCH(int, size);
    const QString file =
        path(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kId));
    const QImage image(file);
    QVERIFY2(!image.isNull(), qPrintable(file));
    QCOMPARE(image.size(), QSize(size, size));
    // Full colour with smooth edges: a palette picture with on/off transparency looks stepped on
    // a dark panel.
    QVERIFY2(image.format() != QImage::Format_Indexed8, "a palette image");
    QVERIFY(image.hasAlphaChannel());
    bool partlyTransparent = false;
    for (int y = 0; y < size && !partlyTransparent; ++y) {
        for (int x = 0; x < size && !partlyTransparent; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            partlyTransparent = alpha > 0 && alpha < 255;
        }
    }
    QVERIFY2(partlyTransparent, "no pixel between transparent and opaque: stepped edges");
}

void tst_Install::scalableIcon() {
    QFile f(path(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kId)));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
    QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("http://www.w3.org/2000/svg"));
    // A square drawing, so that desktops scale it without distortion.
    const QStringList box = xml.attributes().value(QLatin1String("viewBox")).toString().split(u' ');
    QCOMPARE(box.size(), 4);
    QCOMPARE(box[2], box[3]);
}

void tst_Install::metainfo() {
    const Metainfo m = readMetainfo(metainfoPath());
    QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
    QCOMPARE(m.componentType, QStringLiteral("desktop-application"));
    QCOMPARE(m.id, kId);
    QCOMPARE(m.name, QStringLiteral("Mendora"));
    QCOMPARE(m.summary, QStringLiteral("Healing software..."));
    // The id ties the metainfo to the desktop entry; both must name the same file.
    QCOMPARE(m.launchable, QFileInfo(desktopPath()).fileName());
    QCOMPARE(m.binary, entry_.value(QStringLiteral("Exec")));
    QCOMPARE(m.releases, QStringList{kVersion});
    QVERIFY(m.contentRating);
}

void tst_Install::metainfoNamesNoPlaceholderAddress() {
    // The project has no address of its own: software centres would show a page or pictures that
    // are not there, and the validator fails them once it may look them up.
    const Metainfo m = readMetainfo(metainfoPath());
    QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
    const QRegularExpression reserved(
        QStringLiteral(R"(^\w+://([^/]*\.)?example\.(org|com|net)(/|$))"));
    for (const QString& url : m.urls)
        QVERIFY2(!reserved.match(url).hasMatch(), qPrintable(url));
}

void tst_Install::metainfoValidates() {
    const Run r = run(QStringLiteral(MENDORA_APPSTREAMCLI),
                      {QStringLiteral("validate"), QStringLiteral("--pedantic"),
                       QStringLiteral("--no-net"), metainfoPath()});
    // Infos and pedantic hints may stay (see the README); warnings and errors may not, but for
    // the homepage that AppStream 1.0 asks for: the project has none, and names no placeholder
    // (see metainfoNamesNoPlaceholderAddress). Older validators do not know that warning, and
    // refuse to be told of it, so it is let through here rather than overridden.
    const QStringList accepted{QStringLiteral("url-homepage-missing")};
    const QRegularExpression problem(QStringLiteral(R"(^[WE]: \S+ (\S+))"),
                                     QRegularExpression::MultilineOption);
    QStringList problems;
    bool acceptedSeen = false;
    for (auto it = problem.globalMatch(r.output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (accepted.contains(m.captured(1)))
            acceptedSeen = true;
        else
            problems << m.captured(0);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(r.output));
    // A validator that fails with nothing to show for it has not checked the file.
    QVERIFY2(r.exitCode == 0 || acceptedSeen, qPrintable(r.output));
}

void tst_Install::copyrightCarriesTheLicence() {
    QFile copyright(docPath(QStringLiteral("copyright")));
    QVERIFY(copyright.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(copyright.readAll()).split(u'\n');
    QCOMPARE(lines.value(0),
             QStringLiteral(
                 "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    QVERIFY(lines.contains(QStringLiteral("Files: *")));
    QVERIFY(lines.contains(QStringLiteral("Copyright: 2026 Tolvenar")));

    // The licence paragraph, read back as the format says: one blank less, " ." an empty line.
    const qsizetype at = lines.indexOf(QStringLiteral("License: Expat"));
    QVERIFY(at > 0);
    QStringList terms;
    for (qsizetype i = at + 1; i < lines.size() && lines[i].startsWith(u' '); ++i)
        terms << (lines[i] == u" ." ? QString() : lines[i].mid(1));
    QFile licence(QStringLiteral(MENDORA_SOURCE_DIR "/LICENSE"));
    QVERIFY(licence.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(licence.readAll());
    QVERIFY(text.contains(QStringLiteral("Copyright (c) 2026 Tolvenar\n")));
    QCOMPARE(terms.join(u'\n'), text.mid(text.indexOf(QStringLiteral("Permission "))).trimmed());
}

void tst_Install::changelog() {
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString plain = scratch.filePath(QStringLiteral("changelog"));
    const Run gunzip =
        run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("gzip -dc \"$0\" > \"$1\""),
                                   docPath(QStringLiteral("changelog.gz")), plain});
    QVERIFY2(gunzip.exitCode == 0, qPrintable(gunzip.output));
    // Debian's own parser: the newest entry is this version, with a maintainer and a valid date.
    for (const auto& [field, expected] :
         {std::pair{"Version", kVersion}, std::pair{"Source", QStringLiteral("mendora")},
          std::pair{"Maintainer", QStringLiteral("Tolvenar <tolvenar@example.org>")},
          std::pair{"Timestamp", QStringLiteral("1797595200")}}) {
        const Run r = run(
            QStringLiteral(MENDORA_DPKG_PARSECHANGELOG),
            {QStringLiteral("-l"), plain, QStringLiteral("--show-field"), QLatin1String(field)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QCOMPARE(r.output.trimmed(), expected);
    }
}

void tst_Install::manualPage() {
    const QString page = path(QStringLiteral("share/man/man1/mendora.1.gz"));
    QVERIFY(QFileInfo::exists(page));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // man reports groff's complaints about the page on its error output, merged in here.
    const Run r = run(QStringLiteral(MENDORA_MAN),
                      {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QVERIFY2(!r.output.contains(QStringLiteral("warning")), qPrintable(r.output));
    for (const char* heading :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS"}) {
        QVERIFY2(r.output.contains(QStringLiteral("\n%1\n").arg(QLatin1String(heading))), heading);
    }
    for (const char* variable :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
        QVERIFY2(r.output.contains(QStringLiteral("\n       %1\n").arg(QLatin1String(variable))),
                 variable);
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
