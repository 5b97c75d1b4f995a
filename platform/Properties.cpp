// SPDX-License-Identifier: MIT
// Typed, strict reading of description properties.
#include "Properties.h"

#include "Controls.h"
#include "Errors.h"

#include <limits>

namespace {
// Turns the parsed value of a description property into a typed result, or throws an
// EPlatformError that gives the source, line and offending word. Whole numbers pass through one
// range check, and enumerations through a lookup of the exact, case-sensitive name. Handlers and
// references are only checked to be names, then queued for resolving later.
const Names<TColor> kColors{{"clBlack", clBlack},
                            {"clYellow", clYellow},
                            {"clWhite", clWhite},
                            {"clBtnFace", clBtnFace},
                            {"clWindowText", clWindowText}};
const Names<bool> kBooleans{{"True", true}, {"False", false}};
const Names<TFontStyle> kFontStyles{{"fsBold", fsBold},
                                    {"fsItalic", fsItalic},
                                    {"fsUnderline", fsUnderline},
                                    {"fsStrikeOut", fsStrikeOut}};
} // namespace

// The extern declarations in the header give these const maps external linkage; without them,
// other units could not link to them.
const Names<TFormBorderStyle> kBorderStyles{
    {"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}};
const Names<TPosition> kPositions{{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}};
const Names<TBevelCut> kBevels{
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};

void failDescription(const std::string& source, int line, const std::string& what,
                     const std::string& word) {
    throw EPlatformError(source + ":" + std::to_string(line) + ": " + what + " '" + word + "'");
}

void PropertyReader::fail(int line, const std::string& word, const std::string& what) const {
    failDescription(source_, line, what, word);
}

void PropertyReader::bad(const Property& p, const std::string& what) const {
    fail(p.line, p.name, what);
}

void PropertyReader::unknown(const Property& p, const TComponent& of) const {
    bad(p, "unknown property of " + of.Name() + ":");
}

long long PropertyReader::number(const Property& p, long long lowest, long long highest) const {
    if (p.value.kind != Value::Integer)
        bad(p, "expected a number for");
    // Both bounds are inclusive. An overlong number is refused whatever integer holds, and the
    // message quotes the digits as written.
    if (p.value.tooLong || p.value.integer < lowest || p.value.integer > highest)
        fail(p.line, p.value.text, "number out of range for " + p.name + ":");
    return p.value.integer;
}

int PropertyReader::integer(const Property& p) const {
    return static_cast<int>(
        number(p, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int PropertyReader::place(const Property& p) const {
    return static_cast<int>(number(p, -kLargestExtent, kLargestExtent));
}

int PropertyReader::size(const Property& p) const {
    // Only gives negatives a clearer message: -5 stops here, while 16777216, overlong digits and
    // other kinds are left for number() to refuse.
    if (p.value.kind == Value::Integer && !p.value.tooLong && p.value.integer < 0)
        fail(p.line, p.value.text, "negative size for " + p.name + ":");
    return static_cast<int>(number(p, 0, kLargestExtent));
}

std::string PropertyReader::text(const Property& p) const {
    if (p.value.kind != Value::String)
        bad(p, "expected a quoted text for");
    return p.value.text;
}

std::string PropertyReader::identifier(const Property& p) const {
    if (p.value.kind != Value::Ident)
        bad(p, "expected a name for");
    return p.value.text;
}

bool PropertyReader::boolean(const Property& p) const {
    return named(p, kBooleans);
}

TColor PropertyReader::color(const Property& p) const {
    // The upper limit is 4294967295, so a number may also carry the system colour bit; 255 is
    // plain blue.
    if (p.value.kind == Value::Integer)
        return static_cast<TColor>(number(p, 0, std::numeric_limits<TColor>::max()));
    return named(p, kColors);
}

TFontStyles PropertyReader::fontStyles(const Property& p) const {
    if (p.value.kind != Value::Set)
        bad(p, "expected [styles] for");
    // An empty list gives no styles, a repeated style counts once, and one unknown word fails the
    // whole property.
    TFontStyles styles;
    for (const auto& item : p.value.items) {
        auto it = kFontStyles.find(item);
        if (it == kFontStyles.end())
            fail(p.line, item, "unknown font style");
        styles.insert(it->second);
    }
    return styles;
}

void PropertyReader::handler(const Property& p, TNotifyEvent& slot) {
    // Called for its check alone: a value that is not a name fails now, while reading.
    identifier(p);
    // The property is copied, so its name and line outlast the parse, but the slot is kept by
    // address and must stay in place until resolved.
    handlers_.push_back({p, &slot});
}

void PropertyReader::reference(const Property& p, std::function<bool(TComponent*)> resolve) {
    identifier(p);
    references_.push_back({p, std::move(resolve)});
}
