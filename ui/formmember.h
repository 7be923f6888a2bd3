#pragma once

#include <variant>

class QWidget;

namespace ui {

// Declared, not included: form1.h is the window's own header, and this one
// sits below it; the window's files that use a FormMember include both.
class TForm1;

// One of the window's controls, named by its member (&TForm1::Edit1) and of
// any of the classes `Controls`, so that one table holds controls of several
// classes and no row can name a control the window does not have.
template <typename... Controls> using FormMember = std::variant<Controls * TForm1::*...>;

// The control that `member` names in `form`. The classes must be complete
// where this is used.
template <typename... Controls>
QWidget* controlOf(const TForm1& form, const FormMember<Controls...>& member) {
    return std::visit([&form](auto field) -> QWidget* { return form.*field; }, member);
}

} // namespace ui
