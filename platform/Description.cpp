// SPDX-License-Identifier: MIT
// Reads a window description and builds the window from it. The format is a tree of
//   object Name: TClass
//     Property = value        (integer, 'text' with '' for a quote, identifier, [set, of, idents])
//     object Child: TClass ... end
//   end
// Lines starting with # are comments. Anything the loader does not know is an error that names
// the description, the line and the word, so a typo cannot quietly change a window.
#include "Description.h"

#include "Errors.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Timer.h"
#include "qt/Peer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace {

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

struct Node {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<Property> properties;
    std::vector<Node> children;
};

class Parser {
public:
    Parser(std::string source, const std::string& text) : source_(std::move(source)), text_(text) {}

    Node parseRoot() {
        skipBlank();
        Node root = parseObject();
        skipBlank();
        if (pos_ < text_.size())
            fail(line_, word(), "text after the last 'end'");
        return root;
    }

    const std::string& source() const { return source_; }

    [[noreturn]] void fail(int line, const std::string& w, const std::string& what) const {
        throw EPlatformError(source_ + ":" + std::to_string(line) + ": " + what + " '" + w + "'");
    }

private:
    void skipBlank() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    void skipSpaces() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }

    std::string word() const {
        size_t end = pos_;
        while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end])))
            ++end;
        return text_.substr(pos_, end - pos_);
    }

    std::string identifier() {
        skipSpaces();
        const size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                       text_[pos_] == '_' || text_[pos_] == '.'))
            ++pos_;
        if (start == pos_)
            fail(line_, word(), "expected a name at");
        return text_.substr(start, pos_ - start);
    }

    void expect(char c) {
        skipSpaces();
        if (pos_ >= text_.size() || text_[pos_] != c)
            fail(line_, word(), std::string("expected '") + c + "' at");
        ++pos_;
    }

    void endOfLine() {
        skipSpaces();
        if (pos_ < text_.size() && text_[pos_] == '#')
            return;
        if (pos_ < text_.size() && text_[pos_] != '\n')
            fail(line_, word(), "unexpected");
    }

    Node parseObject() {
        Node node;
        node.line = line_;
        const std::string keyword = identifier();
        if (keyword != "object")
            fail(node.line, keyword, "expected 'object', found");
        node.name = identifier();
        expect(':');
        node.className = identifier();
        endOfLine();
        for (;;) {
            skipBlank();
            if (pos_ >= text_.size())
                fail(node.line, node.name, "missing 'end' for object");
            const size_t save = pos_;
            const int line = line_;
            const std::string first = identifier();
            if (first == "end") {
                endOfLine();
                return node;
            }
            if (first == "object") {
                pos_ = save;
                line_ = line;
                node.children.push_back(parseObject());
                continue;
            }
            Property prop;
            prop.name = first;
            prop.line = line;
            expect('=');
            prop.value = parseValue();
            endOfLine();
            node.properties.push_back(std::move(prop));
        }
    }

    Value parseValue() {
        skipSpaces();
        Value v;
        if (pos_ >= text_.size())
            fail(line_, "", "missing value");
        const char c = text_[pos_];
        if (c == '\'') {
            v.kind = Value::String;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size() || text_[pos_] == '\n')
                    fail(line_, v.text, "unterminated text");
                if (text_[pos_] == '\'') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        v.text += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                v.text += text_[pos_++];
            }
        } else if (c == '[') {
            v.kind = Value::Set;
            ++pos_;
            skipSpaces();
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return v;
            }
            for (;;) {
                v.items.push_back(identifier());
                skipSpaces();
                if (pos_ < text_.size() && text_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                expect(']');
                break;
            }
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            v.kind = Value::Integer;
            const size_t start = pos_;
            if (c == '-')
                ++pos_;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            const std::string digits = text_.substr(start, pos_ - start);
            if (digits == "-")
                fail(line_, digits, "bad number");
            v.text = digits;
            // Whether the number fits is for the property to say, with its name in the message.
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), v.integer);
            v.tooLong = error != std::errc() || end != digits.data() + digits.size();
        } else {
            v.kind = Value::Ident;
            v.text = identifier();
        }
        return v;
    }

    std::string source_;
    const std::string& text_;
    size_t pos_ = 0;
    int line_ = 1;
};

