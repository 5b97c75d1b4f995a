// SPDX-License-Identifier: MIT
// The about window: the program's name, version and authors; a click on its panel closes it.
#pragma once

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TForm4 : public TForm {
public:
    static constexpr const char* DescriptionResource = ":/forms/Unit4.form";
    static const FormBinding& Binding();

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;

    void Panel1Click(TObject* Sender);
};

extern TForm4* Form4;
