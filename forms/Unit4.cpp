// SPDX-License-Identifier: MIT
#include "Unit4.h"

// Lists the panel, four labels and click handler for binding; the first Binding call builds the
// list and later calls reuse it.
TForm4* Form4 = nullptr;

const FormBinding& TForm4::Binding() {
    using Self = TForm4;
    static const FormBinding binding{
        "TForm4",
        {MENDORA_MEMBER(Panel1), MENDORA_MEMBER(Label1), MENDORA_MEMBER(Label2),
         MENDORA_MEMBER(Label3), MENDORA_MEMBER(Label4)},
        {MENDORA_HANDLER(Panel1Click)},
    };
    return binding;
}

void TForm4::Panel1Click(TObject*) {
    Close();
}
