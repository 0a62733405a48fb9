#include "files/windows1252.h"

#include "files/windows1252codec.h"

#include <algorithm>

namespace {

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The converter's answer, checked on the way back: a converter may drop a lone surrogate without
// reporting it, and the way back catches that too.
std::optional<QByteArray> EncodeExactly(QStringView text) {
    auto bytes = codepage1252::Encode(text);
    if (!bytes || codepage1252::Decode(*bytes) != text)
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QString> Windows1252Unavailable() {
    // Every byte must decode to a character of its own that encodes back to it, or names written and
    // read back would not compare equal.
    static const bool available = [] {
        if (!codepage1252::Present())
            return false;
        QByteArray every(256, '\0');
        for (int byte = 0; byte < 256; ++byte)
            every[byte] = static_cast<char>(byte);
        const QString text = codepage1252::Decode(every);
        return text.size() == 256 && EncodeExactly(text) == every;
    }();
    if (available)
        return std::nullopt;
    return codepage1252::Unavailable();
}

QString DecodeWindows1252(QByteArrayView bytes) {
    if (IsAscii(bytes)) // the same characters in every code page, and much faster
        return QString::fromLatin1(bytes.data(), bytes.size());
    return codepage1252::Decode(bytes);
}

std::optional<QByteArray> EncodeWindows1252(QStringView text, QString* unfit) {
    if (auto bytes = EncodeExactly(text))
        return bytes;
    if (unfit) {
        // The 256 characters of the code page, one for each byte, are all that it can hold.
        static const QString held = [] {
            QByteArray every(256, '\0');
            for (int byte = 0; byte < 256; ++byte)
                every[byte] = static_cast<char>(byte);
            return DecodeWindows1252(every);
        }();
        unfit->clear();
        const auto first = std::find_if(text.begin(), text.end(), [](QChar c) { return !held.contains(c); });
        if (first != text.end()) {
            const qsizetype at = first - text.begin();
            const qsizetype length = first->isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
            *unfit = text.mid(at, length).toString();
        }
    }
    return std::nullopt;
}
