#include "ui/windowicon.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "ui/application.h"

namespace ui {

IconPictures::IconPictures(QMap<int, QString> files)
    : m_files(std::move(files)) {}

IconPictures IconPictures::program() {
    // Only the files of the sizes the program was rendered in are looked at:
    // the icon theme's index, which Qt's own lookup reads and keeps, costs
    // about a megabyte.
    QMap<int, QString> themed;
    QMap<int, QString> builtIn;
    for (const int size : {VELMORIN_ICON_SIZES}) {
        const QString file = themeIconFile(size);
        if (!file.isEmpty()) {
            themed.insert(size, file);
        }
        builtIn.insert(size, builtInIconPath(size));
    }
    return IconPictures(themed.isEmpty() ? builtIn : themed);
}

QList<int> IconPictures::sizes() const {
    QList<int> sizes = m_files.keys();
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    return sizes;
}

bool IconPictures::draw(int size, quint32* pixels) const {
    auto* const memory = reinterpret_cast<uchar*>(pixels);
    const int rowBytes = size * 4;
    QImage picture(memory, size, size, rowBytes, QImage::Format_ARGB32);
    // The PNG decoder reads into an image of the picture's own size and
    // format where it is given one, as it is here for the built-in
    // renderings, so the picture goes straight into `pixels` with no copy in
    // between.
    QImageReader reader(m_files.value(size), "PNG");
    if (!reader.read(&picture) || picture.isNull()) {
        return false;
    }
    if (picture.constBits() == memory) {
        return true;
    }
    // A picture of another size or format: converted, then copied in.
    if (picture.size() != QSize(size, size)) {
        picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture = std::move(picture).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        std::memcpy(memory + y * rowBytes, picture.constScanLine(y), rowBytes);
    }
    return true;
}

} // namespace ui
