#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// A Windows icon file (.ico) holding the given PNG images as they are, one entry per image, each
// entry sized from the PNG's own header. Nothing when an image is not a PNG or is larger than 256
// pixels (the largest size an .ico entry can state).
std::optional<QByteArray> PackIco(const QList<QByteArray>& pngs);
