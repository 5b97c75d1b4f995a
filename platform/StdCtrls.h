// SPDX-License-Identifier: MIT
// The standard controls the windows are made of: panels, labels and push buttons.
#pragma once

#include "Controls.h"

class TPanel : public TControl {
public:
    TPanel();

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

private:
    void changed();

    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    TFormBorderStyle borderStyle_ = bsNone;
};

// One line of text sized to fit it, left and top edges fixed; "&" marks an access letter.
class TLabel : public TControl {
public:
    TLabel();

    void SetCaption(const std::string& caption) override;
    void SetBounds(int left, int top, int width, int height) override;
    void ChangeScale(int multiplier, int divisor) override;

protected:
    void fontChanged() override;
    void SetParent(TControl* parent) override;

private:
    void autoSize();
};

class TButton : public TControl {
public:
    TButton();
    bool TakesArrowFocus() const override { return true; }
};
