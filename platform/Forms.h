// SPDX-License-Identifier: MIT
// Top-level windows (TForm) and the application object that creates, runs and ends them.
#pragma once

#include "Controls.h"
#include "Description.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

class TMainMenu;
class TComponent;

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

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    void SetCaption(const std::string& caption) override;
    void SetColor(TColor color) override;

    // Visible, in front and active; never modal. Showing a visible window only raises it.
    void Show();
    // The main window ends the program; any other window is hidden with all its state kept.
    void Close();
    void Hide();
    void SetVisible(bool visible) override;

    bool Active() const;

    TNotifyEvent OnCreate;

    // Components created from the description, in description order.
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
    TComponent* FindComponent(const std::string& name) const;

    // Builds the window from its description and binds names to the unit's members and handlers.
    void LoadDescription(const std::string& resource, const FormBinding& binding);
    void LoadDescriptionText(const std::string& source, const std::string& text,
                             const FormBinding& binding);

    void Loaded() override;

protected:
    void applyGeometry() override;

private:
    friend class DescriptionLoader;
    friend class TApplication;
    void place();
    void showNative();
    friend class FormWidget;
    void minimiseOthers();
    void restoreOthers();
    void activateNext();
    void nativeWindowLost();
    bool fullScreenLook() const;
    void frameChanged();
    void applyFrame();
    void updateShownFrame();

    std::vector<std::unique_ptr<TComponent>> components_;
    int clientWidth_ = 0, clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TMainMenu* menu_ = nullptr;
    bool shownOnce_ = false;
    std::vector<TForm*> minimisedWithMe_;
};

class Clock;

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
    // the last created first.
    void Run();
    // The event loop stops once the current event has been handled.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Destroys every window now, the last created first (tests use it between cases).
    void DestroyForms();

    // Where timers come from: the real clock unless a test installs another.
    Clock& TimerClock();
    void SetTimerClock(Clock* clock);

    // The program's windows, most recently activated first; a window that hides while active
    // hands the activation to the first visible one here.
    const std::vector<TForm*>& ActivationOrder() const { return activationOrder_; }

private:
    friend class TForm;
    friend class FormWidget;
    void adopt(std::unique_ptr<TForm> form);
    void created(TForm* form);
    [[noreturn]] void cannotLoad(const char* message);
    void activated(TForm* form);
    void forget(TForm* form);

    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    Clock* clock_ = nullptr;
    std::unique_ptr<Clock> realClock_;
    std::vector<TForm*> activationOrder_;
};

extern TApplication* Application;
