#pragma once

#include <QGroupBox>
#include <QList>

#include "ui/dispatch.h"

class QButtonGroup;
class QRadioButton;

namespace ui {

// A titled group of radio items, one column, at most one item selected.
//  - itemIndex() is the selected item, -1 for none.
//  - setItemIndex() clamps to -1..count-1 and runs no handler; -1 clears the
//    selection.
//  - setItemCaption() rewrites an item's text, keeps the selection and runs
//    no handler.
//  - onClick runs after the user chooses an item that was not selected;
//    choosing the selected item again runs nothing.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, int itemCount, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return static_cast<int>(m_items.size()); }
    QString itemCaption(int index) const;
    void setItemCaption(int index, const QString& caption);
    QRadioButton* item(int index) const { return m_items.at(index); }

    Event onClick;

private:
    QButtonGroup* m_group;
    QList<QRadioButton*> m_items;
    bool m_writing = false;
};

} // namespace ui
