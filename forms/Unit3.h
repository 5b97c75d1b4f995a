// SPDX-License-Identifier: MIT
// The past-healing window: a 3-second past healing.
#pragma once

#include "Countdown.h"

class TForm3 : public TCountdownForm {
public:
    static constexpr const char* DescriptionResource = ":/forms/Unit3.form";
    static const FormBinding& Binding();

    TForm3();
};

extern TForm3* Form3;
