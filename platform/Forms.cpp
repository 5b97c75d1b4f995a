// SPDX-License-Identifier: MIT
// Windows: their properties, and the rules by which they are shown, hidden, closed, activated
// and minimised with the main window. How a window is put on the screen is the backend's.
#include "Forms.h"

#include "Errors.h"
#include "Menus.h"
#include "Properties.h"
#include "StdCtrls.h"
#include "WidgetSet.h"

#include <algorithm>

TForm::TForm() {
    setWidget(ws::createForm(*this));
    storeVisible(false);
    ws::formFrameChanged(*this, false);
}

TForm::~TForm() {
    platform::cancelAfterHandler(this);
    if (Application)
        Application->forget(this);
    // Controls first, the last created first, so that no widget outlives its parent's.
    while (!components_.empty())
        components_.pop_back();
}

void TForm::LoadDescription(const std::string& resource, const FormBinding& binding) {
    std::string text;
    if (!ws::readResource(resource, text))
        throw EPlatformError("cannot read the window description " + resource);
    LoadDescriptionText(resource.substr(resource.find_last_of("/:") + 1), text, binding);
}

void TForm::LoadDescriptionText(const std::string& source, const std::string& text,
                                const FormBinding& binding) {
    loadDescription(*this, source, text, binding);
    sizeChanged();
}

