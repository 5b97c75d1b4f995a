// SPDX-License-Identifier: MIT
#include "Countdown.h"

#include <utility>

TCountdownForm::TCountdownForm(std::int32_t length, std::string startedText, int startedPoints)
    : Countdown(length), length_(length), startedText_(std::move(startedText)),
      startedPoints_(startedPoints) {}

FormBinding TCountdownForm::makeBinding(const std::string& className) {
    using Self = TCountdownForm;
    return {
        className,
        {MENDORA_MEMBER(Timer1), MENDORA_MEMBER(Panel1), MENDORA_MEMBER(Label1),
         MENDORA_MEMBER(Label2), MENDORA_MEMBER(Label3), MENDORA_MEMBER(Button1),
         MENDORA_MEMBER(Button2)},
        {MENDORA_HANDLER(FormCreate), MENDORA_HANDLER(Button1Click), MENDORA_HANDLER(Button2Click),
         MENDORA_HANDLER(Timer1Timer)},
    };
}

void TCountdownForm::FormCreate(TObject*) {
    Timer1->SetEnabled(false);
}

void TCountdownForm::Button1Click(TObject*) {
    // The timer is asked for before anything changes on screen: if none can be had, the error
    // ends this handler with the window still framed and its buttons usable, instead of a black
    // full screen with no countdown and no way out. Ticks are events, so none can come before
    // this handler has finished the switch below.
    Timer1->SetEnabled(true);

    Panel1->SetColor(clBlack);
    Panel1->SetBorderStyle(bsNone);
    Panel1->SetBevelOuter(bvNone);

    Button1->Hide();
    Button2->Hide();

    SetWindowState(wsMaximized);
    SetBorderStyle(bsNone);
    SetColor(clBlack);

    Label1->Font()->SetColor(clYellow);
    Label1->Font()->SetSize(24);
    Label1->SetCaption("");

    Label2->Font()->SetColor(clYellow);
    Label2->Font()->SetSize(startedPoints_);
    Label2->SetCaption(startedText_);

    Label3->SetCaption("");
}

void TCountdownForm::Button2Click(TObject*) {
    Close();
}

void TCountdownForm::Timer1Timer(TObject*) {
    Countdown = Countdown - 1;
    Label1->SetCaption(std::to_string(Countdown));
    if (Countdown == 0) {
        Close();
        Countdown = length_;
    }
}
