// SPDX-License-Identifier: MIT
// The help window: fifteen lines explaining the three functions, and "Ok." to close it.
#pragma once

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// Holds pointers to the help window's panel, labels and button, plus the one handler that closes
// it. The pointers start as null, and Binding names each of them, so a label added here needs a
// matching entry there to be bound.
class TForm5 : public TForm {
public:
    static constexpr const char* DescriptionResource = ":/forms/Unit5.form";
    static const FormBinding& Binding();

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label13 = nullptr;
    TLabel* Label14 = nullptr;
    TLabel* Label15 = nullptr;
    TButton* Button1 = nullptr;

    void Button1Click(TObject* Sender);
};

extern TForm5* Form5;
