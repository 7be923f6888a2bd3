/*
 * Merges the two signals Qt emits for one click into a single onClick.
 */
#include "ui/checkbox.h"

namespace ui {

CheckBox::CheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {
    setTristate(false);
    // A setChecked() that changes the state arrives here too and runs the handler.
    connect(this, &QCheckBox::toggled, this, [this] {
        if (!m_clicking) {
            onClick.fromUser();
        }
    });
    connect(this, &QCheckBox::clicked, this, [this] {
        if (m_clicking) {
            m_clicking = false;
            onClick.fromUser();
        }
    });
}

void CheckBox::nextCheckState() {
    m_clicking = true;
    QCheckBox::nextCheckState();
}

} // namespace ui
