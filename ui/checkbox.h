#pragma once

#include <QCheckBox>

#include "ui/dispatch.h"

namespace ui {

// A two-state check box whose onClick runs after every change of state,
// with the new state already set: a click, the space bar, or a toggle by an
// assistive tool (which changes the state without a click).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);

    Event onClick;

protected:
    void nextCheckState() override;

private:
    // Set while a click is changing the state. The handler then waits for
    // clicked, which Qt emits after repainting the box itself; run on
    // toggled, the handler's own changes would be painted inside the click.
    bool m_clicking = false;
};

} // namespace ui
