#pragma once

// The script a session is: one user action a line, so that a failing session
// can be written out, replayed and cut down to the few actions that still
// fail.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace session {

// One user action. `verb` says what the user does, `target` to what, `text`
// what is typed or copied:
//   click <control>        left click (radio items "RGHss/3", page tabs "tab/1")
//   dclick <control>       double click
//   key <key>              one key on the focused control ("Ctrl+V", "Up", ...)
//   type "<text>"          characters typed one by one on the focused control
//   copy "<text>"          text put on the clipboard (copied from elsewhere)
//   clear                  Home, Shift+End, Delete on the focused control
//   spin <SE> up|down      click on a spin edit's button
//   hold <SE> up|down      press a spin button long enough to repeat, release
//   wheel <control> up|down
struct Action {
    QString verb;
    QString target;
    QString text;

    QString toLine() const;
    static std::optional<Action> fromLine(const QString& line);
    bool operator==(const Action&) const = default;
};

struct Script {
    QString separator = QStringLiteral("."); // the locale's decimal separator
    std::vector<Action> actions;

    QString toText() const;
    static std::optional<Script> fromText(const QString& text);
};

} // namespace session
