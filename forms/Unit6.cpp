// SPDX-License-Identifier: MIT
#include "Unit6.h"

#include "platform/Dialogs.h"

TForm6* Form6 = nullptr;

const FormBinding& TForm6::Binding() {
    using Self = TForm6;
    static const FormBinding binding{
        "TForm6",
        {MENDORA_MEMBER(Panel1), MENDORA_MEMBER(Label1), MENDORA_MEMBER(Label2),
         MENDORA_MEMBER(Label3), MENDORA_MEMBER(Button1), MENDORA_MEMBER(Button2)},
        {MENDORA_HANDLER(Button1Click), MENDORA_HANDLER(Button2Click)},
    };
    return binding;
}

// The window leaves the screen before the confirmation appears, and does not come back.
void TForm6::Button1Click(TObject*) {
    Form6->Close();
    ShowMessage("Your item/items has been coded.");
}

void TForm6::Button2Click(TObject*) {
    Close();
}
