// SPDX-License-Identifier: MIT
// Top-level windows (TForm) and the application object that creates, runs and ends them.
#pragma once

#include "Controls.h"
#include "Description.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

class Clock;
class TComponent;
class TMainMenu;

class TForm : public TControl {
public:
    TForm();
    ~TForm() override;

    // The size of the area below the menu bar, where the controls are.
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientWidth(int w);
    void SetClientHeight(int h);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    // Maximised without a border: the countdown's look, covering the whole screen.
    bool FullScreenLook() const { return windowState_ == wsMaximized && borderStyle_ == bsNone; }

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    // Visible, in front and active; never modal. Showing a visible window only raises it.
    void Show();
    // One step of making a window not shown yet ready for its first show: its controls' widgets,
    // then their drawing off the screen, which leaves the glyphs of its texts drawn. False when
    // there is no step left, or the window has been shown.
    bool PrepareStep();
    // The main window ends the program; any other window is hidden with all its state kept.
    void Close();
    void Hide();
    void SetVisible(bool visible) override;

    TNotifyEvent OnCreate;

    // Components created from the description, in description order; the window owns them.
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
    TComponent* FindComponent(const std::string& name) const;
    void AddComponent(std::unique_ptr<TComponent> component);

    // Builds the window from its description and binds names to the unit's members and handlers.
    void LoadDescription(const std::string& resource, const FormBinding& binding);
    void LoadDescriptionText(const std::string& source, const std::string& text,
                             const FormBinding& binding);

    bool ReadProperty(const Property& property, PropertyReader& reader) override;
    bool ChildClassAllowed(const std::string& className) const override;
    void ChangeScale(int multiplier, int divisor) override;
    // Layouts are designed at 96 dpi, where the window font's text is 13 pixels high. On a
    // screen of another resolution the window font follows the resolution, and when its text
    // height changes with it, the whole layout follows the text height.
    void ScaleToScreen();
    void Loaded() override;

    // What the window system tells the window (called by the backend).
    void Activated();
    void MinimisedByUser(bool minimised);
    void DestroyedByOthers();

private:
    void widgetsCreated() override;
    void sizeChanged();
    void frameChanged();
    void minimiseOthers();
    void restoreOthers();

    std::vector<std::unique_ptr<TComponent>> components_;
    int clientWidth_ = 0, clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TMainMenu* menu_ = nullptr;
    bool shownOnce_ = false;
    bool drawnAhead_ = false;
    std::vector<TForm*> minimisedWithMe_;
};

class TApplication {
public:
    TApplication();
    ~TApplication();

    // Starts the desktop connection. With no display to open it prints one line and exits 1.
    void Initialize();

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    // Constructs F, sets the caller's reference, builds F from its description, runs its
    // creation handler, leaves it hidden; the first window created becomes the main window.
    // A description that cannot be loaded ends the program: one line naming it, status 1.
    template <class F> void CreateForm(F*& reference) {
        auto form = std::make_unique<F>();
        reference = form.get();
        adopt(std::move(form));
        try {
            reference->LoadDescription(F::DescriptionResource, F::Binding());
        } catch (const std::exception& e) {
            cannotLoad(e.what());
        }
        created(reference);
    }

    TForm* MainForm() const { return mainForm_; }
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

    // Shows the main window and dispatches events until Terminate; then destroys the windows,
    // the last created first, and ends the desktop connection.
    void Run();
    // The event loop stops once the current event has been handled.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Readies the windows not shown yet for their first show (TForm::PrepareStep), one step per
    // turn of the event loop, so that input keeps its turn.
    void PrepareUnshownForms();
    // Whether a step of that is still to come.
    bool Preparing() const { return preparing_; }

    // Destroys every window now, the last created first (tests use it between cases).
    void DestroyForms();

    // Where timers come from: the real clock unless a test installs another.
    Clock& TimerClock();
    void SetTimerClock(Clock* clock);

    // The program's windows, most recently activated first.
    const std::vector<TForm*>& ActivationOrder() const { return activationOrder_; }
    // Hands the activation to the most recently active window on the screen, as when the
    // active one hides or a box closes.
    void ActivateMostRecent();

    // What the window system tells the program (called by the backend): the open box was
    // minimised on its own.
    void BoxMinimised();

private:
    friend class TForm;
    void adopt(std::unique_ptr<TForm> form);
    void created(TForm* form);
    [[noreturn]] void cannotLoad(const char* message);
    void activated(TForm* form);
    void forget(TForm* form);
    void prepareNextForm();

    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool preparing_ = false;
    Clock* clock_ = nullptr;
    std::unique_ptr<Clock> realClock_;
    std::vector<TForm*> activationOrder_;
};

extern TApplication* Application;
