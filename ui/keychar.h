#pragma once

#include <QChar>
#include <optional>

class QKeyEvent;

namespace ui {

// The character a key press types, as a key filter sees it: printable text,
// Backspace (8), Enter (13), Escape (27), and Ctrl with a letter as its
// control character (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24, Ctrl+Z 26), so that the
// clipboard shortcuts pass through the same filter as typed characters.
// Keys that type nothing (arrows, Delete, Home, Shift+Insert) give nothing.
std::optional<QChar> typedCharacter(const QKeyEvent& event);

} // namespace ui
