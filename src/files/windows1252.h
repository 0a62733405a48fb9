#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Windows-1252, the 8-bit code page of the game's text files: the same table on every system.

// The text of bytes. Every one of the 256 byte values stands for its own character, so decoding never
// fails and encoding the result gives the same bytes back.
QString DecodeWindows1252(QByteArrayView bytes);

// The bytes of text, or nothing when a character has no Windows-1252 byte; *unfit then holds the
// first such character. Never substitutes a character.
std::optional<QByteArray> EncodeWindows1252(QStringView text, QString* unfit = nullptr);
