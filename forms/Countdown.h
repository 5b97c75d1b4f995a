// SPDX-License-Identifier: MIT
// The design the healing and past-healing windows share: an idle layout with "OK" and "Cancle",
// and, once started, a black full-screen countdown that hides the window at every pass through 0.
#pragma once

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/Timer.h"

#include <cstdint>
#include <string>

class TCountdownForm : public TForm {
public:
    TTimer* Timer1 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    // Ticks left before the window hides itself; always between 0 and the countdown length.
    std::int32_t Countdown;

    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);

    std::int32_t Length() const { return length_; }

protected:
    TCountdownForm(std::int32_t length, std::string startedText, int startedPoints);
    static FormBinding makeBinding(const std::string& className);

private:
    const std::int32_t length_;
    const std::string startedText_;
    const int startedPoints_;
};
