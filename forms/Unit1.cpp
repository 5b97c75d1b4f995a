// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

// Turns each click on the main window's buttons and menu items into showing one of five other
// windows, or into closing this one. Those windows are reached through global pointers that start
// as null, so they must be assigned before a click can arrive.
TForm1* Form1 = nullptr;

const FormBinding& TForm1::Binding() {
    using Self = TForm1;
    // Built on the first call; later calls return this same object.
    static const FormBinding binding{
        "TForm1",
        {MENDORA_MEMBER(MainMenu1), MENDORA_MEMBER(File1), MENDORA_MEMBER(About1),
         MENDORA_MEMBER(Help1), MENDORA_MEMBER(Quit1), MENDORA_MEMBER(Panel1),
         MENDORA_MEMBER(Panel2), MENDORA_MEMBER(Healing), MENDORA_MEMBER(Button2),
         MENDORA_MEMBER(Button3)},
        {MENDORA_HANDLER(HealingClick), MENDORA_HANDLER(Button2Click),
         MENDORA_HANDLER(Button3Click), MENDORA_HANDLER(About1Click), MENDORA_HANDLER(Help1Click),
         MENDORA_HANDLER(Quit1Click)},
    };
    return binding;
}

void TForm1::HealingClick(TObject*) {
    Form2->Show();
}

void TForm1::Button2Click(TObject*) {
    Form3->Show();
}

void TForm1::Button3Click(TObject*) {
    Form6->Show();
}

void TForm1::About1Click(TObject*) {
    Form4->Show();
}

void TForm1::Help1Click(TObject*) {
    Form5->Show();
}

void TForm1::Quit1Click(TObject*) {
    Close();
}
