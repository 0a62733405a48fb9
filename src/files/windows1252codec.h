#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The system's own converter for code page 1252, under windows1252.cpp: Qt's ICU one on Linux
// (windows1252_icu.cpp), the system's code page 1252 on Windows (windows1252_windows.cpp).
namespace codepage1252 {

// Whether this system has a converter at all.
bool Present();

// Why this system cannot convert Windows-1252 exactly: no converter, or one that loses bytes.
QString Unavailable();

// The text of bytes, one character per byte.
QString Decode(QByteArrayView bytes);

// The bytes of text, or nothing when the converter reports a character without a byte of its own.
// What it lets through unreported, the caller's way back catches.
std::optional<QByteArray> Encode(QStringView text);

} // namespace codepage1252
