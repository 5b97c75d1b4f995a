// SPDX-License-Identifier: MIT
// Reads a window description and builds the window from it. The format is a tree of
//   object Name: TClass
//     Property = value        (integer, 'text' with '' for a quote, identifier, [set, of, idents])
//     object Child: TClass ... end
//   end
// Lines starting with # are comments. The loader parses the text, creates each component by
// its class name, lets it read its own properties and says no to a child its parent does not
// accept, then binds the components and handlers to the unit's members by name. Anything it
// does not know is an error that names the description, the line and the word, so a typo cannot
// quietly change a window.
#include "Description.h"

#include "Classes.h"
#include "Errors.h"
#include "Forms.h"
#include "Properties.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace {

// The syntax is ASCII whatever the locale says of other bytes, and these are asked of every
// character of every description at start.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.';
}

struct Node {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<Property> properties;
    std::vector<Node> children;
};

class Parser {
public:
    Parser(std::string source, const std::string& text)
        : source_(std::move(source)), text_(text), begin_(text.data()),
          end_(text.data() + text.size()) {}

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
        failDescription(source_, line, what, w);
    }

private:
    // The scanning runs on local pointers: with the position in a member, every character read
    // would be a load and a store of it.
    void skipBlank() {
        const char* p = begin_ + pos_;
        int line = line_;
        while (p < end_) {
            const char c = *p;
            if (c == '\n') {
                ++line;
                ++p;
            } else if (isSpace(c)) {
                ++p;
            } else if (c == '#') {
                while (p < end_ && *p != '\n')
                    ++p;
            } else {
                break;
            }
        }
        pos_ = static_cast<size_t>(p - begin_);
        line_ = line;
    }

    void skipSpaces() {
        const char* p = begin_ + pos_;
        while (p < end_ && (*p == ' ' || *p == '\t' || *p == '\r'))
            ++p;
        pos_ = static_cast<size_t>(p - begin_);
    }

    std::string word() const {
        size_t end = pos_;
        while (end < text_.size() && !isSpace(text_[end]))
            ++end;
        return text_.substr(pos_, end - pos_);
    }

    std::string identifier() {
        skipSpaces();
        const char* start = begin_ + pos_;
        const char* p = start;
        while (p < end_ && isNameChar(*p))
            ++p;
        if (p == start)
            fail(line_, word(), "expected a name at");
        pos_ = static_cast<size_t>(p - begin_);
        return std::string(start, p);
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
            // Taken a run up to the next quote at a time: the help texts are most of the bytes.
            for (;;) {
                const char* run = begin_ + pos_;
                const char* p = run;
                while (p < end_ && *p != '\'' && *p != '\n')
                    ++p;
                v.text.append(run, p);
                pos_ = static_cast<size_t>(p - begin_);
                if (p == end_ || *p == '\n')
                    fail(line_, v.text, "unterminated text");
                if (p + 1 < end_ && p[1] == '\'') {
                    v.text += '\'';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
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
        } else if (c == '-' || isDigit(c)) {
            v.kind = Value::Integer;
            const size_t start = pos_;
            if (c == '-')
                ++pos_;
            while (pos_ < text_.size() && isDigit(text_[pos_]))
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
    const char* begin_;
    const char* end_;
    size_t pos_ = 0;
    int line_ = 1;
};

} // namespace

class DescriptionLoader {
public:
    DescriptionLoader(TForm& form, const FormBinding& binding, const Parser& parser)
        : form_(form), binding_(binding), parser_(parser), reader_(parser.source()) {}

    void load(const Node& root) {
        if (root.className != binding_.className)
            parser_.fail(root.line, root.className,
                         "the window's class is " + binding_.className + ", not");
        form_.SetName(root.name);
        form_.BeginLoading();
        for (const Property& p : root.properties)
            if (!form_.ReadProperty(p, reader_))
                reader_.unknown(p, form_);
        for (const Node& child : root.children)
            create(child, form_);
        form_.ScaleToScreen();
        bindMembers();
        bindHandlers();
        bindReferences();
        form_.Loaded();
        for (const auto& c : form_.Components())
            c->Loaded();
    }

private:
    void create(const Node& node, TComponent& parent) {
        if (names_.count(node.name) || node.name == form_.Name())
            parser_.fail(node.line, node.name, "duplicate name");
        names_.insert(node.name);
        std::unique_ptr<TComponent> component = createComponent(node.className);
        if (!component)
            parser_.fail(node.line, node.className, "unknown class");
        if (!parent.ChildClassAllowed(node.className))
            parser_.fail(node.line, node.className, parent.Name() + " cannot hold a");
        TComponent* raw = component.get();
        raw->SetName(node.name);
        raw->BeginLoading();
        raw->SetParentComponent(&parent);
        lines_[raw] = node.line;
        form_.AddComponent(std::move(component));
        for (const Property& p : node.properties)
            if (!raw->ReadProperty(p, reader_))
                reader_.unknown(p, *raw);
        for (const Node& child : node.children)
            create(child, *raw);
    }

    // Every component the description creates is a member of the unit, and every member of
    // the unit comes from the description.
    void bindMembers() {
        std::set<std::string> bound;
        for (const MemberBinding& m : binding_.members) {
            TComponent* c = form_.FindComponent(m.name);
            if (!c)
                throw EPlatformError(parser_.source() + ": the window lacks its member '" + m.name +
                                     "'");
            if (!m.assign(form_, c))
                parser_.fail(lines_[c], m.name, "the class does not fit the member");
            bound.insert(m.name);
        }
        for (const auto& c : form_.Components())
            if (!bound.count(c->Name()))
                parser_.fail(lines_[c.get()], c->Name(), "the unit has no member");
    }

    void bindHandlers() {
        for (const auto& [p, slot] : reader_.handlers()) {
            const std::string name = p.value.text;
            auto it = std::find_if(binding_.handlers.begin(), binding_.handlers.end(),
                                   [&](const HandlerBinding& h) { return h.name == name; });
            if (it == binding_.handlers.end())
                parser_.fail(p.line, name, "the unit has no handler");
            TForm* form = &form_;
            auto call = it->call;
            *slot = [form, call](TObject* sender) { call(*form, sender); };
        }
    }

    void bindReferences() {
        for (const auto& [p, resolve] : reader_.references()) {
            TComponent* target = form_.FindComponent(p.value.text);
            if (!target || !resolve(target))
                parser_.fail(p.line, p.value.text, "no fitting component for " + p.name + " named");
        }
    }

    TForm& form_;
    const FormBinding& binding_;
    const Parser& parser_;
    PropertyReader reader_;
    std::set<std::string> names_;
    std::map<const TComponent*, int> lines_;
};

void loadDescription(TForm& form, const std::string& source, const std::string& text,
                     const FormBinding& binding) {
    Parser parser(source, text);
    const Node root = parser.parseRoot();
    DescriptionLoader(form, binding, parser).load(root);
}
