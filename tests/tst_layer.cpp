// SPDX-License-Identifier: MIT
// The component layer on its own: the error box rule, the dispatch point, strict descriptions,
// timers on the clock, fonts in points, labels and the message box.
#include "support/Fixture.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <vector>

namespace {

// A window written only for these tests, so every loader rule can be tried on it.
class TProbe : public TForm {
public:
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TTimer* Timer1 = nullptr;
    int ticks = 0;
    // The tick on which the handler switches its timer off, and whether it switches it on again.
    int stopAt = 0;
    bool restart = false;
    // For each tick, the ticks that came before an event it posted was delivered.
    std::vector<int> ticksBeforeNextEvent;
    bool firstStepDone = false;
    bool handlerReturned = false;

    void Button1Click(TObject*) {
        firstStepDone = true;
        throw EPlatformError("Boom");
    }
    void Timer1Timer(TObject*) {
        const int now = ++ticks;
        QMetaObject::invokeMethod(
            qApp, [this, now] { ticksBeforeNextEvent.push_back(ticks - now); },
            Qt::QueuedConnection);
        if (ticks == stopAt) {
            Timer1->SetEnabled(false);
            Timer1->SetEnabled(restart);
        }
    }

    static const FormBinding& Binding() {
        using Self = TProbe;
        static const FormBinding b{"TProbe",
                                   {MENDORA_MEMBER(Panel1), MENDORA_MEMBER(Label1),
                                    MENDORA_MEMBER(Button1), MENDORA_MEMBER(Timer1)},
                                   {MENDORA_HANDLER(Button1Click), MENDORA_HANDLER(Timer1Timer)}};
        return b;
    }
};

const char* const kProbe = R"(object Probe: TProbe
  Caption = 'Probe'
  ClientWidth = 200
  ClientHeight = 100
  BorderStyle = bsDialog
  object Timer1: TTimer
    Enabled = False
    OnTimer = Timer1Timer
  end
  object Panel1: TPanel
    Left = 4
    Top = 4
    Width = 190
    Height = 90
    object Label1: TLabel
      Left = 10
      Top = 10
      Caption = 'Hello'
    end
    object Button1: TButton
      Left = 10
      Top = 40
      Width = 75
      Height = 25
      Caption = 'Go'
      OnClick = Button1Click
    end
  end
end
)";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    Q_ASSERT(at != std::string::npos);
    return text.replace(at, from.size(), to);
}

} // namespace

class LayerTest : public QObject {
    Q_OBJECT

    VirtualClock clock;
    std::unique_ptr<TProbe> probe;

