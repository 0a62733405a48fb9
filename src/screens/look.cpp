#include "screens/look.h"

#include "screens/focusring.h"

#include "screens/twips.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStyleFactory>

void SetUpLook() {
    for (const char* file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        // Registered in place from the resources, which hold them uncompressed: no copy is made at
        // start-up (nearly a megabyte, and part of the time before the menu shows).
        const QResource font(QString::fromLatin1(file));
        if (font.isValid() && font.compressionAlgorithm() == QResource::NoCompression) {
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), font.size()));
        } else {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
    const QString liberation = QStringLiteral("Liberation Sans");
    QFont::insertSubstitution(QStringLiteral("Arial"), liberation);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), liberation);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QApplication::setFont(DesignFont("MS Sans Serif", 8.25));
    RingTheFocusOnceKeysAreUsed();
}

QFont DesignFont(const char* family, double points, bool bold, bool underline) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}
