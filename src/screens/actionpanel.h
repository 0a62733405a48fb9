#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QStaticText>

#include <optional>

// The action panel: a black frame with a yellow caption. Its look is painted here so that its font
// and colours do not pass on to the lists inside it.
class ActionPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ActionPanel(QWidget* parent);

    const QFont& captionFont() const { return font; }
    QColor captionColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font;
    QFontMetrics metrics;
    std::optional<QStaticText> caption; // the title as last laid out
    int captionWidth = 0;
};