template <class E> using Names = std::map<std::string, E>;

const Names<TFormBorderStyle> kBorderStyles{
    {"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}};
const Names<TPosition> kPositions{{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}};
const Names<TBevelCut> kBevels{
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
const Names<TFontStyle> kFontStyles{{"fsBold", fsBold},
                                    {"fsItalic", fsItalic},
                                    {"fsUnderline", fsUnderline},
                                    {"fsStrikeOut", fsStrikeOut}};
const Names<TColor> kColors{{"clBlack", clBlack},
                            {"clYellow", clYellow},
                            {"clWhite", clWhite},
                            {"clBtnFace", clBtnFace},
                            {"clWindowText", clWindowText}};
const Names<bool> kBooleans{{"True", true}, {"False", false}};

} // namespace

class DescriptionLoader {
public:
    DescriptionLoader(TForm& form, const FormBinding& binding, Parser& parser)
        : form_(form), binding_(binding), parser_(parser) {}

    void load(const Node& root) {
        if (root.className != binding_.className)
            parser_.fail(root.line, root.className,
                         "the window's class is " + binding_.className + ", not");
        form_.name_ = root.name;
        created_.push_back(&form_);
        form_.loading_ = true;
        for (const Property& p : root.properties)
            setFormProperty(p);
        for (const Node& child : root.children)
            createChild(child, &form_, nullptr);
        scaleToScreen();
        resolve();
        for (TComponent* c : created_)
            c->loading_ = false;
        for (TComponent* c : created_)
            c->Loaded();
    }

private:
    // --- values -------------------------------------------------------------------------------
    [[noreturn]] void bad(const Property& p, const std::string& what) const {
        parser_.fail(p.line, p.name, what);
    }

    long long number(const Property& p, long long lowest, long long highest) const {
        if (p.value.kind != Value::Integer)
            bad(p, "expected a number for");
        if (p.value.tooLong || p.value.integer < lowest || p.value.integer > highest)
            parser_.fail(p.line, p.value.text, "number out of range for " + p.name + ":");
        return p.value.integer;
    }

    int integer(const Property& p) const {
        return static_cast<int>(
            number(p, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    // Places and sizes end up in the toolkit's rectangles, whose corner arithmetic overflows
    // near the ends of int: they are held to the largest extent a widget can have.
    static constexpr long long kLargestExtent = 16777215; // QWIDGETSIZE_MAX

    int place(const Property& p) const {
        return static_cast<int>(number(p, -kLargestExtent, kLargestExtent));
    }

    // Widths, heights and the like: a negative one can only be a slip.
    int size(const Property& p) const {
        if (p.value.kind == Value::Integer && !p.value.tooLong && p.value.integer < 0)
            parser_.fail(p.line, p.value.text, "negative size for " + p.name + ":");
        return static_cast<int>(number(p, 0, kLargestExtent));
    }

    std::string text(const Property& p) const {
        if (p.value.kind != Value::String)
            bad(p, "expected a quoted text for");
        return p.value.text;
    }

    template <class E> E named(const Property& p, const Names<E>& names) const {
        if (p.value.kind != Value::Ident)
            bad(p, "expected a name for");
        auto it = names.find(p.value.text);
        if (it == names.end())
            parser_.fail(p.line, p.value.text, "unknown value for " + p.name + ":");
        return it->second;
    }

    std::string ident(const Property& p) const {
        if (p.value.kind != Value::Ident)
            bad(p, "expected a name for");
        return p.value.text;
    }

    TColor color(const Property& p) const {
        if (p.value.kind == Value::Integer)
            return static_cast<TColor>(number(p, 0, std::numeric_limits<TColor>::max()));
        return named(p, kColors);
    }

    // --- properties ---------------------------------------------------------------------------
    bool setFontProperty(TControl& c, const Property& p) {
        if (p.name.rfind("Font.", 0) == 0)
            ownFont_.insert(&c);
        if (p.name == "Font.Name")
            c.font_.SetName(text(p));
        else if (p.name == "Font.Height")
            c.font_.SetHeight(size(p));
        else if (p.name == "Font.Color")
            c.font_.SetColor(color(p));
        else if (p.name == "Font.Style") {
            if (p.value.kind != Value::Set)
                bad(p, "expected [styles] for");
            TFontStyles styles;
            for (const auto& item : p.value.items) {
                auto it = kFontStyles.find(item);
                if (it == kFontStyles.end())
                    parser_.fail(p.line, item, "unknown font style");
                styles.insert(it->second);
            }
            c.font_.SetStyle(styles);
        } else {
            return false;
        }
        return true;
    }

    bool setControlProperty(TControl& c, const Property& p) {
        if (p.name == "Left")
            c.left_ = place(p);
        else if (p.name == "Top")
            c.top_ = place(p);
        else if (p.name == "Width")
            c.width_ = size(p);
        else if (p.name == "Height")
            c.height_ = size(p);
        else if (p.name == "Caption")
            c.SetCaption(text(p));
        else if (p.name == "Visible")
            c.SetVisible(named(p, kBooleans));
        else if (p.name == "Color")
            c.SetColor(color(p));
        else if (p.name == "TabOrder")
            c.tabOrder_ = integer(p);
        else if (p.name == "OnClick")
            handler(p, c, c.OnClick);
        else
            return setFontProperty(c, p);
        c.applyGeometry();
        return true;
    }

    void setFormProperty(const Property& p) {
        TForm& f = form_;
        if (p.name == "Caption")
            f.SetCaption(text(p));
        else if (p.name == "ClientWidth")
            f.clientWidth_ = size(p);
        else if (p.name == "ClientHeight")
            f.clientHeight_ = size(p);
        else if (p.name == "BorderStyle")
            f.SetBorderStyle(named(p, kBorderStyles));
        else if (p.name == "Position")
            f.SetPosition(named(p, kPositions));
        else if (p.name == "Color")
            f.SetColor(color(p));
        else if (p.name == "OnCreate")
            handler(p, f, f.OnCreate);
        else if (p.name == "Menu")
            menuRef_ = p;
        else if (!setFontProperty(f, p))
            bad(p, "unknown property of " + f.name_ + ":");
        f.applyGeometry();
    }

    void setPanelProperty(TPanel& panel, const Property& p) {
        if (p.name == "BevelOuter")
            panel.SetBevelOuter(named(p, kBevels));
        else if (p.name == "BevelInner")
            panel.SetBevelInner(named(p, kBevels));
        else if (p.name == "BevelWidth")
            panel.SetBevelWidth(size(p));
        else if (p.name == "BorderStyle") {
            const TFormBorderStyle s = named(p, kBorderStyles);
            if (s != bsNone && s != bsSingle)
                parser_.fail(p.line, p.value.text, "a panel's border is bsNone or bsSingle, not");
            panel.SetBorderStyle(s);
        } else if (!setControlProperty(panel, p))
            bad(p, "unknown property of " + panel.name_ + ":");
    }

    void setTimerProperty(TTimer& t, const Property& p) {
        if (p.name == "Interval")
            t.SetInterval(integer(p));
        else if (p.name == "Enabled")
            t.SetEnabled(named(p, kBooleans));
        else if (p.name == "OnTimer")
            handler(p, t, t.OnTimer);
        else
            bad(p, "unknown property of " + t.name_ + ":");
    }

    void setMenuItemProperty(TMenuItem& item, const Property& p) {
        if (p.name == "Caption")
            item.SetCaption(text(p));
        else if (p.name == "OnClick")
            handler(p, item, item.OnClick);
        else
            bad(p, "unknown property of " + item.name_ + ":");
    }

    // --- scaling ------------------------------------------------------------------------------
    // Layouts are designed at 96 dpi, where the window font's text is 13 pixels high. On a screen
    // of another resolution the window font follows the resolution, and when its text height
    // changes with it, every position and size, every font a control sets for itself and the
    // client size follow the text height (13 pixels becoming `textHeight`). Qt's own
    // device-independent scaling (QT_SCALE_FACTOR, per-screen factors) leaves the logical
    // resolution at 96 and needs nothing from here.
    static int mulDiv(int value, int numerator, int denominator) {
        return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
    }

    void scaleToScreen() {
        const int dpi = platform::screenDpi();
        if (dpi == 96 || dpi <= 0)
            return;
        const int textHeight = mulDiv(13, dpi, 96);
        if (ownFont_.count(&form_))
            form_.font_.SetHeight(mulDiv(form_.font_.Height(), dpi, 96));
        if (textHeight != 13) {
            form_.clientWidth_ = mulDiv(form_.clientWidth_, textHeight, 13);
            form_.clientHeight_ = mulDiv(form_.clientHeight_, textHeight, 13);
        }
        std::function<void(TControl&)> walk = [&](TControl& parent) {
            for (TControl* c : parent.children_) {
                if (textHeight != 13) {
                    c->left_ = mulDiv(c->left_, textHeight, 13);
                    c->top_ = mulDiv(c->top_, textHeight, 13);
                    c->width_ = mulDiv(c->width_, textHeight, 13);
                    c->height_ = mulDiv(c->height_, textHeight, 13);
                }
                if (!ownFont_.count(c))
                    c->font_.Assign(parent.font_);
                else if (textHeight != 13)
                    c->font_.SetHeight(mulDiv(c->font_.Height(), textHeight, 13));
                c->applyGeometry();
                walk(*c);
            }
        };
        walk(form_);
        form_.applyGeometry();
    }

    // Handlers are looked up once everything exists, so that they are checked against the unit.
    void handler(const Property& p, TComponent&, TNotifyEvent& slot) {
        handlers_.push_back({p, &slot});
    }

    // --- objects ------------------------------------------------------------------------------
    void createChild(const Node& node, TControl* parentControl, TComponent* parentMenu) {
        if (names_.count(node.name) || node.name == form_.name_)
            parser_.fail(node.line, node.name, "duplicate name");
        names_.insert(node.name);

        std::unique_ptr<TComponent> owned;
        TComponent* component = nullptr;
        const std::string& cls = node.className;
        auto needsControlParent = [&] {
            if (!parentControl)
                parser_.fail(node.line, cls, "must sit on a window or panel:");
        };
        if (cls == "TPanel" || cls == "TLabel" || cls == "TButton") {
            needsControlParent();
            if (parentControl != &form_ && !dynamic_cast<TPanel*>(parentControl))
                parser_.fail(node.line, cls, "controls sit on a window or a panel, not inside");
            TControl* control = nullptr;
            if (cls == "TPanel")
                control = new TPanel;
            else if (cls == "TLabel")
                control = new TLabel;
            else
                control = new TButton;
            owned.reset(control);
            control->name_ = node.name;
            control->ownerForm_ = &form_;
            control->loading_ = true;
            control->SetParent(parentControl);
            for (const Property& p : node.properties) {
                if (auto* panel = dynamic_cast<TPanel*>(control))
                    setPanelProperty(*panel, p);
                else if (!setControlProperty(*control, p))
                    bad(p, "unknown property of " + node.name + ":");
            }
            component = control;
            adopt(std::move(owned), node);
            for (const Node& child : node.children)
                createChild(child, control, nullptr);
            return;
        }
        if (cls == "TTimer" || cls == "TMainMenu") {
            if (parentControl != &form_)
                parser_.fail(node.line, cls, "belongs directly to the window:");
            if (cls == "TTimer") {
                auto* t = new TTimer;
                owned.reset(t);
                t->name_ = node.name;
                t->loading_ = true;
                for (const Property& p : node.properties)
                    setTimerProperty(*t, p);
                component = t;
            } else {
                auto* m = new TMainMenu;
                owned.reset(m);
                m->name_ = node.name;
                for (const Property& p : node.properties)
                    bad(p, "unknown property of " + node.name + ":");
                component = m;
            }
        } else if (cls == "TMenuItem") {
            if (!parentMenu)
                parser_.fail(node.line, cls, "must sit in a menu:");
            auto* item = new TMenuItem;
            owned.reset(item);
            item->name_ = node.name;
            for (const Property& p : node.properties)
                setMenuItemProperty(*item, p);
            if (auto* m = dynamic_cast<TMainMenu*>(parentMenu))
                m->Add(item);
            else
                static_cast<TMenuItem*>(parentMenu)->Add(item);
            component = item;
        } else {
            parser_.fail(node.line, cls, "unknown class");
        }
        component->ownerForm_ = &form_;
        adopt(std::move(owned), node);
        for (const Node& child : node.children) {
            if (cls == "TTimer")
                parser_.fail(child.line, child.name, "a timer holds nothing:");
            createChild(child, nullptr, component);
        }
    }

    void adopt(std::unique_ptr<TComponent> component, const Node& node) {
        TComponent* raw = component.get();
        lines_[raw] = node.line;
        created_.push_back(raw);
        form_.components_.push_back(std::move(component));
    }

    void resolve() {
        // Every component the description creates is a member of the unit, and every member of
        // the unit comes from the description.
        std::set<std::string> bound;
        for (const MemberBinding& m : binding_.members) {
            TComponent* c = form_.FindComponent(m.name);
            if (!c)
                throw EPlatformError(source() + ": the window lacks its member '" + m.name + "'");
            if (!m.assign(form_, c))
                parser_.fail(lines_[c], m.name, "the class does not fit the member");
            bound.insert(m.name);
        }
        for (const auto& c : form_.components_)
            if (!bound.count(c->Name()))
                parser_.fail(lines_[c.get()], c->Name(), "the unit has no member");

        for (const auto& [p, slot] : handlers_) {
            const std::string name = ident(p);
            auto it = std::find_if(binding_.handlers.begin(), binding_.handlers.end(),
                                   [&](const HandlerBinding& h) { return h.name == name; });
            if (it == binding_.handlers.end())
                parser_.fail(p.line, name, "the unit has no handler");
            TForm* form = &form_;
            auto call = it->call;
            *slot = [form, call](TObject* sender) { call(*form, sender); };
        }

        if (menuRef_) {
            auto* menu = dynamic_cast<TMainMenu*>(form_.FindComponent(ident(*menuRef_)));
            if (!menu)
                parser_.fail(menuRef_->line, menuRef_->value.text, "no main menu named");
            form_.SetMenu(menu);
        }
    }

    const std::string& source() const { return parser_.source(); }

    TForm& form_;
    const FormBinding& binding_;
    Parser& parser_;
    std::set<std::string> names_;
    std::vector<TComponent*> created_;
    std::map<TComponent*, int> lines_;
    std::vector<std::pair<Property, TNotifyEvent*>> handlers_;
    std::optional<Property> menuRef_;
    std::set<const TControl*> ownFont_;
};

void loadDescription(TForm& form, const std::string& source, const std::string& text,
                     const FormBinding& binding) {
    Parser parser(source, text);
    const Node root = parser.parseRoot();
    DescriptionLoader(form, binding, parser).load(root);
}
