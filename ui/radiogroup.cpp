#include "ui/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

RadioGroup::RadioGroup(const QString& title, int itemCount, QWidget* parent)
    : QGroupBox(title, parent)
    , m_group(new QButtonGroup(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 2, 4, 2);
    column->setSpacing(0);
    for (int i = 0; i < itemCount; ++i) {
        auto* item = new QRadioButton(this);
        m_group->addButton(item, i);
        column->addWidget(item);
        m_items.append(item);
        // toggled(true) comes only with a real change of selection, which is
        // when the group's click event runs; a click on the selected item
        // toggles nothing.
        connect(item, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && !m_writing) {
                onClick.fromUser();
            }
        });
    }
}

void RadioGroup::setItemIndex(int index) {
    index = std::clamp(index, -1, count() - 1);
    m_writing = true;
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button.
        m_group->setExclusive(false);
        for (QRadioButton* item : std::as_const(m_items)) {
            item->setChecked(false);
        }
        m_group->setExclusive(true);
    } else {
        m_items.at(index)->setChecked(true);
    }
    m_writing = false;
}

// Each item's id in the group is its index; -1 when none is checked.
int RadioGroup::itemIndex() const {
    return m_group->checkedId();
}

QString RadioGroup::itemCaption(int index) const {
    return m_items.at(index)->text();
}

void RadioGroup::setItemCaption(int index, const QString& caption) {
    m_items.at(index)->setText(caption);
}

} // namespace ui
