#include "files/windows1252codec.h"

#include <algorithm>

#include <windows.h>

// Through the system's own conversion of code page 1252: a Qt without ICU has no converter for it.

namespace codepage1252 {

namespace {

constexpr UINT CodePage = 1252;
// The calls take int lengths: longer texts go in pieces, which is exact as every character is one byte.
constexpr qsizetype Piece = qsizetype(1) << 28;

} // namespace

bool Present() {
    return IsValidCodePage(CodePage);
}

QString Unavailable() {
    return QStringLiteral(
        "This system cannot convert Windows-1252 text exactly (its code page 1252 is missing "
        "or does not give every byte a character of its own).");
}

QString Decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    auto* to = reinterpret_cast<wchar_t*>(text.data());
    for (qsizetype at = 0; at < bytes.size(); at += Piece) {
        const int length = static_cast<int>(std::min(Piece, bytes.size() - at));
        if (MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, bytes.data() + at, length, to + at, length) !=
            length)
            return {};
    }
    return text;
}

std::optional<QByteArray> Encode(QStringView text) {
    // No best fit ("ā" as "a") and no default character ("?"): a character without a byte is refused.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    const auto* from = reinterpret_cast<const wchar_t*>(text.utf16());
    for (qsizetype at = 0; at < text.size(); at += Piece) {
        const int length = static_cast<int>(std::min(Piece, text.size() - at));
        BOOL usedDefault = FALSE;
        if (WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, from + at, length, bytes.data() + at, length,
                                nullptr, &usedDefault) != length ||
            usedDefault)
            return std::nullopt;
    }
    return bytes;
}

} // namespace codepage1252
