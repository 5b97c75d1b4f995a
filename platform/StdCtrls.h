// SPDX-License-Identifier: MIT
// The standard controls the windows are made of: panels, labels and push buttons.
#pragma once

#include "Controls.h"

class TPanel : public TControl {
public:
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut cut);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    // bsSingle gives the panel a sunken three-dimensional edge; bsNone none.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);

    bool ReadProperty(const Property& property, PropertyReader& reader) override;
    bool ChildClassAllowed(const std::string& className) const override;
    bool TakesArrowFocus() const override { return true; }

protected:
    std::unique_ptr<ws::Widget, ws::WidgetDeleter> makeWidget() override;

private:
    void changed();

    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    TFormBorderStyle borderStyle_ = bsNone;
};

// One line of text sized to fit it, left and top edges fixed; "&" marks an access letter.
// Until its window is first shown, its width and height are the description's.
class TLabel : public TControl {
public:
    void SetCaption(const std::string& caption) override;
    void SetBounds(int left, int top, int width, int height) override;
    void ChangeScale(int multiplier, int divisor) override;

protected:
    std::unique_ptr<ws::Widget, ws::WidgetDeleter> makeWidget() override;
    void widgetsCreated() override;
    void fontChanged() override;

private:
    void autoSize();
    void measure();
};

class TButton : public TControl {
public:
    bool TakesArrowFocus() const override { return true; }

protected:
    std::unique_ptr<ws::Widget, ws::WidgetDeleter> makeWidget() override;
};
