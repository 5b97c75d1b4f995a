// SPDX-License-Identifier: MIT
#include "Unit5.h"

// Lists the panel, fifteen labels, button and click handler for binding, and closes the window
// when that handler runs. The list is a function-local static, so the first Binding call builds it
// and later calls share it.
TForm5* Form5 = nullptr;

const FormBinding& TForm5::Binding() {
    using Self = TForm5;
    static const FormBinding binding{
        "TForm5",
        {MENDORA_MEMBER(Panel1), MENDORA_MEMBER(Label1), MENDORA_MEMBER(Label2),
         MENDORA_MEMBER(Label3), MENDORA_MEMBER(Label4), MENDORA_MEMBER(Label5),
         MENDORA_MEMBER(Label6), MENDORA_MEMBER(Label7), MENDORA_MEMBER(Label8),
         MENDORA_MEMBER(Label9), MENDORA_MEMBER(Label10), MENDORA_MEMBER(Label11),
         MENDORA_MEMBER(Label12), MENDORA_MEMBER(Label13), MENDORA_MEMBER(Label14),
         MENDORA_MEMBER(Label15), MENDORA_MEMBER(Button1)},
        {MENDORA_HANDLER(Button1Click)},
    };
    return binding;
}

void TForm5::Button1Click(TObject*) {
    Close();
}
