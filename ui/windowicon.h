#pragma once

#include <QList>
#include <QMap>
#include <QString>

class QWidget;

namespace ui {

// The program's icon as a window system that takes it size by size wants it:
// each size is read only when asked for, into the caller's memory, and
// nothing is kept afterwards.
class IconPictures {
public:
    // The icon theme's renderings where the program's icon is installed in a
    // theme at any of the built-in sizes (themeIconFile()), else the built-in
    // ones.
    static IconPictures program();

    // The square sizes there are pictures of, largest first.
    QList<int> sizes() const;

    // Draws the picture of `size` into `pixels`: size x size 32-bit ARGB
    // values, not premultiplied, row after row. False if there is none.
    bool draw(int size, quint32* pixels) const;

private:
    explicit IconPictures(QMap<int, QString> files);

    QMap<int, QString> m_files; // the PNG file of each size
};

// Gives the top-level `window` the program's icon (programIcon()).
//
// On X11 the icon is written to the window's _NET_WM_ICON one size at a time,
// each size read straight into the request's memory. Qt's own way builds the
// whole property at once from converted copies of every size, and keeps the
// decoded icon besides: with the 256 px size, about half a megabyte more at
// the peak of a window that needs some 32. Elsewhere the window takes the
// icon through Qt.
void putProgramIcon(QWidget& window);

} // namespace ui
