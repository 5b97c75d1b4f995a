// SPDX-License-Identifier: MIT
// What assistive technology reads of the windows. Qt already names and types the push buttons
// and the menus; the windows, panels and labels are plain widgets to it, drawn by the layer, so
// they get their roles and texts here.
#include "Native.h"
#include "Widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The text as drawn: "&" marks the access letter and "&&" stands for a literal "&".
QString withoutAccessMarks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        out += text[i];
    }
    return out;
}

// The component behind a widget of a window, found through the window that owns it.
const TControl* controlOf(const QWidget* w) {
    const auto* window = qobject_cast<const FormWidget*>(w->window());
    if (!window || !window->owner())
        return nullptr;
    for (const auto& component : window->owner()->Components()) {
        const auto* control = dynamic_cast<const TControl*>(component.get());
        if (control && platform::widgetOf(control) == w)
            return control;
    }
    return nullptr;
}

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
    // Qt names a top-level widget by its title already.
};

class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(PanelWidget* w) : QAccessibleWidget(w), panel_(w) {}

    // A panel with a caption titles what it holds; one without only arranges it.
    QAccessible::Role role() const override {
        return caption().isEmpty() ? QAccessible::Pane : QAccessible::Grouping;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return caption();
        return QAccessibleWidget::text(t);
    }

private:
    // Panel captions are drawn as they stand, "&" included.
    QString caption() const {
        return panel_->owner() ? platform::toQt(panel_->owner()->Caption()) : QString();
    }

    PanelWidget* panel_;
};

// The name is read from the label when asked for, and a change of text is never announced:
// the countdown rewrites its number every second, and announcing each one is noise.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    // A label showing nothing (the count before its first tick) is no stop for the reader.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (text(QAccessible::Name).isEmpty())
            s.invisible = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const TControl* label = controlOf(widget());
            return label ? withoutAccessMarks(platform::toQt(label->Caption())) : QString();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* layerAccessibleFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String(FormWidget::staticMetaObject.className()))
        return new WindowAccessible(w);
    if (className == QLatin1String(PanelWidget::staticMetaObject.className()))
        return new PanelAccessible(static_cast<PanelWidget*>(w));
    if (className == QLatin1String(LabelWidget::staticMetaObject.className()))
        return new LabelAccessible(w);
    return nullptr;
}

} // namespace

namespace platform {

void installAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(layerAccessibleFactory);
}

} // namespace platform
