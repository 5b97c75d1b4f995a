// SPDX-License-Identifier: MIT
// The one list of component classes that descriptions can create; a new control class adds its
// line here and nothing to the loader.
#include "Classes.h"

#include "Menus.h"
#include "StdCtrls.h"
#include "Timer.h"

#include <functional>
#include <map>

namespace {
template <class C> std::unique_ptr<TComponent> make() {
    return std::make_unique<C>();
}
} // namespace

std::unique_ptr<TComponent> createComponent(const std::string& className) {
    static const std::map<std::string, std::unique_ptr<TComponent> (*)()> classes{
        {"TPanel", make<TPanel>}, {"TLabel", make<TLabel>},       {"TButton", make<TButton>},
        {"TTimer", make<TTimer>}, {"TMainMenu", make<TMainMenu>}, {"TMenuItem", make<TMenuItem>},
    };
    const auto it = classes.find(className);
    return it == classes.end() ? nullptr : it->second();
}
