// SPDX-License-Identifier: MIT
// The main window: the banner, the three function buttons and the File menu.
#pragma once

#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"

// Holds the main window's control pointers and the click handlers that open the other windows. The
// pointers start as null, and Binding lists every one of them together with every handler, so a
// control or handler added here needs its entry there to be bound.
class TForm1 : public TForm {
public:
    static constexpr const char* DescriptionResource = ":/forms/Unit1.form";
    static const FormBinding& Binding();

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* About1 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* Quit1 = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TButton* Healing = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;

    void HealingClick(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void About1Click(TObject* Sender);
    void Help1Click(TObject* Sender);
    void Quit1Click(TObject* Sender);
};

extern TForm1* Form1;
