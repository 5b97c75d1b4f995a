// SPDX-License-Identifier: MIT
// The coding window: asks for the items to be placed, then confirms they have been coded.
#pragma once

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TForm6 : public TForm {
public:
    static constexpr const char* DescriptionResource = ":/forms/Unit6.form";
    static const FormBinding& Binding();

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
};

extern TForm6* Form6;
