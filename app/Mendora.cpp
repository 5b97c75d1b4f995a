// SPDX-License-Identifier: MIT
// Start-up: name the program, create its six windows in order, and run until the main one closes.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

int main() {
    Application->Initialize();
    Application->SetTitle("Mendora");
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
    Application->Run();
    return 0;
}