    void loadProbe(const std::string& text = kProbe) {
        probe = std::make_unique<TProbe>();
        probe->LoadDescriptionText("probe.form", text, TProbe::Binding());
    }

private slots:
    void initTestCase() {
        Application->Initialize();
        Application->SetTitle("Mendora");
        Application->SetTimerClock(&clock);
    }
    void cleanup() {
        probe.reset();
        platform::setErrorBoxHook(nullptr);
    }

    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Not enough timers available"
                                << "Not enough timers available.";
        QTest::newRow("digit") << "Error 7"
                               << "Error 7.";
        QTest::newRow("colon sorts above the stop") << "Failed:"
                                                    << "Failed:.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("blank") << "Trailing "
                               << "Trailing ";
        QTest::newRow("exclamation") << "Stop!"
                                     << "Stop!";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("hyphen") << "a-"
                                << "a-";
        QTest::newRow("parenthesis") << "(x)"
                                     << "(x)";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("non-ASCII letter") << "Fejl på"
                                          << "Fejl på.";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(::errorBoxText(message.toStdString())), shown);
    }

    // A handler that raises stops there; its earlier steps stay done, the error box comes after
    // it has returned, and the program goes on.
    void raisingHandlerIsReported() {
        loadProbe();
        std::vector<std::string> boxes;
        bool returnedBeforeBox = false;
        platform::setErrorBoxHook([&](const std::string& text) {
            boxes.push_back(text);
            returnedBeforeBox = probe->handlerReturned;
        });
        probe->Show();
        QTest::mouseClick(platform::widgetOf(probe->Button1), Qt::LeftButton);
        probe->handlerReturned = true;
        QVERIFY(probe->firstStepDone);
        QVERIFY(boxes.empty());
        QCoreApplication::processEvents();
        QCOMPARE(boxes, std::vector<std::string>{"Boom."});
        QVERIFY(returnedBeforeBox);
    }

    // A description that is not among the program's resources is named as unreadable, not
    // parsed as an empty text.
    void missingDescriptionIsNamed() {
        probe = std::make_unique<TProbe>();
        std::string error;
        try {
            probe->LoadDescription(":/nowhere/Missing.form", TProbe::Binding());
        } catch (const std::exception& e) {
            error = e.what();
        }
        QCOMPARE(error, std::string("cannot read the window description :/nowhere/Missing.form"));
    }

    // Whatever a handler raises is reported; what is not an exception of the library has no
    // message of its own.
    void anythingRaisedIsReported() {
        std::vector<std::string> boxes;
        platform::setErrorBoxHook([&](const std::string& text) { boxes.push_back(text); });
        platform::dispatch([] { throw 7; });
        QCoreApplication::processEvents();
        QCOMPARE(boxes, std::vector<std::string>{"Unknown error."});
    }

    // The real error box: titled with the application title, a stop icon and an OK.
    void errorBoxLooks() {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        fixture::whenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            QVERIFY(box->isModal());
            box->button(QMessageBox::Ok)->click();
        });
        platform::showErrorBox("Not enough timers available");
        QCOMPARE(title, QString("Mendora"));
        QCOMPARE(text, QString("Not enough timers available."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, 1);
    }

    void strictDescriptions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const std::string p = kProbe;
        QTest::newRow("unknown property")
            << QString::fromStdString(replaced(p, "Caption = 'Go'", "Captoin = 'Go'"))
            << "probe.form:25: unknown property of Button1: 'Captoin'";
        QTest::newRow("unknown class")
            << QString::fromStdString(replaced(p, "Label1: TLabel", "Label1: TLable"))
            << "probe.form:15: unknown class 'TLable'";
        QTest::newRow("unknown value") << QString::fromStdString(replaced(p, "bsDialog", "bsDialg"))
                                       << "probe.form:5: unknown value for BorderStyle: 'bsDialg'";
        QTest::newRow("handler the unit lacks")
            << QString::fromStdString(
                   replaced(p, "OnClick = Button1Click", "OnClick = Button1Clik"))
            << "probe.form:26: the unit has no handler 'Button1Clik'";
        QTest::newRow("component the unit lacks")
            << QString::fromStdString(replaced(p, "Label1: TLabel", "Label2: TLabel"))
            << "probe.form: the window lacks its member 'Label1'";
        QTest::newRow("duplicate name")
            << QString::fromStdString(replaced(p, "Button1: TButton", "Label1: TButton"))
            << "probe.form:20: duplicate name 'Label1'";
        QTest::newRow("class does not fit the member")
            << QString::fromStdString(replaced(p, "Label1: TLabel", "Label1: TButton"))
            << "probe.form:15: the class does not fit the member 'Label1'";
        QTest::newRow("text not closed")
            << QString::fromStdString(replaced(p, "Caption = 'Hello'", "Caption = 'Hello"))
            << "probe.form:18: unterminated text 'Hello'";
        QTest::newRow("number expected")
            << QString::fromStdString(replaced(p, "Left = 4", "Left = four"))
            << "probe.form:11: expected a number for 'Left'";
        QTest::newRow("wrong window class")
            << QString::fromStdString(replaced(p, "Probe: TProbe", "Probe: TForm9"))
            << "probe.form:1: the window's class is TProbe, not 'TForm9'";
        QTest::newRow("missing end") << QString::fromStdString(p.substr(0, p.rfind("end")))
                                     << "probe.form:1: missing 'end' for object 'Probe'";
        // Numbers that do not fit: no wrapping round, no crash in the conversion.
        QTest::newRow("past any integer")
            << QString::fromStdString(replaced(p, "Left = 4", "Left = 99999999999999999999"))
            << "probe.form:11: number out of range for Left: '99999999999999999999'";
        QTest::newRow("past int, would wrap to 75")
            << QString::fromStdString(replaced(p, "Width = 190", "Width = 4294967371"))
            << "probe.form:13: number out of range for Width: '4294967371'";
        QTest::newRow("below int")
            << QString::fromStdString(replaced(p, "Top = 4", "Top = -2147483649"))
            << "probe.form:12: number out of range for Top: '-2147483649'";
        QTest::newRow("colour past 32 bits")
            << QString::fromStdString(replaced(p, "BorderStyle = bsDialog", "Color = 4294967296"))
            << "probe.form:5: number out of range for Color: '4294967296'";
        QTest::newRow("wider than any widget")
            << QString::fromStdString(replaced(p, "Width = 190", "Width = 16777216"))
            << "probe.form:13: number out of range for Width: '16777216'";
        QTest::newRow("placed beyond any screen")
            << QString::fromStdString(replaced(p, "Left = 4", "Left = -16777216"))
            << "probe.form:11: number out of range for Left: '-16777216'";
        QTest::newRow("negative width")
            << QString::fromStdString(replaced(p, "Width = 190", "Width = -5"))
            << "probe.form:13: negative size for Width: '-5'";
        // What each container may hold, and the frames a panel may have.
        QTest::newRow("label holding a button")
            << QString::fromStdString(replaced(p, "Caption = 'Hello'\n",
                                               "Caption = 'Hello'\n      object Button2: TButton\n"
                                               "      end\n"))
            << "probe.form:19: Label1 cannot hold a 'TButton'";
        QTest::newRow("panel holding a timer")
            << QString::fromStdString(replaced(
                   p, "    Height = 90\n", "    Height = 90\n    object Timer2: TTimer\n    end\n"))
            << "probe.form:15: Panel1 cannot hold a 'TTimer'";
        QTest::newRow("button holding a label")
            << QString::fromStdString(replaced(p, "Caption = 'Go'\n",
                                               "Caption = 'Go'\n      object Label2: TLabel\n"
                                               "      end\n"))
            << "probe.form:26: Button1 cannot hold a 'TLabel'";
        QTest::newRow("sizeable panel")
            << QString::fromStdString(replaced(p, "    Height = 90\n",
                                               "    Height = 90\n    BorderStyle = bsSizeable\n"))
            << "probe.form:15: a panel's border is bsNone or bsSingle, not 'bsSizeable'";
        QTest::newRow("dialog-framed panel")
            << QString::fromStdString(replaced(p, "    Height = 90\n",
                                               "    Height = 90\n    BorderStyle = bsDialog\n"))
            << "probe.form:15: a panel's border is bsNone or bsSingle, not 'bsDialog'";
        QTest::newRow("negative client height")
            << QString::fromStdString(replaced(p, "ClientHeight = 100", "ClientHeight = -1"))
            << "probe.form:4: negative size for ClientHeight: '-1'";
    }
    void strictDescriptions() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        probe = std::make_unique<TProbe>();
        try {
            probe->LoadDescriptionText("probe.form", text.toStdString(), TProbe::Binding());
            QFAIL("loaded a broken description");
        } catch (const EPlatformError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    // The edges of the range load as written (the largest extent a widget can have).
    void numbersAtTheEdgesOfTheRange() {
        std::string text = replaced(kProbe, "Left = 4", "Left = -16777215");
        text = replaced(text, "Top = 4", "Top = 16777215");
        text = replaced(text, "Width = 190", "Width = 16777215");
        text = replaced(text, "Height = 90", "Height = 0");
        loadProbe(text);
        QCOMPARE(probe->Panel1->Left(), -16777215);
        QCOMPARE(probe->Panel1->Top(), 16777215);
        QCOMPARE(probe->Panel1->Width(), 16777215);
        QCOMPARE(probe->Panel1->Height(), 0);
    }

    // A timer without an interval does not run; given one, it does.
    void timerWithoutIntervalDoesNotRun() {
        loadProbe();
        probe->Timer1->SetInterval(0);
        probe->Timer1->SetEnabled(true);
        QCOMPARE(clock.running(), 0);
        probe->Timer1->SetInterval(1000);
        QCOMPARE(clock.running(), 1);
    }

    // Only a window whose description asks for it is centred; this one stays where it was put.
    void notCentredUnlessAsked() {
        loadProbe();
        probe->Show();
        QCOMPARE(platform::widgetOf(probe.get())->pos(), QPoint(0, 0));
    }

    void timerFirstTickOneIntervalAfterEnabling() {
        loadProbe();
        clock.advance(700);
        probe->Timer1->SetEnabled(true);
        clock.advance(999);
        QCOMPARE(probe->ticks, 0);
        clock.advance(1);
        QCOMPARE(probe->ticks, 1);
        clock.advance(3000);
        QCOMPARE(probe->ticks, 4);
        // Switching off and on starts a fresh interval.
        clock.advance(500);
        probe->Timer1->SetEnabled(false);
        probe->Timer1->SetEnabled(true);
        clock.advance(999);
        QCOMPARE(probe->ticks, 4);
        clock.advance(1);
        QCOMPARE(probe->ticks, 5);
        probe->Timer1->SetEnabled(false);
        clock.advance(5000);
        QCOMPARE(probe->ticks, 5);
    }

    void timerTicksWhileHidden() {
        loadProbe();
        probe->Timer1->SetEnabled(true);
        QVERIFY(!platform::windowOf(probe.get())->isVisible());
        clock.advance(2000);
        QCOMPARE(probe->ticks, 2);
    }

    // A program held up (stopped, swapping, blocked on the display) gets the ticks that fell due
    // meanwhile as soon as it runs again, one event each, and the next one at its own moment:
    // tick k comes k seconds after the start, whatever happened in between.
    void timerCatchesUpAfterStall_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("stall");
        QTest::addColumn<int>("caughtUp");
        QTest::addColumn<int>("nextIn");
        QTest::newRow("2.2 s, half a second in") << 500 << 2200 << 2 << 300;
        QTest::newRow("10 s, half a second in") << 500 << 10000 << 10 << 500;
        QTest::newRow("ends on a tick's moment") << 0 << 3000 << 3 << 1000;
        QTest::newRow("shorter than a tick") << 200 << 500 << 0 << 300;
        QTest::newRow("after some ticks") << 2500 << 1800 << 4 << 700;
    }
    void timerCatchesUpAfterStall() {
        QFETCH(int, before);
        QFETCH(int, stall);
        QFETCH(int, caughtUp);
        QFETCH(int, nextIn);
        loadProbe();
        probe->Timer1->SetEnabled(true);
        clock.advance(before);
        clock.stall(stall);
        clock.advance(0);
        QCOMPARE(probe->ticks, caughtUp);
        // Each tick was an event of its own: what it posted came before the next tick.
        QCOMPARE(probe->ticksBeforeNextEvent, std::vector<int>(caughtUp, 0));
        clock.advance(nextIn - 1);
        QCOMPARE(probe->ticks, caughtUp);
        clock.advance(1);
        QCOMPARE(probe->ticks, caughtUp + 1);
        clock.advance(1000);
        QCOMPARE(probe->ticks, caughtUp + 2);
        QCOMPARE(clock.running(), 1);
    }

    // The handler that switches its timer off in the middle of a catch-up gets no more of the
    // ticks that were due; switched on again, it starts a fresh interval.
    void timerStoppedDuringCatchUp_data() {
        QTest::addColumn<bool>("restart");
        QTest::newRow("switched off") << false;
        QTest::newRow("switched off and on") << true;
    }
    void timerStoppedDuringCatchUp() {
        QFETCH(bool, restart);
        loadProbe();
        probe->stopAt = 2;
        probe->restart = restart;
        probe->Timer1->SetEnabled(true);
        clock.advance(500);
        clock.stall(5000);
        clock.advance(0);
        QCOMPARE(probe->ticks, 2);
        QCOMPARE(probe->Timer1->Enabled(), restart);
        QCOMPARE(clock.running(), restart ? 1 : 0);
        clock.advance(999);
        QCOMPARE(probe->ticks, 2);
        clock.advance(1);
        QCOMPARE(probe->ticks, restart ? 3 : 2);
    }

    void noTimerToBeHad() {
        loadProbe();
        clock.failNextStarts(1);
        try {
            probe->Timer1->SetEnabled(true);
            QFAIL("enabled a timer that could not be had");
        } catch (const EOutOfResources& e) {
            QCOMPARE(QString(e.what()), QString("Not enough timers available"));
        }
        QVERIFY(!probe->Timer1->Enabled());
        clock.advance(2000);
        QCOMPARE(probe->ticks, 0);
    }

    void fontSizeInPoints_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("24 pt") << 24 << 32;
        QTest::newRow("15 pt") << 15 << 20;
        QTest::newRow("10 pt") << 10 << 13;
        QTest::newRow("8 pt") << 8 << 11;
    }
    void fontSizeInPoints() {
        QFETCH(int, points);
        QFETCH(int, pixels);
        QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), 96);
        TFont f;
        f.SetSize(points);
        QCOMPARE(f.Height(), pixels);
        QCOMPARE(f.Size(), points);
    }

    void labelSizedToItsText() {
        loadProbe();
        TLabel* l = probe->Label1;
        // Measured when its window is first shown, and at every change from then on.
        QCOMPARE(l->Width(), 0);
        probe->Show();
        const int helloWidth = l->Width();
        QVERIFY(helloWidth > 10);
        l->SetCaption("Hello, a much longer line");
        QVERIFY(l->Width() > 2 * helloWidth);
        QCOMPARE(l->Left(), 10);
        QCOMPARE(l->Top(), 10);
        // An empty text is measured as one blank: the label keeps a height and some width.
        l->SetCaption("");
        QVERIFY(l->Width() > 0);
        QVERIFY(l->Height() > 0);
        const int smallHeight = l->Height();
        l->Font()->SetSize(24);
        QVERIFY(l->Height() > smallHeight);
        QCOMPARE(platform::widgetOf(l)->geometry(),
                 QRect(l->Left(), l->Top(), l->Width(), l->Height()));
    }

    // The label paints in its parent's colour and follows it when the parent changes colour.
    void labelTakesItsParentsColour() {
        loadProbe();
        probe->Show();
        probe->Panel1->SetColor(clBlack);
        const QImage img = platform::widgetOf(probe->Label1)->grab().toImage();
        QCOMPARE(img.pixelColor(img.width() - 1, img.height() - 1), QColor(Qt::black));
    }

    void ampersandIsAnAccessLetter() {
        loadProbe();
        probe->Show();
        TLabel* l = probe->Label1;
        l->SetCaption("File");
        const int plain = l->Width();
        l->SetCaption("&File");
        QCOMPARE(l->Width(), plain);
    }

    // A label measures and draws its caption as Qt's own single-line text drawing does, access
    // letters included: the same size and the same pixels.
    void labelDrawnAsQtDrawsText_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << "Orvanel's \"Healing\": AV, Te, To, 7 drops";
        QTest::newRow("access letter") << "&File";
        QTest::newRow("two access letters") << "&a&b";
        QTest::newRow("doubled ampersand") << "salt && oil";
        QTest::newRow("three ampersands") << "x&&&y";
        QTest::newRow("ampersand at the end") << "end&";
        QTest::newRow("line break") << "two\nlines";
        QTest::newRow("trailing blank") << "Press OK. ";
        QTest::newRow("empty") << "";
    }
    void labelDrawnAsQtDrawsText() {
        QFETCH(QString, caption);
        loadProbe();
        probe->Show();
        probe->Panel1->SetColor(clWhite);
        TLabel* l = probe->Label1;
        l->Font()->SetColor(clBlack);
        l->Font()->SetSize(10);
        l->SetCaption(caption.toStdString());
        QWidget* w = platform::widgetOf(l);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
        const QFontMetrics fm(w->font());
        const QSize measured = fm.size(flags, caption.isEmpty() ? QStringLiteral(" ") : caption);
        QCOMPARE(QSize(l->Width(), l->Height()), QSize(measured.width(), fm.height()));

        const QImage got = w->grab().toImage();
        QImage want(got.size(), got.format());
        want.fill(Qt::white);
        QPainter p(&want);
        p.setFont(w->font());
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), w->size()), flags, caption);
        p.end();
        QCOMPARE(got, want);
    }

    void messageBox_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK button") << "ok";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    void messageBox() {
        QFETCH(QString, how);
        QString title, text;
        QStringList buttons;
        bool modal = false, hasIcon = true;
        QPoint centreOffset;
        fixture::whenModalOpens([&](QWidget* box) {
            title = box->windowTitle();
            text = box->findChild<QLabel*>("MessageText")->text();
            for (auto* b : box->findChildren<QPushButton*>())
                buttons << b->text();
            modal = box->windowModality() == Qt::ApplicationModal;
            // Window managers draw a stock picture for a window without one, so "no icon"
            // is an icon with nothing visible in it.
            const QImage icon = box->windowIcon().pixmap(32).toImage();
            hasIcon = false;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x)
                    hasIcon = hasIcon || qAlpha(icon.pixel(x, y)) > 0;
            for (auto* l : box->findChildren<QLabel*>())
                hasIcon = hasIcon || !l->pixmap().isNull();
            centreOffset = box->frameGeometry().center() - box->screen()->geometry().center();
            if (how == "ok")
                box->findChild<QPushButton*>()->click();
            else if (how == "enter")
                QTest::keyClick(box, Qt::Key_Return);
            else if (how == "esc")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        ShowMessage("Your item/items has been coded.");
        QCOMPARE(title, QString("Mendora"));
        QCOMPARE(text, QString("Your item/items has been coded."));
        QCOMPARE(buttons, QStringList{"OK"});
        QVERIFY(modal);
        QVERIFY(!hasIcon);
        QVERIFY2(
            qAbs(centreOffset.x()) <= 2 && qAbs(centreOffset.y()) <= 2,
            qPrintable(QString("off centre by %1,%2").arg(centreOffset.x()).arg(centreOffset.y())));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // What is laid out, not the width the box asks for: a long text runs over several lines
    // no wider than half the screen, with every line of it inside the label; a short one stays
    // on one line.
    void messageBoxWrapsAtHalfTheScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QString sentences;
        for (int i = 0; i < 12; ++i)
            sentences += "Your item/items has been coded. ";
        QTest::newRow("long") << sentences.trimmed() << true;
        QTest::newRow("short") << "Your item/items has been coded." << false;
    }
    void messageBoxWrapsAtHalfTheScreen() {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        QRect label, box;
        int needed = 0, lineHeight = 0;
        fixture::whenModalOpens([&](QWidget* modal) {
            auto* l = modal->findChild<QLabel*>("MessageText");
            label = l->geometry();
            box = modal->geometry();
            const QFontMetrics fm(l->font());
            lineHeight = fm.lineSpacing();
            // The height the text takes when broken at words to the label's own width.
            needed = fm.boundingRect(QRect(0, 0, label.width(), 100000), Qt::TextWordWrap, text)
                         .height();
            QTest::keyClick(modal, Qt::Key_Return);
        });
        ShowMessage(text.toStdString());
        const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
        QVERIFY2(label.width() <= half, qPrintable(QString("label %1 wide").arg(label.width())));
        QVERIFY2(label.height() >= needed,
                 qPrintable(QString("label %1 high, its text %2").arg(label.height()).arg(needed)));
        if (wraps) {
            QVERIFY2(label.height() >= 3 * lineHeight,
                     qPrintable(QString("%1 lines").arg(label.height() / lineHeight)));
            // Broken near half the screen, not far short of it.
            QVERIFY(label.width() > half * 3 / 4);
        } else {
            QVERIFY(label.height() < 2 * lineHeight);
        }
        QVERIFY(box.width() < half + 60);
    }
};

QTEST_MAIN(LayerTest)
#include "tst_layer.moc"
