// SPDX-License-Identifier: MIT
#include "Unit3.h"

// Sets up the same shared countdown with 3 ticks and its own started text.
TForm3* Form3 = nullptr;

TForm3::TForm3() : TCountdownForm(3, "Past healing in progress...", 15) {}

const FormBinding& TForm3::Binding() {
    static const FormBinding binding = makeBinding("TForm3");
    return binding;
}
