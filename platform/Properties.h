// SPDX-License-Identifier: MIT
// One property of a window description as the parser found it, and the reader a component
// uses to take its value: typed, strict, and failing with the description's name, the line and
// the word. Handler names and references to other components are only noted here; they are
// resolved by name once the whole window exists.
#pragma once

#include "Controls.h"
#include "Types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct Value {
    enum Kind { Integer, String, Ident, Set } kind = Integer;
    long long integer = 0;
    bool tooLong = false;           // digits beyond what a long long holds
    std::string text;               // String and Ident; an Integer's digits as written
    std::vector<std::string> items; // Set
};

struct Property {
    std::string name;
    Value value;
    int line = 0;
};

template <class E> using Names = std::map<std::string, E>;

// The error a description fails with: its name, the line, what is wrong and the word it is
// wrong at.
[[noreturn]] void failDescription(const std::string& source, int line, const std::string& what,
                                  const std::string& word);

class PropertyReader {
public:
    explicit PropertyReader(std::string source) : source_(std::move(source)) {}

    // Any whole number an int holds.
    int integer(const Property& p) const;
    // Places and sizes end up in the toolkit's rectangles, whose corner arithmetic overflows
    // near the ends of int: they are held to the largest extent a widget can have.
    static constexpr long long kLargestExtent = 16777215;
    int place(const Property& p) const;
    // Widths, heights and the like: a negative one can only be a slip.
    int size(const Property& p) const;
    std::string text(const Property& p) const;
    bool boolean(const Property& p) const;
    TColor color(const Property& p) const;
    TFontStyles fontStyles(const Property& p) const;
    template <class E> E named(const Property& p, const Names<E>& names) const {
        auto it = names.find(identifier(p));
        if (it == names.end())
            fail(p.line, p.value.text, "unknown value for " + p.name + ":");
        return it->second;
    }
    std::string identifier(const Property& p) const;

    // The handler named by the property goes into `slot` once the unit's handlers are known.
    void handler(const Property& p, TNotifyEvent& slot);
    // The component named by the property is handed to `resolve` once the window exists;
    // `resolve` returns false when it is of the wrong kind.
    void reference(const Property& p, std::function<bool(TComponent*)> resolve);

    [[noreturn]] void unknown(const Property& p, const TComponent& of) const;
    [[noreturn]] void fail(int line, const std::string& word, const std::string& what) const;
    [[noreturn]] void bad(const Property& p, const std::string& what) const;

    const std::string& source() const { return source_; }

    struct PendingHandler {
        Property property;
        TNotifyEvent* slot;
    };
    struct PendingReference {
        Property property;
        std::function<bool(TComponent*)> resolve;
    };
    std::vector<PendingHandler>& handlers() { return handlers_; }
    std::vector<PendingReference>& references() { return references_; }

private:
    long long number(const Property& p, long long lowest, long long highest) const;

    std::string source_;
    std::vector<PendingHandler> handlers_;
    std::vector<PendingReference> references_;
};

// The names the descriptions use for the layer's enumerations.
extern const Names<TFormBorderStyle> kBorderStyles;
extern const Names<TPosition> kPositions;
extern const Names<TBevelCut> kBevels;
