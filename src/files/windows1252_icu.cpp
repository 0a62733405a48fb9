#include "files/windows1252codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Through Qt's (ICU) converter.

namespace codepage1252 {

namespace {

constexpr const char* Name = "windows-1252";

} // namespace

bool Present() {
    return QStringDecoder(Name).isValid() && QStringEncoder(Name).isValid();
}

QString Unavailable() {
    return QStringLiteral("This build of Qt cannot convert Windows-1252 text exactly (Qt needs ICU for it).");
}

QString Decode(QByteArrayView bytes) {
    thread_local QStringDecoder decoder(Name); // one byte per character: no state carries over
    return decoder.decode(bytes);
}

std::optional<QByteArray> Encode(QStringView text) {
    QStringEncoder encoder(Name); // fresh: its error flag is sticky
    QByteArray bytes = encoder.encode(text);
    if (!encoder.isValid() || encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace codepage1252
