// SPDX-License-Identifier: MIT
// The healing window: a 50-second healing.
#pragma once

#include "Countdown.h"

class TForm2 : public TCountdownForm {
public:
    static constexpr const char* DescriptionResource = ":/forms/Unit2.form";
    static const FormBinding& Binding();

    TForm2();
};

extern TForm2* Form2;
