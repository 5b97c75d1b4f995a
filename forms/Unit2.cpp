// SPDX-License-Identifier: MIT
#include "Unit2.h"

// Gives the shared countdown its length of 50 ticks and its started text.
TForm2* Form2 = nullptr;

TForm2::TForm2() : TCountdownForm(50, "Healing in progress...", 24) {}

const FormBinding& TForm2::Binding() {
    static const FormBinding binding = makeBinding("TForm2");
    return binding;
}