TComponent* TForm::FindComponent(const std::string& name) const {
    for (const auto& c : components_)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

void TForm::AddComponent(std::unique_ptr<TComponent> component) {
    components_.push_back(std::move(component));
}

bool TForm::ReadProperty(const Property& p, PropertyReader& r) {
    if (p.name == "ClientWidth")
        clientWidth_ = r.size(p);
    else if (p.name == "ClientHeight")
        clientHeight_ = r.size(p);
    else if (p.name == "BorderStyle")
        SetBorderStyle(r.named(p, kBorderStyles));
    else if (p.name == "Position")
        SetPosition(r.named(p, kPositions));
    else if (p.name == "OnCreate")
        r.handler(p, OnCreate);
    else if (p.name == "Menu")
        r.reference(p, [this](TComponent* c) {
            auto* menu = dynamic_cast<TMainMenu*>(c);
            if (menu)
                SetMenu(menu);
            return menu != nullptr;
        });
    else if (p.name == "Caption" || p.name == "Color" || p.name.rfind("Font.", 0) == 0)
        return TControl::ReadProperty(p, r);
    else
        return false;
    return true;
}

bool TForm::ChildClassAllowed(const std::string& className) const {
    return className == "TPanel" || className == "TLabel" || className == "TButton" ||
           className == "TTimer" || className == "TMainMenu";
}

void TForm::ChangeScale(int multiplier, int divisor) {
    clientWidth_ = mulDiv(clientWidth_, multiplier, divisor);
    clientHeight_ = mulDiv(clientHeight_, multiplier, divisor);
    for (TControl* child : Controls())
        child->ChangeScale(multiplier, divisor);
    sizeChanged();
}

// Qt's own device-independent scaling (a scale factor, per-screen factors) leaves the logical
// resolution at 96 and needs nothing from here.
void TForm::ScaleToScreen() {
    const int dpi = ws::screenDpi();
    if (dpi == 96 || dpi <= 0)
        return;
    Font()->SetHeight(mulDiv(Font()->Height(), dpi, 96));
    const int textHeight = mulDiv(13, dpi, 96);
    if (textHeight != 13)
        ChangeScale(textHeight, 13);
}

// The description's values are put on the window at once; its controls take theirs when their
// widgets are made, at its first show.
void TForm::Loaded() {
    TControl::Loaded();
    ws::captionChanged(*this);
    // The window's font is the one its menu bar and menus are drawn in: it is set before the
    // menu bar is made and measured, so that no other face is loaded for it.
    ws::fontChanged(*this);
    if (menu_)
        ws::menuChanged(*this);
    ws::appearanceChanged(*this);
    ws::formFrameChanged(*this, false);
}

void TForm::widgetsCreated() {
    // The focus chain follows each container's tab order, depth first, as the layouts number it.
    std::vector<TControl*> chain;
    std::function<void(const TControl*)> walk = [&](const TControl* parent) {
        std::vector<TControl*> kids = parent->Controls();
        std::stable_sort(kids.begin(), kids.end(), [](const TControl* a, const TControl* b) {
            return a->TabOrder() < b->TabOrder();
        });
        for (TControl* c : kids) {
            if (dynamic_cast<TButton*>(c))
                chain.push_back(c);
            walk(c);
        }
    };
    walk(this);
    ws::setTabOrder(*this, chain);
}

void TForm::SetClientWidth(int w) {
    clientWidth_ = w;
    sizeChanged();
}

void TForm::SetClientHeight(int h) {
    clientHeight_ = h;
    sizeChanged();
}

// The window's own size is its client size with the menu bar above it.
void TForm::sizeChanged() {
    storeBounds(Left(), Top(), clientWidth_, clientHeight_ + ws::menuBarHeight(*this));
    ws::formSizeChanged(*this);
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    if (Loading())
        return;
    ws::menuChanged(*this);
    sizeChanged();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    frameChanged();
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    frameChanged();
}

// A shown window takes its new frame or state once the handler that changed it has returned:
// a handler that sets both (the countdown's switch to its full-screen look) changes the window
// on the screen once, not once per property.
void TForm::frameChanged() {
    if (Loading())
        return;
    if (!ws::formOnScreen(*this)) {
        ws::formFrameChanged(*this, false);
        return;
    }
    platform::afterHandler(this, [this] { ws::formFrameChanged(*this, ws::formOnScreen(*this)); });
}

void TForm::Show() {
    if (!shownOnce_) {
        shownOnce_ = true;
        CreateWidgets();
        if (position_ == poScreenCenter)
            ws::centreForm(*this);
    }
    storeVisible(true);
    // A window minimised on its own has no task-bar button to restore it from; showing it does.
    if (!ws::formOnScreen(*this) || ws::formMinimised(*this)) {
        platform::cancelAfterHandler(this);
        ws::formFrameChanged(*this, false);
        ws::showForm(*this, true);
    }
    ws::raiseAndActivate(*this);
}

bool TForm::PrepareStep() {
    if (shownOnce_ || drawnAhead_)
        return false;
    if (!WidgetsCreated()) {
        CreateWidgets();
        return true;
    }
    drawnAhead_ = true;
    ws::prepareDrawing(*this);
    return true;
}

void TForm::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

void TForm::Hide() {
    const bool wasActive = ws::formActive(*this);
    storeVisible(false);
    ws::hideForm(*this);
    if (wasActive && Application)
        Application->ActivateMostRecent();
}

void TForm::Close() {
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::Activated() {
    if (Application)
        Application->activated(this);
}

// Another program destroyed the window's native window. The main window ends the program, as
// closing it does; any other is hidden as a close request would hide it, and its next show
// makes it anew in the state it was left in.
void TForm::DestroyedByOthers() {
    if (Application && Application->MainForm() == this) {
        Close();
        return;
    }
    ws::forgetLostWindow(*this);
    storeVisible(false);
    if (Application)
        Application->ActivateMostRecent();
}

// The program minimises as one: the others have no task-bar button of their own, so they go
// down with the main window and come back with it, the least recently active first so that
// they stack as they were.
void TForm::MinimisedByUser(bool minimised) {
    if (!Application || Application->MainForm() != this)
        return;
    if (minimised)
        minimiseOthers();
    else
        restoreOthers();
}

void TForm::minimiseOthers() {
    minimisedWithMe_.clear();
    for (const auto& f : Application->Forms())
        if (f.get() != this && f->Visible() && ws::formOnScreen(*f) && !ws::formMinimised(*f))
            minimisedWithMe_.push_back(f.get());
    // Never-activated windows count as the least recently active.
    const auto& order = Application->ActivationOrder();
    const auto recency = [&order](TForm* f) { return std::find(order.begin(), order.end(), f); };
    std::stable_sort(minimisedWithMe_.begin(), minimisedWithMe_.end(),
                     [&](TForm* a, TForm* b) { return recency(a) > recency(b); });
    for (TForm* f : minimisedWithMe_)
        ws::minimiseForm(*f);
}

void TForm::restoreOthers() {
    std::vector<TForm*> back, shown;
    back.swap(minimisedWithMe_);
    for (TForm* f : back)
        // A window that hid itself meanwhile (its countdown ended) stays hidden.
        if (f->Visible()) {
            ws::showForm(*f);
            shown.push_back(f);
        }
    if (shown.empty())
        return;
    // The main window, which the user brought back, ends on top and active. The window
    // manager may hand the focus to each window it maps again, so the activation waits until
    // they are all back on the screen.
    ws::whenOnScreen(shown, *this, [this] { ws::raiseAndActivate(*this); });
}
