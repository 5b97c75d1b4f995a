// SPDX-License-Identifier: MIT
// How a window unit names its members and handlers for its description. The binding is an
// explicit table checked both ways at load: a description naming something the unit lacks, or
// a unit member the description never creates, is an error naming the description and line.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TObject;
class TComponent;
class TForm;

struct MemberBinding {
    std::string name;
    // Stores the component into the unit's member; false when its class does not fit.
    std::function<bool(TForm&, TComponent*)> assign;
};

struct HandlerBinding {
    std::string name;
    std::function<void(TForm&, TObject*)> call;
};

struct FormBinding {
    std::string className;
    std::vector<MemberBinding> members;
    std::vector<HandlerBinding> handlers;
};

template <class F, class C> MemberBinding bindMember(const char* name, C* F::*member) {
    return {name, [member](TForm& form, TComponent* component) {
                auto* typed = dynamic_cast<C*>(component);
                if (!typed)
                    return false;
                static_cast<F&>(form).*member = typed;
                return true;
            }};
}

template <class F> HandlerBinding bindHandler(const char* name, void (F::*handler)(TObject*)) {
    return {name,
            [handler](TForm& form, TObject* sender) { (static_cast<F&>(form).*handler)(sender); }};
}

// Inside a unit, with `using Self = TFormN;` in scope.
#define MENDORA_MEMBER(n) bindMember(#n, &Self::n)
#define MENDORA_HANDLER(n) bindHandler(#n, &Self::n)

// Builds `form` from the description `text`; `source` names it in error messages.
void loadDescription(TForm& form, const std::string& source, const std::string& text,
                     const FormBinding& binding);
